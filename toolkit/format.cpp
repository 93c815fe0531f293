#include "format.h"

#include "characters.h"

namespace toolkit {
namespace {

// One conversion's flags, width and precision.
struct Layout {
    bool leftAlign = false;
    bool zeroPad = false;
    int width = 0;
    int precision = -1;  // none given when negative
};

// The digits of an int, least significant first, and their count.
struct Digits {
    char text[12] = {};
    int count = 0;
};

void emit(const TextSink& sink, const char* text, std::size_t length) {
    if (length > 0) sink.write(sink.context, text, length);
}

constexpr char blanks[] = "                ";
constexpr char zeroRun[] = "0000000000000000";
constexpr int padRun = int(sizeof blanks) - 1;

// Blanks or zeros, a run at a time.
void pad(const TextSink& sink, char fill, int count) {
    const char* run = fill == '0' ? zeroRun : blanks;
    for (; count > 0; count -= padRun)
        emit(sink, run, std::size_t(count < padRun ? count : padRun));
}

// A count given as '*' is the next argument, taken before the converted
// one.
int readCount(const char*& p, std::va_list* args) {
    if (*p == '*') {
        ++p;
        return va_arg(*args, int);
    }
    int count = 0;
    for (; isDigit(*p); ++p) count = count * 10 + (*p - '0');
    return count;
}

// A negative width from an argument left-aligns (taken unsigned, so that
// the most negative int has a magnitude; as a width it is none); a
// negative precision is none, as the writers read it.
Layout readLayout(const char*& p, std::va_list* args) {
    Layout layout;
    for (;; ++p) {
        if (*p == '-')
            layout.leftAlign = true;
        else if (*p == '0')
            layout.zeroPad = true;
        else
            break;
    }
    layout.width = readCount(p, args);
    if (layout.width < 0) {
        layout.leftAlign = true;
        layout.width = int(0U - unsigned(layout.width));
    }
    if (*p == '.') {
        ++p;
        layout.precision = readCount(p, args);
    }
    return layout;
}

// The magnitude is taken unsigned, so that the most negative int has one.
Digits digitsOf(int value) {
    Digits digits;
    unsigned magnitude = value < 0 ? 0U - unsigned(value) : unsigned(value);
    do {
        digits.text[digits.count++] = char('0' + magnitude % 10U);
        magnitude /= 10U;
    } while (magnitude != 0);
    return digits;
}

void writeNumber(const TextSink& sink, const Layout& layout, int value) {
    Digits digits = digitsOf(value);
    // A precision asks for at least that many digits, and turns zero
    // padding off; "%.0d" writes no digits for 0.
    if (layout.precision == 0 && value == 0) digits.count = 0;
    const int zeros = layout.precision > digits.count ? layout.precision - digits.count : 0;
    const int length = (value < 0 ? 1 : 0) + zeros + digits.count;
    const int fill = layout.width > length ? layout.width - length : 0;
    const bool padWithZeros = layout.zeroPad && !layout.leftAlign && layout.precision < 0;
    if (!layout.leftAlign && !padWithZeros) pad(sink, ' ', fill);
    if (value < 0) emit(sink, "-", 1);
    if (padWithZeros) pad(sink, '0', fill);
    pad(sink, '0', zeros);
    char inOrder[sizeof digits.text];
    for (int i = 0; i < digits.count; ++i) inOrder[i] = digits.text[digits.count - 1 - i];
    emit(sink, inOrder, std::size_t(digits.count));
    if (layout.leftAlign) pad(sink, ' ', fill);
}

void writeString(const TextSink& sink, const Layout& layout, const char* text) {
    if (text == nullptr) text = "(null)";
    std::size_t length = 0;
    while (text[length] != '\0' && (layout.precision < 0 || length < std::size_t(layout.precision)))
        ++length;
    const int fill = layout.width > int(length) ? layout.width - int(length) : 0;
    if (!layout.leftAlign) pad(sink, ' ', fill);
    emit(sink, text, length);
    if (layout.leftAlign) pad(sink, ' ', fill);
}

}  // namespace

// clang's analyzer takes a va_list made by va_copy from a parameter for one
// never started.
// NOLINTBEGIN(clang-analyzer-valist.Uninitialized)
void formatText(const TextSink& sink, const char* format, std::va_list given) {
    // A copy whose address the reading of a layout can take its counts from.
    std::va_list args;
    va_copy(args, given);
    const char* p = format;
    while (*p != '\0') {
        const char* literal = p;
        while (*p != '\0' && *p != '%') ++p;
        emit(sink, literal, std::size_t(p - literal));
        if (*p == '\0') break;
        const char* percent = p++;
        const Layout layout = readLayout(p, &args);
        if (*p == 'd')
            writeNumber(sink, layout, va_arg(args, int));
        else if (*p == 's')
            writeString(sink, layout, va_arg(args, const char*));
        else if (*p == '%')
            emit(sink, "%", 1);
        else
            emit(sink, percent, std::size_t(p - percent) + (*p != '\0' ? 1 : 0));
        if (*p != '\0') ++p;
    }
    va_end(args);
}
// NOLINTEND(clang-analyzer-valist.Uninitialized)

}  // namespace toolkit
