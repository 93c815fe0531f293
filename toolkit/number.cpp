#include "number.h"

#include "characters.h"

namespace toolkit {
namespace {

const char* pastWhiteSpace(const char* text) {
    while (isWhiteSpace(*text)) ++text;
    return text;
}

// The first digit of a number, past its white space and its sign.
const char* digitsOf(const char* text, bool& negative) {
    text = pastWhiteSpace(text);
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
    const unsigned limit = negative ? unsigned(-INT16_MIN) : unsigned(INT16_MAX);
    unsigned value = 0;
    for (; isDigit(*text); ++text) {
        value = value * 10U + unsigned(*text - '0');
        if (value > limit) return false;  // before it can grow past 32 bits
    }
    return true;
}

bool isWholeNumber(const char* text) {
    bool negative = false;
    const char* digits = digitsOf(text, negative);
    const char* end = digits;
    while (isDigit(*end)) ++end;
    return end != digits && *pastWhiteSpace(end) == '\0';
}

}  // namespace toolkit
