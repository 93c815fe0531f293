// invocationName over arbitrary program paths.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path(reinterpret_cast<const char*>(data),
                           strnlen(reinterpret_cast<const char*>(data), size));
    const toolkit::InvocationName name = toolkit::invocationName(path.c_str());
    const std::size_t length = strnlen(name.text, sizeof name.text);
    if (length > 8) __builtin_trap();
    // The name is a piece of the path, without separators.
    const std::string text(name.text, length);
    if (path.find(text) == std::string::npos) __builtin_trap();
    if (text.find('/') != std::string::npos || text.find('\\') != std::string::npos)
        __builtin_trap();
    return 0;
}
