#include "format.h"

#include <cstring>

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

// The digits of an int, most significant first, ending text, and their
// count.
constexpr int mostDigits = 12;
struct Digits {
    char text[mostDigits] = {};
    int count = 0;
};

// The pieces on their way to the sink: the short ones, most of a text's,
// gathered into runs, so that the sink is called once for many of them; a
// long one passes straight through.
constexpr std::size_t runCapacity = 64;
// Shorter pieces are copied by hand, longer ones by the C library's own,
// the quicker for them.
constexpr std::size_t shortPiece = 16;
struct Output {
    const TextSink& sink;
    char run[runCapacity] = {};
    std::size_t used = 0;
};

void flush(Output& out) {
    if (out.used > 0) out.sink.write(out.sink.context, out.run, out.used);
    out.used = 0;
}

void emit(Output& out, const char* text, std::size_t length) {
    if (out.used + length > runCapacity) flush(out);
    if (length >= runCapacity) {
        out.sink.write(out.sink.context, text, length);
        return;
    }
    if (length >= shortPiece) {
        std::memcpy(out.run + out.used, text, length);
    } else {
        for (std::size_t i = 0; i < length; ++i) out.run[out.used + i] = text[i];
    }
    out.used += length;
}

constexpr char blanks[] = "                ";
constexpr char zeroRun[] = "0000000000000000";
constexpr int padRun = int(sizeof blanks) - 1;

// Blanks or zeros, a run at a time.
void pad(Output& out, char fill, int count) {
    const char* run = fill == '0' ? zeroRun : blanks;
    for (; count > 0; count -= padRun) emit(out, run, std::size_t(count < padRun ? count : padRun));
}

// The text up to the next conversion, copied as it is scanned; returns
// where it ends.
const char* copiedLiteral(Output& out, const char* p) {
    for (; *p != '\0' && *p != '%'; ++p) {
        if (out.used == runCapacity) flush(out);
        out.run[out.used++] = *p;
    }
    return p;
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
        digits.text[mostDigits - ++digits.count] = char('0' + magnitude % 10U);
        magnitude /= 10U;
    } while (magnitude != 0);
    return digits;
}

void writeNumber(Output& out, const Layout& layout, int value) {
    Digits digits = digitsOf(value);
    // A precision asks for at least that many digits, and turns zero
    // padding off; "%.0d" writes no digits for 0.
    if (layout.precision == 0 && value == 0) digits.count = 0;
    const int zeros = layout.precision > digits.count ? layout.precision - digits.count : 0;
    const int length = (value < 0 ? 1 : 0) + zeros + digits.count;
    const int fill = layout.width > length ? layout.width - length : 0;
    const bool padWithZeros = layout.zeroPad && !layout.leftAlign && layout.precision < 0;
    if (!layout.leftAlign && !padWithZeros) pad(out, ' ', fill);
    if (value < 0) emit(out, "-", 1);
    if (padWithZeros) pad(out, '0', fill);
    pad(out, '0', zeros);
    emit(out, digits.text + mostDigits - digits.count, std::size_t(digits.count));
    if (layout.leftAlign) pad(out, ' ', fill);
}

std::size_t lengthOf(const char* text, int precision) {
    if (precision < 0) return std::strlen(text);
    std::size_t length = 0;
    while (length < std::size_t(precision) && text[length] != '\0') ++length;
    return length;
}

void writeString(Output& out, const Layout& layout, const char* text) {
    if (text == nullptr) text = "(null)";
    const std::size_t length = lengthOf(text, layout.precision);
    const int fill = layout.width > int(length) ? layout.width - int(length) : 0;
    if (!layout.leftAlign) pad(out, ' ', fill);
    emit(out, text, length);
    if (layout.leftAlign) pad(out, ' ', fill);
}

}  // namespace

// clang's analyzer takes a va_list made by va_copy from a parameter for one
// never started.
// NOLINTBEGIN(clang-analyzer-valist.Uninitialized)
void formatText(const TextSink& sink, const char* format, std::va_list given) {
    Output out{.sink = sink};
    // A copy whose address the reading of a layout can take its counts from.
    std::va_list args;
    va_copy(args, given);
    const char* p = format;
    while (*p != '\0') {
        p = copiedLiteral(out, p);
        if (*p == '\0') break;
        const char* percent = p++;
        const Layout layout = readLayout(p, &args);
        if (*p == 'd')
            writeNumber(out, layout, va_arg(args, int));
        else if (*p == 's')
            writeString(out, layout, va_arg(args, const char*));
        else if (*p == '%')
            emit(out, "%", 1);
        else
            emit(out, percent, std::size_t(p - percent) + (*p != '\0' ? 1 : 0));
        if (*p != '\0') ++p;
    }
    flush(out);
    va_end(args);
}
// NOLINTEND(clang-analyzer-valist.Uninitialized)

}  // namespace toolkit
