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
    if (length == sizeof name.text) __builtin_trap();  // unterminated
    // At most eight characters of UTF-8: a first byte and what follows it
    // (continuation bytes at the very start make one).
    std::size_t characters = 0;
    for (std::size_t i = 0; i < length; ++i)
        if (i == 0 || (static_cast<unsigned char>(name.text[i]) & 0xC0U) != 0x80U) ++characters;
    if (characters > 8) __builtin_trap();
    // The name is a piece of the path, without separators.
    const std::string text(name.text, length);
    if (path.find(text) == std::string::npos) __builtin_trap();
    if (text.find('/') != std::string::npos || text.find('\\') != std::string::npos)
        __builtin_trap();
    return 0;
}
