#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"
#include "number.h"

namespace {

struct NumberCase {
    const char* text;
    std::int16_t value;
    bool fits;   // within -32768 to 32767 as written
    bool whole;  // a whole number and nothing else
};

const NumberCase numberCases[] = {
    {"", 0, true, false},
    {"abc", 0, true, false},
    {"42", 42, true, true},
    {"  \t\n+17x", 17, true, false},
    {"\r\v\f9", 9, true, true},  // CR, VT and FF are white space too
    {"-5", -5, true, true},
    {"- 5", 0, true, false},
    {"--5", 0, true, false},
    {"0800", 800, true, true},
    {"12:30", 12, true, false},
    {"32767", 32767, true, true},
    {"-32768", -32768, true, true},
    {"000000000032767", 32767, true, true},
    // Numbers beyond the range keep their low 16 bits.
    {"32768", -32768, false, true},
    {"65536", 0, false, true},
    {"65537", 1, false, true},
    {"-32769", 32767, false, true},
    {"-500000", 24288, false, true},
    {"99999999999999999999", -1, false, true},
    // A whole number may stand between blanks, and nothing else may follow.
    {" +7 \t", 7, true, true},
    {"+", 0, true, false},
    {"1.5", 1, true, false},
    {"1e3", 1, true, false},
    {"5 x", 5, true, false},
    // Digits that wrap a 32-bit count to a small number are still refused.
    {"4294967297", 1, false, true},
    {"4294967296", 0, false, true},
};

TEST(ReadNumber, ReadsSignedDecimalsWrappingAt16Bits) {
    for (const NumberCase& c : numberCases) {
        EXPECT_EQ(toolkit::readNumber(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(toolkit::fitsSixteenBits(c.text), c.fits) << '"' << c.text << '"';
        EXPECT_EQ(toolkit::isWholeNumber(c.text), c.whole) << '"' << c.text << '"';
    }
}

struct NameCase {
    const char* path;
    const char* name;
};

const NameCase nameCases[] = {
    {"C:\\UTIL\\SUNDIAL.EXE", "SUNDIAL"},
    {"A:DSTFLAG.EXE", "DSTFLAG"},
    {"C:\\TOOLS\\LONGERNAME.EXE", "LONGERNA"},
    {"C:\\TOOLS\\A.B.EXE", "A.B"},
    {"sundial", "sundial"},
    {"/usr/local/bin/clockshift", "clockshi"},
    {"  ./build/dstflag", "dstflag"},
    {"  sundial", "sundial"},
    {"  A:DSTFLAG.EXE", "DSTFLAG"},
    {"/opt/tools.d/sundial", "sundial"},  // a dot in a directory is no extension
    {"/usr/bin/", ""},
    {"", ""},
    {nullptr, ""},
    // The whole path counts, however long.
    {"/home/someone/a/very/long/install/path/that/goes/on/and/on/beyond/eighty/characters/bin/"
     "sundial",
     "sundial"},
};

// Cut at eight characters (on Windows eight bytes) or fewer, never inside a
// character of the system's encoding.
const NameCase encodedNameCases[] = {
#ifdef _WIN32
    // The ANSI code page, 1252 in the tests' Wine: a byte is a character.
    {"C:\\T\\Zeitmess\xa9.exe", "Zeitmess"},
    {"C:\\T\\\x8c\xa9\xa9\xa9\xa9\xa9\xa9\xa9\xa9.exe", "\x8c\xa9\xa9\xa9\xa9\xa9\xa9\xa9"},
    {"/opt/abcdefg\xe9.exe", "abcdefg\xe9"},
#else
    // UTF-8, characters of two, three and four bytes.
    {"/usr/local/bin/\u65e5\u672c\u8a9e\u30c4\u30fc\u30eb", "\u65e5\u672c\u8a9e\u30c4\u30fc\u30eb"},
    {"/opt/\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc",
     "\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00e4\u00f6"},
    {"/opt/\u590f\u6642\u9593\u30d5\u30e9\u30b0\u3067\u3059\u3088",
     "\u590f\u6642\u9593\u30d5\u30e9\u30b0\u3067\u3059"},
    {"/opt/"
     "\U0001D538\U0001D539\U0001D53B\U0001D53C\U0001D53D\U0001D53E\U0001D540\U0001D541\U0001D542",
     "\U0001D538\U0001D539\U0001D53B\U0001D53C\U0001D53D\U0001D53E\U0001D540\U0001D541"},
    {"/opt/abcdefg\u00e9.exe", "abcdefg\u00e9"},
    {"/opt/abcdefgh\u00e9.exe", "abcdefgh"},
    // Continuation bytes alone read as one character: taken whole while it
    // fits the name, else nothing, and never anything before the name.
    {"/opt/\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89", "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89"},
    {"/opt/\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8d\x8e\x8f"
     "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9d\x9e\x9f\xa0",
     ""},
    {"/opt/\x80\x81\x82", "\x80\x81\x82"},
#endif
};

TEST(InvocationName, IsTheFinalComponentWithoutExtensionCutToEight) {
    for (const NameCase& c : nameCases)
        EXPECT_EQ(std::string(toolkit::invocationName(c.path).text), c.name)
            << (c.path ? c.path : "(none)");
    for (const NameCase& c : encodedNameCases)
        EXPECT_EQ(std::string(toolkit::invocationName(c.path).text), c.name) << c.path;
}

#ifndef _WIN32
TEST(InvocationName, ReadsNothingBeforeAPathOfContinuationBytes) {
    // On the heap, so that the address sanitizer sees a read before it.
    const std::string text(10, '\x80');
    std::vector<char> path(text.begin(), text.end());
    path.push_back('\0');
    EXPECT_EQ(std::string(toolkit::invocationName(path.data()).text), text);
}
#endif

}  // namespace
