#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check.h"
#include "range.h"

namespace {

constexpr int sun = 0, mon = 1, tue = 2, wed = 3, thu = 4, fri = 5, sat = 6;
constexpr int illegal = -1;

struct RangeCase {
    std::vector<std::string> arguments;  // after the program path, as typed
    int weekday;
    int hours;
    int minutes;
    int result;             // the level, or illegal
    std::string rest = "";  // what the message shows after an illegal day
};

struct Evaluated {
    int level;
    bool illegal;
    std::string rest;
};

// Runs the arguments through sundial's own scan (which upper-cases them)
// and then through range evaluation.
Evaluated evaluate(const RangeCase& c) {
    std::vector<std::string> texts{"sundial", "/R"};
    texts.insert(texts.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    sundial::scanArguments(int(argv.size()), argv.data());
    toolkit::TimeFields now{};
    now.weekday = std::int16_t(c.weekday);
    now.hours = std::int16_t(c.hours);
    now.minutes = std::int16_t(c.minutes);
    const sundial::RangeOutcome outcome =
        sundial::evaluateRanges(int(argv.size()), argv.data(), now);
    if (outcome.illegalDay != nullptr)
        return {.level = outcome.level, .illegal = true, .rest = outcome.illegalDay};
    return {.level = outcome.level, .illegal = false, .rest = ""};
}

const RangeCase rangeCases[] = {
    // Working hours, both ends inclusive.
    {{"WK:0800-1700", "WN/2"}, tue, 10, 15, 1},
    {{"WK:0800-1700", "WN/2"}, sat, 10, 15, 2},
    {{"WK:0800-1700", "WN/2"}, tue, 18, 0, 0},
    {{"WK:0800-1700"}, mon, 8, 0, 1},
    {{"WK:0800-1700"}, fri, 17, 0, 1},
    {{"WK:0800-1700"}, fri, 17, 1, 0},
    {{"WK:0800-1700"}, mon, 7, 59, 0},
    {{"WK:0800-1700"}, sun, 12, 0, 0},
    // '#' lists and explicit levels.
    {{"M#W#F:0900-1200/5"}, wed, 12, 0, 5},
    {{"M#W#F:0900-1200/5"}, wed, 12, 1, 0},
    {{"M#W#F:0900-1200/5"}, thu, 10, 0, 0},
    {{"m#w#f:0900-1200/5"}, fri, 9, 0, 5},
    // Defaults of start and end.
    {{"SU"}, sun, 0, 0, 1},
    {{"SU"}, sun, 23, 59, 1},
    {{"SU"}, mon, 0, 0, 0},
    {{"SU:2200"}, sun, 22, 0, 1},
    {{"SU:2200"}, sun, 21, 59, 0},
    {{"M-1200"}, mon, 0, 0, 1},
    {{"M-1200"}, mon, 12, 0, 1},
    {{"M-1200"}, mon, 12, 1, 0},
    // Each keyword, and the longer words that begin with one.
    {{"TU"}, tue, 1, 0, 1},
    {{"TH"}, thu, 1, 0, 1},
    {{"SA"}, sat, 1, 0, 1},
    {{"F"}, fri, 1, 0, 1},
    {{"MON"}, mon, 1, 0, 1},
    {{"MOX"}, mon, 1, 0, 1},
    {{"W"}, wed, 1, 0, 1},
    {{"WE"}, wed, 1, 0, 1},
    {{"WED"}, wed, 1, 0, 1},
    {{"WED"}, sat, 1, 0, 0},
    {{"WN"}, sat, 1, 0, 1},
    {{"WN"}, sun, 1, 0, 1},
    {{"WN"}, mon, 1, 0, 0},
    {{"WK"}, mon, 1, 0, 1},
    {{"WK"}, sat, 1, 0, 0},
    {{"WKX"}, thu, 1, 0, 1},
    // A is every day, Monday included.
    {{"A"}, sun, 1, 0, 1},
    {{"A"}, mon, 1, 0, 1},
    {{"A"}, tue, 1, 0, 1},
    {{"A"}, wed, 1, 0, 1},
    {{"A"}, thu, 1, 0, 1},
    {{"A"}, fri, 1, 0, 1},
    {{"A"}, sat, 1, 0, 1},
    // Upper-casing reaches both ends of a to z.
    {{"a"}, mon, 1, 0, 1},
    {{"z"}, mon, 1, 0, illegal, "Z"},
    {{"ALL"}, wed, 1, 0, 1},
    {{"SUN#SAT"}, sat, 1, 0, 1},
    {{"su"}, sun, 1, 0, 1},
    // A window cannot run past midnight; no days never match.
    {{"A:2200-0200"}, sun, 23, 0, 0},
    {{"A:2200-0200"}, sun, 1, 0, 0},
    {{":0000-2400"}, sun, 1, 0, 0},
    {{""}, sun, 1, 0, 0},
    // Level limits.
    {{"SA#SU/0"}, sat, 1, 0, 1},
    {{"A/300"}, sat, 1, 0, 255},
    {{"A/-7"}, sat, 1, 0, 1},
    {{"A/255"}, sat, 1, 0, 255},
    // Numbers keep their low 16 bits before the limits apply.
    {{"A/32768"}, sat, 1, 0, 1},
    {{"A/4294967301"}, sat, 1, 0, 5},
    {{"A:1100-32768"}, sat, 12, 0, 0},
    // "M-F" is Monday from 00:00 to 00:00, not Monday to Friday.
    {{"M-F"}, mon, 0, 0, 1},
    {{"M-F"}, mon, 0, 1, 0},
    {{"M-F"}, tue, 0, 0, 0},
    // Text between the parts and after the level is skipped.
    {{"A:0100junk-0200junk/7junk"}, sat, 1, 30, 7},
    // Ordinal numbers count ranges only, not switches.
    {{"A:0000-0100", "/Q", "TU"}, tue, 12, 0, 2},
    {{"A:0000-0100", "-x", "MON", "TU"}, tue, 12, 0, 3},
    // The first match wins, and what follows it is not read.
    {{"A/4", "A/9"}, sun, 12, 0, 4},
    {{"A", "X"}, sun, 12, 0, 1},
    {{"M", "X"}, sun, 12, 0, illegal, "X"},
    // Unknown keywords, with the rest of the argument from the keyword.
    {{"X"}, sun, 12, 0, illegal, "X"},
    {{"S"}, sun, 12, 0, illegal, "S"},
    {{"T:0800"}, tue, 12, 0, illegal, "T:0800"},
    {{"M#XY#F:0900"}, mon, 12, 0, illegal, "XY#F:0900"},
    {{"M#"}, mon, 12, 0, 1},
    {{"#M"}, mon, 12, 0, illegal, "#M"},
    {{"\xC4"}, mon, 12, 0, illegal, "\xC4"},
};

TEST(EvaluateRanges, FollowsTheRangeGrammar) {
    for (const RangeCase& c : rangeCases) {
        const Evaluated outcome = evaluate(c);
        SCOPED_TRACE(testing::PrintToString(c.arguments) + " on day " + std::to_string(c.weekday) +
                     " at " + std::to_string(c.hours) + ":" + std::to_string(c.minutes));
        EXPECT_EQ(outcome.illegal, c.result == illegal);
        EXPECT_EQ(outcome.rest, c.rest);
        if (c.result != illegal) {
            EXPECT_EQ(outcome.level, c.result);
        }
    }
}

TEST(EvaluateRanges, RangesMayComeBeforeTheSwitches) {
    // sundial WK:0800-1700 /R /Q on a weekday at 10:00.
    std::vector<std::string> texts{"sundial", "WK:0800-1700", "/R", "/Q"};
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    const sundial::Invocation invocation = sundial::scanArguments(int(argv.size()), argv.data());
    EXPECT_EQ(invocation.kind, sundial::range);
    EXPECT_FALSE(invocation.display);
    toolkit::TimeFields now{};
    now.weekday = std::int16_t(tue);
    now.hours = 10;
    EXPECT_EQ(sundial::evaluateRanges(int(argv.size()), argv.data(), now).level, 1);
}

TEST(EvaluateRanges, NoRangesGiveZero) {
    EXPECT_EQ(evaluate({{}, sun, 12, 0, 0}).level, 0);
    EXPECT_EQ(evaluate({{"/Q", "-H"}, sun, 12, 0, 0}).level, 0);
}

TEST(EvaluateRanges, ReadsNoFurtherThanTheEndOfAnArgument) {
    // Each argument in a buffer of its own exact size, so that the address
    // sanitizer sees any read past its end.
    const char* texts[] = {"#", ":", "/", "-", "W", "WK:", "A:0800-", "A/", "SU#"};
    for (const char* text : texts) {
        const std::size_t size = std::char_traits<char>::length(text) + 1;
        std::vector<char> argument(text, text + size);
        char program[] = "sundial";
        char* argv[] = {program, argument.data()};
        toolkit::TimeFields now{};
        const sundial::RangeOutcome outcome = sundial::evaluateRanges(2, argv, now);
        if (outcome.illegalDay != nullptr) {
            EXPECT_EQ(std::string(outcome.illegalDay), text);
        }
    }
}

}  // namespace
