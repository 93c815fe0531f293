/*
 * Compares toolkit::formatText with the C library's vsnprintf, and with text written out by hand
 * where the library cannot serve as the measure. formatBoth sends one format and its arguments
 * down both paths and returns the two strings, which the table-driven tests expect to be equal.
 * formatOurs takes the first path alone, for cases whose expected text is spelled out. On each
 * path formatText hands its output to append, which gathers it in the string passed as the
 * context.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "format.h"

namespace {

// The context must point to a live std::string, since the cast from void* checks nothing.
// Appending keeps earlier pieces, so output may arrive in one call or several, and the length
// makes a closing NUL unnecessary.
void append(void* context, const char* text, std::size_t length) {
    static_cast<std::string*>(context)->append(text, length);
}

// The same format and arguments through formatText and through the C
// library's vsnprintf.
struct Both {
    std::string ours;
    std::string library;
};

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
Both formatBoth(const char* format, ...) {
    Both both;
    std::va_list args;
    va_start(args, format);
    std::va_list copy;
    // A va_list cannot be read again once a callee has taken arguments from it, so vsnprintf gets
    // its own copy, made before formatText runs.
    va_copy(copy, args);
    toolkit::formatText({.write = append, .context = &both.ours}, format, args);
    // Holds 511 characters and the NUL. vsnprintf would cut a longer text, and the two strings
    // would then differ, so cases here must stay shorter.
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, format, copy);
    both.library = buffer;
    va_end(copy);
    va_end(args);
    return both;
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// The value is an int because it passes through an ellipsis, where each format in the table reads
// exactly one int.
struct NumberCase {
    const char* format;
    int value;
};

// Every number conversion the tools' texts use, and the flags around them.
const NumberCase numberCases[] = {
    {"%d", 0},      {"%d", 7},    {"%d", -7},     {"%d", 32767},  {"%d", INT_MIN},  {"%d", INT_MAX},
    {"%02d", 5},    {"%02d", 59}, {"%02d", 123},  {"%02d", -5},   {"%4d", 999},     {"%4d", 2026},
    {"%4d", 32767}, {"%4d", -12}, {"%-02.2d", 0}, {"%-02.2d", 9}, {"%-02.2d", 126}, {"%-02.2d", -3},
    {"%.0d", 0},    {"%5.3d", 7}, {"%-5d|", 42},  {"%05d", -42},  {"%-05d|", 42},   {"%010d", 1},
    {"x%dy", 3},    {"%20d", 7},  {"%-20d|", -7}, {"%05.3d", 7},
};

// Width and precision act separately: "%5.3d" with 7 makes the digits 007 and pads them to "
// 007", while "%05d" with -42 puts the zeros after the sign, "-0042".
TEST(FormatText, WritesNumbersAsTheCLibraryDoes) {
    for (const NumberCase& c : numberCases) {
        const Both both = formatBoth(c.format, c.value);
        EXPECT_EQ(both.ours, both.library) << c.format << " with " << c.value;
    }
}

struct StringCase {
    const char* format;
    const char* text;
};

// No text here is null, because vsnprintf has no defined result for that; the null case is tested
// through formatOurs.
const StringCase stringCases[] = {
    {"%s", ""},         {"%s", "sundial"},      {"[%10s]", "abc"},
    {"[%-10s]", "abc"}, {"[%.2s]", "abc"},      {"[%2s]", "abcdef"},
    {"%s: %%", "a"},    {"\r\n%s\r\n", "x\ty"}, {"%s", "\xc3\xa9t\xc3\xa9"},
    {"[%-20s]", "abc"}, {"[%20s]", "abc"},
};

TEST(FormatText, WritesStringsAsTheCLibraryDoes) {
    for (const StringCase& c : stringCases) {
        const Both both = formatBoth(c.format, c.text);
        EXPECT_EQ(both.ours, both.library) << c.format << " with " << c.text;
    }
}

TEST(FormatText, WritesTheToolsLinesAsTheCLibraryDoes) {
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#endif
    // A precision of 2 is a minimum number of digits, so 5 becomes 05 but 126 keeps all three.
    const Both timeLine =
        formatBoth("\r\nRuntime: %s %-02.2d/%-02.2d/%-02.2d %-02.2d:%-02.2d:%-02.2d\r\n", "Tue", 12,
                   22, 126, 10, 5, 0);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    EXPECT_EQ(timeLine.ours, timeLine.library);
    EXPECT_EQ(timeLine.ours, "\r\nRuntime: Tue 12/22/126 10:05:00\r\n");
    const Both reading = formatBoth("Current:  %02d/%02d/%4d %02d:%02d:%02d\n", 1, 1, 999, 0, 0, 0);
    EXPECT_EQ(reading.ours, reading.library);
    EXPECT_EQ(reading.ours, "Current:  01/01/ 999 00:00:00\n");
}

// Widths and precisions from arguments, as sunweek cuts a range's text
// ("%.*s") and as a negative one left-aligns or gives none.
TEST(FormatText, TakesAWidthOrAPrecisionFromAnArgumentAsTheCLibraryDoes) {
    // A negative precision counts as none, so -1 leaves "abc" whole; a negative width means
    // left-aligned, so -6 gives "abc" and three blanks.
    const Both cases[] = {
        formatBoth("[%.*s]", 2, "abcdef"), formatBoth("[%.*s]", 0, "abc"),
        formatBoth("[%.*s]", -1, "abc"),   formatBoth("[%*s]", 6, "abc"),
        formatBoth("[%*s]", -6, "abc"),    formatBoth("[%-*s]", 6, "abc"),
        formatBoth("[%*d]", 5, 42),        formatBoth("[%0*d]", 5, -42),
        formatBoth("[%*.*d]", 6, 3, 7),    formatBoth("%d (%.*s): %d", 3, 4, "WK:0800", 9),
    };
    for (const Both& both : cases) EXPECT_EQ(both.ours, both.library);
    // The indexes below pick the first and the last entry, so a case inserted between them shifts
    // the second. There, precision 4 cuts "WK:0800" to "WK:0".
    EXPECT_EQ(cases[0].ours, "[ab]");
    EXPECT_EQ(cases[9].ours, "3 (WK:0): 9");
}

std::string formatOurs(const char* format, ...) {
    std::string ours;
    std::va_list args;
    va_start(args, format);
    toolkit::formatText({.write = append, .context = &ours}, format, args);
    va_end(args);
    return ours;
}

// What the C library leaves undefined, and widths past one run of padding,
// stated as the tools write them.
TEST(FormatText, WritesWhatTheCLibraryLeavesOpenAsTheToolsDo) {
    // The cast gives the null pointer the type that %s reads from the variable arguments.
    EXPECT_EQ(formatOurs("[%s]", static_cast<const char*>(nullptr)), "[(null)]");
    EXPECT_EQ(formatOurs("%05.3d", 7), "  007");
    EXPECT_EQ(formatOurs("%20d", 7), std::string(19, ' ') + "7");
    EXPECT_EQ(formatOurs("[%-20s]", "abc"), "[abc" + std::string(17, ' ') + "]");
    // A format ending in a lone '%', on the heap at its own size, so that
    // the address sanitizer sees a read past its end.
    const std::vector<char> lone{'5', '0', '%', '\0'};
    EXPECT_EQ(formatOurs(lone.data(), 1), "50%");
}

TEST(FormatText, WritesALongTextWhole) {
    const std::string text(100000, 'x');
    std::string ours;
    // va_start must name the last parameter before the ellipsis, which is why the target string
    // follows the format here. The expected text is built by hand, as it is far longer than
    // formatBoth's buffer.
    const auto write = [](const char* format, std::string* into, ...) {
        std::va_list args;
        va_start(args, into);
        toolkit::formatText({.write = append, .context = into}, format, args);
        va_end(args);
    };
    write("<%s>\r\n", &ours, text.c_str());
    EXPECT_EQ(ours, "<" + text + ">\r\n");
}

}  // namespace
