// What DOS hands a program, read over arbitrary bytes: the environment
// block (its variables and the program's path) of any size, and the
// command tail of the program segment prefix. Every answer lies inside the
// copy it was read from and ends there; the address sanitizer sees any
// read past it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dos_process.h"

namespace {

constexpr std::size_t tailBytes = 1 + toolkit::dos::tailCapacity;

bool endsInside(const char* text, const char* begin, const char* end) {
    return text >= begin && text < end && std::memchr(text, '\0', std::size_t(end - text));
}

void checkEnvironment(const std::vector<char>& copy, const char* name) {
    const toolkit::dos::EnvironmentBlock block{.bytes = copy.data(), .size = copy.size()};
    const char* end = copy.data() + copy.size();
    const char* value = toolkit::dos::environmentValue(block, name);
    if (value != nullptr && !endsInside(value, copy.data(), end)) __builtin_trap();
    const char* path = toolkit::dos::programPath(block);
    if (path == nullptr) __builtin_trap();
    if (*path != '\0' && !endsInside(path, copy.data(), end)) __builtin_trap();
}

void checkTail(const std::uint8_t* tail) {
    static toolkit::dos::Arguments arguments;
    arguments = {};
    toolkit::dos::splitCommandTail(tail, arguments);
    if (arguments.count < 0 || arguments.count > toolkit::dos::argumentCapacity) __builtin_trap();
    if (arguments.vector[arguments.count] != nullptr) __builtin_trap();
    const char* end = arguments.text + sizeof arguments.text;
    for (int i = 0; i < arguments.count; ++i)
        if (!endsInside(arguments.vector[i], arguments.text, end)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte: how long the variable's name is; then the name, the
    // command tail's bytes and the environment block's.
    if (size == 0) return 0;
    const std::size_t nameLength = data[0] % 8;
    std::size_t at = 1;
    std::vector<char> name(data + at,
                           data + at + (nameLength < size - at ? nameLength : size - at));
    at += name.size();
    name.push_back('\0');
    std::vector<std::uint8_t> tail(tailBytes, 0);
    const std::size_t tailLength = size - at < tailBytes ? size - at : tailBytes;
    std::memcpy(tail.data(), data + at, tailLength);
    at += tailLength;
    // On the heap at its own size, so that a read past it is seen.
    const std::vector<char> copy(data + at, data + size);
    checkEnvironment(copy, name.data());
    checkTail(tail.data());
    return 0;
}
