// The tools' formatter against the C library's snprintf, for the
// conversions the tools' texts use: %d and %s with the flags '-' and '0', a
// width and a precision, and %%. The input spells up to four conversions
// between literal text, and their arguments.
#include <climits>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "format.h"

namespace {

constexpr int slotCount = 4;

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t next() { return at < size ? data[at++] : 0; }
    bool done() const { return at >= size; }
};

struct Values {
    int numbers[slotCount] = {};
    std::string texts[slotCount];
};

void append(void* context, const char* text, std::size_t length) {
    static_cast<std::string*>(context)->append(text, length);
}

std::string formatted(const char* format, ...) {
    std::string out;
    std::va_list args;
    va_start(args, format);
    toolkit::formatText({.write = append, .context = &out}, format, args);
    va_end(args);
    return out;
}

template <typename... Args>
void compare(const std::string& format, Args... args) {
    static char expected[1 << 16];
    // NOLINTNEXTLINE(clang-diagnostic-format-nonliteral): the format is the input
    const int length = std::snprintf(expected, sizeof expected, format.c_str(), args...);
    if (length < 0 || std::size_t(length) >= sizeof expected) return;
    if (formatted(format.c_str(), args...) != std::string(expected, std::size_t(length)))
        __builtin_trap();
}

// The arguments in the slots' types: a bit of kinds set is a text.
template <int slot, typename... Args>
void withArguments(unsigned kinds, const Values& values, const std::string& format, Args... args) {
    if constexpr (slot == slotCount) {
        compare(format, args...);
    } else if ((kinds >> slot) & 1U) {
        withArguments<slot + 1>(kinds, values, format, args..., values.texts[slot].c_str());
    } else {
        withArguments<slot + 1>(kinds, values, format, args..., values.numbers[slot]);
    }
}

int numberFrom(Input& input) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = (bits << 8U) | input.next();
    switch (bits % 8) {  // the ends of the range and small values often
    case 0: return INT_MIN;
    case 1: return INT_MAX;
    case 2: return int(bits % 21) - 10;
    default: return int(bits);
    }
}

std::string textFrom(Input& input) {
    std::string text;
    for (std::uint8_t length = input.next() % 24; length > 0 && !input.done(); --length) {
        const char c = char(input.next());
        text += c == '\0' ? 'x' : c;
    }
    return text;
}

// One conversion for the slot, in the slot's type.
std::string conversionFrom(Input& input, bool isText) {
    std::string conversion = "%";
    const std::uint8_t flags = input.next();
    if (flags & 1U) conversion += '-';
    if (flags & 2U) conversion += '0';
    if (flags & 4U) conversion += '-';
    if (flags & 8U) conversion += std::to_string(input.next() % 40);
    if (flags & 16U) conversion += "." + std::to_string(input.next() % 30);
    return conversion + (isText ? 's' : 'd');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input{.data = data, .size = size};
    const unsigned kinds = input.next();
    Values values;
    for (int slot = 0; slot < slotCount; ++slot) {
        values.numbers[slot] = numberFrom(input);
        values.texts[slot] = textFrom(input);
    }
    std::string format;
    int used = 0;
    while (!input.done() && format.size() < 200) {
        const std::uint8_t piece = input.next();
        if (piece % 4 == 0 && used < slotCount) {
            format += conversionFrom(input, ((kinds >> used) & 1U) != 0);
            ++used;
        } else if (piece % 4 == 1) {
            format += "%%";
        } else {
            const char c = char(input.next());
            if (c != '%' && c != '\0') format += c;
        }
    }
    withArguments<0>(kinds, values, format);
    return 0;
}
