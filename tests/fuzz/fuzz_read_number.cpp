// readNumber over arbitrary text, against a plain reading in 64 bits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "number.h"

// Traps unless readNumber agrees with a model that skips blanks, takes one sign and gathers digits
// modulo 65536, reducing at each digit so that long input cannot overflow.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::int16_t got = toolkit::readNumber(text.c_str());

    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = (value * 10 + std::uint64_t(text[i] - '0')) % 65536;
    // 70000 leaves 4464, so -70000 gives 61072; the outer modulo keeps -0 at 0.
    if (negative) value = (65536 - value) % 65536;
    if (std::uint16_t(got) != value) __builtin_trap();
    return 0;
}
