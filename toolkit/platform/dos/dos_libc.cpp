// The few C library functions that the compiler and the portable code call
// in the DOS programs, which have no C library.

#include <cstddef>

extern "C" {

// Copies upward from the first byte; memmove counts on that order when its ranges overlap.
void* memcpy(void* to, const void* from, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    while (count-- > 0) *out++ = *in++;
    return to;
}

void* memmove(void* to, const void* from, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    // With the destination lower, an upward copy reads each byte before overwriting it. Otherwise
    // the copy runs down from the end: moving 3 bytes from offset 0 to offset 1 writes 3, then 2,
    // then 1.
    if (out < in) return memcpy(to, from, count);
    while (count-- > 0) out[count] = in[count];
    return to;
}

void* memset(void* to, int value, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    while (count-- > 0) *out++ = static_cast<unsigned char>(value);
    return to;
}

// The first differing byte decides, compared unsigned, so 0x80 ranks above 0x7F; a count of 0
// gives 0.
int memcmp(const void* a, const void* b, std::size_t count) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (; count > 0; --count, ++x, ++y)
        if (*x != *y) return *x < *y ? -1 : 1;
    return 0;
}

void* memchr(const void* text, int c, std::size_t count) {
    const auto* in = static_cast<const unsigned char*>(text);
    for (; count > 0; --count, ++in)
        if (*in == static_cast<unsigned char>(c)) return const_cast<unsigned char*>(in);
    return nullptr;
}

std::size_t strlen(const char* text) {
    std::size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

char* strchr(const char* text, int c) {
    for (;; ++text) {
        // Tested before the end of the text, so that a search for '\0' finds the terminator
        // instead of giving nullptr.
        if (*text == char(c)) return const_cast<char*>(text);
        if (*text == '\0') return nullptr;
    }
}

int strcmp(const char* a, const char* b) {
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    // If one string is the start of the other, its terminator is compared here: "ab" against "abc"
    // gives 0 - 99 = -99.
    return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

int strncmp(const char* a, const char* b, std::size_t count) {
    for (; count > 0; --count, ++a, ++b) {
        const auto x = static_cast<unsigned char>(*a);
        const auto y = static_cast<unsigned char>(*b);
        if (x != y) return x < y ? -1 : 1;
        // Both strings end here, so nothing past their terminators is read, even when count is
        // larger.
        if (x == 0) return 0;
    }
    return 0;
}
}
