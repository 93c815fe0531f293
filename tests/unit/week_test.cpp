#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "week.h"

namespace {

struct TimeCase {
    std::int16_t value;
    bool isStart;
    int effective;  // -1: never
};

// A number that is no time of day, as the window's comparison reads it.
const TimeCase timeCases[] = {
    {875, true, 900},    {875, false, 859},   {2360, true, -1},   {2375, false, 2359},
    {2500, true, -1},    {2500, false, 2359}, {-5, true, 0},      {-5, false, -1},
    {1775, false, 1759}, {1775, true, 1800},  {2359, true, 2359}, {0, false, 0},
};

TEST(EffectiveTime, IsTheMinuteTheComparisonLetsInFirstOrLast) {
    for (const TimeCase& c : timeCases)
        EXPECT_EQ(sunweek::effectiveTime(c.value, c.isStart), c.effective)
            << c.value << (c.isStart ? " as a start" : " as an end");
}

std::vector<sunweek::Finding> findingsOf(const char* range) {
    std::vector<sunweek::Finding> found;
    sunweek::inspectRange(
        range, 1,
        [](const sunweek::Note& note, void* into) {
            static_cast<std::vector<sunweek::Finding>*>(into)->push_back(note.finding);
        },
        &found);
    return found;
}

struct FindingCase {
    const char* range;
    std::vector<sunweek::Finding> findings;
};

TEST(InspectRange, FindsWhatAReaderWouldMiss) {
    using F = sunweek::Finding;
    const FindingCase cases[] = {
        {"WK:0800-1700/3", {}},
        {"MON#TUE#WED#THU#FRI#SAT#SUN#ALL#MONDAY", {}},
        {"WEEKEND", {F::otherKeyword}},
        {"MOX#Q", {F::otherKeyword, F::unknownDay}},
        {"A:0875-2575", {F::noClockTime, F::noClockTime}},
        {"A:99999", {F::wraps}},
        {"A/0", {F::levelRaised}},
        {"A/300", {F::levelLowered}},
        // Its low 16 bits are below 1.
        {"A/99999", {F::wraps, F::levelRaised}},
        {"A:0800X-0900Y/2Z", {F::ignoredText, F::ignoredText, F::ignoredText}},
    };
    for (const FindingCase& c : cases) EXPECT_EQ(findingsOf(c.range), c.findings) << c.range;
}

}  // namespace
