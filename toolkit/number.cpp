#include "number.h"

#include "characters.h"

namespace toolkit {

std::int16_t readNumber(const char* text) {
    while (isWhiteSpace(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    // Accumulated unsigned, so that long numbers wrap to their low 16 bits.
    std::uint16_t value = 0;
    for (; isDigit(*text); ++text) value = std::uint16_t(value * 10U + unsigned(*text - '0'));
    if (negative) value = std::uint16_t(0U - value);
    return std::int16_t(value);
}

}  // namespace toolkit
