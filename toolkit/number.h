// Decimal numbers in command-line arguments.
#pragma once

#include <cstdint>

namespace toolkit {

// Leading white space, an optional sign, then decimal digits up to the
// first other character; no digits read as 0. Keeps the low 16 bits of a
// number beyond the 16-bit range.
std::int16_t readNumber(const char* text);

// Whether the number readNumber reads from the text lies within -32768 to
// 32767, so that its low 16 bits are the number itself, however many
// digits it has.
bool fitsSixteenBits(const char* text);

}  // namespace toolkit
