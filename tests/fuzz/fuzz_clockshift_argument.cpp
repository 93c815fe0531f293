// clockshift's reading of its one argument over arbitrary text, against a
// plain reading: only blanks, a sign, digits and blanks again within 16
// bits are hours, and those hours are the number written.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "number.h"
#include "shift.h"

namespace {

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The number the text writes, if it is one: false otherwise.
bool wholeNumber(const std::string& text, long long& value) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t digits = i;
    value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value <= 1'000'000) value = value * 10 + (text[i] - '0');
    if (i == digits) return false;
    while (i < text.size() && isBlank(text[i])) ++i;
    if (negative) value = -value;
    return i == text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (std::strlen(text.c_str()) != text.size()) return 0;  // an argument holds no NUL
    const clockshift::Argument got = clockshift::classifyArgument(text.c_str());
    long long value = 0;
    const bool isNumber = wholeNumber(text, value);
    if (got == clockshift::Argument::help) return 0;
    if (got == clockshift::Argument::notWholeNumber && isNumber) __builtin_trap();
    if (got != clockshift::Argument::notWholeNumber && !isNumber) __builtin_trap();
    const bool fits = value >= -32768 && value <= 32767;
    if (got == clockshift::Argument::outOfRange && fits) __builtin_trap();
    if (got == clockshift::Argument::hours && (!fits || toolkit::readNumber(text.c_str()) != value))
        __builtin_trap();
    return 0;
}
