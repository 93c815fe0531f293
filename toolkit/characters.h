// Character classes of the tools' own, the same in every locale: no byte
// above 7Fh is a letter, a digit or white space.
#pragma once

namespace toolkit {

constexpr bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace toolkit
