#include "number.h"

#include "characters.h"

namespace toolkit {
namespace {

// The first digit of a number, past its white space and its sign.
const char* digitsOf(const char* text, bool& negative) {
    while (isWhiteSpace(*text)) ++text;
    negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    return text;
}

}  // namespace

std::int16_t readNumber(const char* text) {
    bool negative = false;
    // Accumulated unsigned, so that long numbers wrap to their low 16 bits.
    std::uint16_t value = 0;
    for (text = digitsOf(text, negative); isDigit(*text); ++text)
        value = std::uint16_t(value * 10U + unsigned(*text - '0'));
    if (negative) value = std::uint16_t(0U - value);
    return std::int16_t(value);
}

bool fitsSixteenBits(const char* text) {
    bool negative = false;
    text = digitsOf(text, negative);
    const unsigned limit = negative ? 32768U : 32767U;
    unsigned value = 0;
    for (; isDigit(*text); ++text) {
        value = value * 10U + unsigned(*text - '0');
        if (value > limit) return false;  // before it can grow past 32 bits
    }
    return true;
}

}  // namespace toolkit
