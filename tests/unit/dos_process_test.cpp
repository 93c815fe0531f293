#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos_process.h"

namespace {

using toolkit::dos::Arguments;
using toolkit::dos::EnvironmentBlock;

EnvironmentBlock blockOf(const std::string& block) {
    return {.bytes = block.data(), .size = block.size()};
}

// The bytes of a literal, NULs inside included, its length from its type.
template <std::size_t size>
std::string bytes(const char (&literal)[size]) {
    return std::string(literal, size - 1);
}

// A block as DOS 3 and later lay it out: the variables, the empty string
// that closes them, the count word 1 and the program's path.
std::string blockWith(const std::string& variables, const std::string& path) {
    return variables + bytes("\0\1\0") + path + bytes("\0");
}

struct EnvironmentCase {
    std::string block;
    const char* name;
    const char* value;  // nullptr: not set
    const char* path;
};

const EnvironmentCase environmentCases[] = {
    {blockWith(bytes("PATH=C:\\\0TZ=GMT0\0"), "C:\\TOOLS\\SUNDIAL.COM"), "TZ", "GMT0",
     "C:\\TOOLS\\SUNDIAL.COM"},
    // TZ as the block's first and its only string.
    {blockWith(bytes("TZ=EST5EDT\0"), "C:\\S.COM"), "TZ", "EST5EDT", "C:\\S.COM"},
    // The name matched exactly: neither TZX nor a lower-case tz is TZ.
    {blockWith(bytes("TZX=A\0tz=B\0"), "C:\\S.COM"), "TZ", nullptr, "C:\\S.COM"},
    {blockWith(bytes("TZ=\0"), "C:\\S.COM"), "TZ", "", "C:\\S.COM"},
    // No variables at all.
    {blockWith("", "A:\\DSTFLAG.COM"), "TZ", nullptr, "A:\\DSTFLAG.COM"},
    // Before DOS 3 no path follows; a count of 0 says none does.
    {bytes("TZ=GMT0\0\0"), "TZ", "GMT0", ""},
    {bytes("TZ=GMT0\0\0\0\0C:\\S.COM\0"), "TZ", "GMT0", ""},
    // A copy cut short inside a string or the path keeps neither.
    {bytes("PATH=C:\\TOOLS;TZ=GMT"), "TZ", nullptr, ""},
    // The copy ends inside TZ's own value: TZ is not set.
    {bytes("PATH=C:\\\0TZ=EST5E"), "TZ", nullptr, ""},
    {blockWith(bytes("TZ=GMT0\0"), "C:\\S.COM").substr(0, 14), "TZ", "GMT0", ""},
    {"", "TZ", nullptr, ""},
};

TEST(DosEnvironment, GivesTheVariableNamedExactlyAndTheProgramPath) {
    for (const EnvironmentCase& c : environmentCases) {
        const char* value = toolkit::dos::environmentValue(blockOf(c.block), c.name);
        if (c.value == nullptr)
            EXPECT_EQ(value, nullptr) << c.block;
        else
            EXPECT_STREQ(value, c.value) << c.block;
        EXPECT_STREQ(toolkit::dos::programPath(blockOf(c.block)), c.path) << c.block;
    }
}

// The tail as it stands in the program segment prefix: its length byte,
// the text, the CR that DOS puts after it.
std::vector<unsigned char> tailOf(const std::string& text, int length = -1) {
    std::vector<unsigned char> tail(1 + 127 + 1, '\0');
    tail[0] = static_cast<unsigned char>(length < 0 ? text.size() : std::size_t(length));
    for (std::size_t i = 0; i < text.size() && i < 128; ++i)
        tail[1 + i] = static_cast<unsigned char>(text[i]);
    if (text.size() < 128) tail[1 + text.size()] = '\r';
    return tail;
}

struct TailCase {
    std::string text;
    std::vector<std::string> arguments;
};

const TailCase tailCases[] = {
    {"", {}},
    {"   ", {}},
    {" /Q /H", {"/Q", "/H"}},
    // COMMAND.COM passes "/H" for SUNDIAL/H: no blank before it.
    {"/H", {"/H"}},
    {"\t/R\tWK:0800-1700  WN/2 ", {"/R", "WK:0800-1700", "WN/2"}},
    // A quoted run is part of one argument, without its quotes.
    {" \"A B\" c\"d e\"f \"\"", {"A B", "cd ef", ""}},
    {" \"unclosed run", {"unclosed run"}},
};

std::vector<std::string> split(const std::vector<unsigned char>& tail) {
    Arguments arguments;
    toolkit::dos::splitCommandTail(tail.data(), arguments);
    std::vector<std::string> got(arguments.vector, arguments.vector + arguments.count);
    EXPECT_EQ(arguments.vector[arguments.count], nullptr);
    return got;
}

TEST(DosCommandTail, SplitsAtBlanksAndTabsWithQuotedRuns) {
    for (const TailCase& c : tailCases) EXPECT_EQ(split(tailOf(c.text)), c.arguments) << c.text;
}

TEST(DosCommandTail, ReadsNoFurtherThanItsLengthItsCrOr127) {
    // The length says 3: what follows is not the tail's.
    EXPECT_EQ(split(tailOf(" /H /Q", 3)), std::vector<std::string>{"/H"});
    // A CR before the length's end ends the tail too.
    EXPECT_EQ(split(tailOf(std::string(" /H\r /Q"), 7)), std::vector<std::string>{"/H"});
    // 127 characters of one argument, and a length byte beyond 127.
    const std::string longest(127, 'x');
    EXPECT_EQ(split(tailOf(longest)), std::vector<std::string>{longest});
    EXPECT_EQ(split(tailOf(longest, 255)), std::vector<std::string>{longest});
    // A length byte beyond 127 with no CR where the tail ends: what lies
    // past the 127 characters (the rest of the program segment prefix's
    // page, here) is not read as the tail's.
    std::vector<unsigned char> overrun(256, 'y');
    overrun[0] = 255;
    for (std::size_t i = 1; i <= 127; ++i) overrun[i] = 'x';
    overrun[140] = ' ';
    EXPECT_EQ(split(overrun), std::vector<std::string>{longest});
    // As many one-letter arguments as 127 characters hold.
    std::string many;
    for (int i = 0; i < 64; ++i) many += i == 0 ? "a" : " a";
    EXPECT_EQ(split(tailOf(many.substr(0, 127))).size(), 64U);
}

using toolkit::dos::ShellLine;

struct ShellLineCase {
    const char* line;
    const char* path;
    std::string tail;
    ShellLine is;
    std::vector<std::string> arguments;  // read only for this call's line
};

// CMDLINE is read only when its first word names the program, however
// typed, the whole line fits, and its words begin with the tail DOS gave.
const ShellLineCase shellLineCases[] = {
    {"sundial /Q /R A/7", "C:\\SUNDIAL.COM", " /Q /R A/", ShellLine::thisCall, {"/Q", "/R", "A/7"}},
    {"  C:\\TOOLS\\sundial.com \"A B\"",
     "C:\\TOOLS\\SUNDIAL.COM",
     " \"A",
     ShellLine::thisCall,
     {"A B"}},
    {"c:sundial", "C:\\SUNDIAL.COM", "", ShellLine::thisCall, {}},
    // Blanks around the tail, as DOS leaves them for a redirection, and
    // another case: the tools upper-case their words.
    {"SUNDIAL  /Q /R A/7", "C:\\SUNDIAL.COM", "  /q /r ", ShellLine::thisCall, {"/Q", "/R", "A/7"}},
    {"dstflag /Q /R A/7", "C:\\SUNDIAL.COM", " /Q", ShellLine::notTheProgram, {}},
    {"sundials /Q", "C:\\SUNDIAL.COM", " /Q", ShellLine::notTheProgram, {}},
    {"", "C:\\SUNDIAL.COM", "", ShellLine::notTheProgram, {}},
    // An earlier call's line, or one set by hand: not this call's.
    {"sundial /Q /R A/5", "C:\\SUNDIAL.COM", " /Q /R WK:0800-1700/3", ShellLine::anotherCall, {}},
    {"sundial /Q /R", "C:\\SUNDIAL.COM", " /Q /R A/5", ShellLine::anotherCall, {}},
    {"sundial", "C:\\SUNDIAL.COM", " /H", ShellLine::anotherCall, {}},
};

TEST(DosShellLine, ReadsTheWordsAfterTheProgramThatItNamesWhenTheyBeginWithTheTail) {
    for (const ShellLineCase& c : shellLineCases) {
        Arguments arguments;
        const ShellLine is =
            toolkit::dos::splitShellLine(c.line, c.path, tailOf(c.tail).data(), arguments);
        EXPECT_EQ(is, c.is) << c.line;
        if (is != ShellLine::thisCall) continue;
        EXPECT_EQ(std::vector<std::string>(arguments.vector, arguments.vector + arguments.count),
                  c.arguments)
            << c.line;
    }
}

TEST(DosShellLine, ALineLongerThanItsCapacityIsNotRead) {
    Arguments arguments;
    std::string line = "sundial";
    while (line.size() < std::size_t(toolkit::dos::lineCapacity)) line += " A";
    const auto tail = tailOf(line.substr(7, 126));
    EXPECT_EQ(toolkit::dos::splitShellLine(line.substr(0, toolkit::dos::lineCapacity).c_str(),
                                           "SUNDIAL.COM", tail.data(), arguments),
              ShellLine::thisCall);
    EXPECT_EQ(
        toolkit::dos::splitShellLine((line + " A").c_str(), "SUNDIAL.COM", tail.data(), arguments),
        ShellLine::notTheProgram);
}

TEST(DosCommandTail, IsFullAt126Characters) {
    EXPECT_FALSE(toolkit::dos::isFullTail(tailOf(std::string(125, 'x')).data()));
    EXPECT_TRUE(toolkit::dos::isFullTail(tailOf(std::string(126, 'x')).data()));
}

}  // namespace
