/*
 * Holds the argument scan, the field values and the exit code limit to expected results, mostly
 * from tables. The scan tests build a fresh Arguments for each run because scanArguments rewrites
 * the texts it is given, while the other tests pass plain values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check.h"

namespace {

// A writable argument vector, as a program receives it.
struct Arguments {
    std::vector<std::string> texts;
    std::vector<char*> pointers;
    explicit Arguments(std::vector<std::string> given) : texts(std::move(given)) {
        // The program's name goes in before any pointer is taken: inserting moves the strings, and
        // a short one may keep its characters inside itself, so earlier pointers could dangle. A
        // copied Arguments would still point into the source's texts.
        texts.insert(texts.begin(), "sundial");
        for (std::string& text : texts) pointers.push_back(text.data());
    }
    int count() const { return int(pointers.size()); }
    char** vector() { return pointers.data(); }
};

struct ScanCase {
    std::vector<std::string> arguments;
    int kind;
    bool display;
};

// Of several kinds the last wins, so /D /W gives dayOfWeek, while the quiet switch is independent
// of them. Letters after the first are ignored, as /TX shows.
const ScanCase scanCases[] = {
    {{}, sundial::noKind, true},
    {{"/Q"}, sundial::noKind, false},
    {{"/X"}, sundial::noKind, true},
    {{"/"}, sundial::noKind, true},
    {{"/T"}, sundial::quarterHour, true},
    {{"/t"}, sundial::quarterHour, true},
    {{"-t"}, sundial::quarterHour, true},
    {{"/TX"}, sundial::quarterHour, true},
    {{"/D", "/W"}, sundial::dayOfWeek, true},
    {{"/q", "/h"}, sundial::hourOfDay, false},
    {{"-y", "/m"}, sundial::monthOfYear, true},
    {{"/:"}, sundial::minuteOfHour, true},
    {{"/r", "wk:0800"}, sundial::range, true},
    {{"H", "T"}, sundial::noKind, true},  // not switches
};

TEST(ScanArguments, SelectsTheLastKindAndTheQuietSwitch) {
    for (const ScanCase& c : scanCases) {
        // Arguments works on its own copy, so the failure messages still show the case's original
        // spelling.
        Arguments arguments(c.arguments);
        const sundial::Invocation got =
            sundial::scanArguments(arguments.count(), arguments.vector());
        EXPECT_EQ(got.kind, c.kind) << testing::PrintToString(c.arguments);
        EXPECT_EQ(got.display, c.display) << testing::PrintToString(c.arguments);
    }
}

TEST(ScanArguments, UpperCasesLettersInPlace) {
    Arguments arguments({"/r", "wk:0800-1700/ä", "m#w"});
    sundial::scanArguments(arguments.count(), arguments.vector());
    EXPECT_STREQ(arguments.vector()[0], "sundial");
    EXPECT_STREQ(arguments.vector()[1], "/R");
    EXPECT_STREQ(arguments.vector()[2], "WK:0800-1700/ä");
    EXPECT_STREQ(arguments.vector()[3], "M#W");
}

// The weekday is set as given, not derived from the fixed date, 4 October 1992.
toolkit::TimeFields at(int weekday, int hours, int minutes) {
    toolkit::TimeFields now{};
    now.seconds = 30;
    now.minutes = std::int16_t(minutes);
    now.hours = std::int16_t(hours);
    now.dayOfMonth = 4;
    now.month = 9;
    now.yearsSince1900 = 92;
    now.weekday = std::int16_t(weekday);
    return now;
}

struct FieldCase {
    int kind;
    toolkit::TimeFields now;
    std::int16_t result;
};

TEST(FieldResult, GivesEachKindsValue) {
    toolkit::TimeFields in2000 = at(6, 12, 0);
    in2000.yearsSince1900 = 100;
    // Quarters count from 1: 10:44 gives 10 * 4 + 44 / 15 + 1 = 43, and 23:59 gives 96. Weekdays
    // and months move up by one, years do not.
    const FieldCase cases[] = {
        {sundial::quarterHour, at(0, 0, 0), 1},
        {sundial::quarterHour, at(0, 23, 59), 96},
        {sundial::quarterHour, at(0, 10, 44), 43},
        {sundial::quarterHour, at(0, 10, 45), 44},
        {sundial::dayOfMonth, at(0, 9, 5), 4},
        {sundial::dayOfWeek, at(0, 9, 5), 1},
        {sundial::dayOfWeek, at(2, 9, 5), 3},
        {sundial::dayOfWeek, at(6, 9, 5), 7},
        {sundial::monthOfYear, at(0, 9, 5), 10},
        {sundial::year, at(0, 9, 5), 92},
        {sundial::year, in2000, 100},
        {sundial::hourOfDay, at(0, 14, 30), 14},
        {sundial::minuteOfHour, at(0, 14, 30), 30},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(sundial::fieldResult(c.kind, c.now), c.result) << "kind " << c.kind;
}

TEST(ExitCode, LimitsResultsTo255) {
    EXPECT_EQ(sundial::exitCodeFor(0), 0);
    EXPECT_EQ(sundial::exitCodeFor(254), 254);
    EXPECT_EQ(sundial::exitCodeFor(255), 255);
    // Limited, not wrapped: the low byte of 300 would be 44.
    EXPECT_EQ(sundial::exitCodeFor(300), 255);
    EXPECT_EQ(sundial::exitCodeFor(32767), 255);
}

}  // namespace
