// Character classes of the tools' own, the same in every locale: no byte
// above 7Fh is a letter, a digit or white space.
#pragma once

#include <cstddef>

namespace toolkit {

constexpr bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The bytes of the UTF-8 character that begins the text (not empty): its
// first byte and the continuation bytes that follow it.
constexpr std::size_t utf8CharacterLength(const char* text) {
    std::size_t length = 1;
    while ((static_cast<unsigned char>(text[length]) & 0xC0U) == 0x80U) ++length;
    return length;
}

}  // namespace toolkit
