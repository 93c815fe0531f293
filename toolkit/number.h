// Decimal numbers in command-line arguments.
#pragma once

#include <cstdint>

namespace toolkit {

// Leading white space, an optional sign, then decimal digits up to the
// first other character; no digits read as 0. Keeps the low 16 bits of a
// number beyond the 16-bit range.
std::int16_t readNumber(const char* text);
// Where readNumber stops reading: past the white space, the sign and the
// digits.
const char* numberEnd(const char* text);

// Whether the number readNumber reads from the text lies within -32768 to
// 32767, so that its low 16 bits are the number itself, however many
// digits it has.
bool fitsSixteenBits(const char* text);

// Whether the text is a whole number and nothing else: white space, an
// optional sign, at least one decimal digit, then white space alone.
bool isWholeNumber(const char* text);

}  // namespace toolkit
