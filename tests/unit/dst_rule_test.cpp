#include <gtest/gtest.h>

#include "calendar.h"
#include "rule.h"

namespace {

struct DateCase {
    int year, month, day;
    int expected;
};

// Dates go through the library's own conversions, as dstflag's do, so the
// weekdays are the system's.
const DateCase dateCases[] = {
    // 1992: the first Sunday of April is the 5th, the last of October the 25th.
    {1992, 4, 4, 0},
    {1992, 4, 5, 1},
    {1992, 10, 24, 1},
    {1992, 10, 25, 0},
    {1992, 10, 31, 0},
    // 31 October 2027 is a Sunday.
    {2027, 10, 30, 1},
    {2027, 10, 31, 0},
    // 1 April 2029 is a Sunday: all of April is daylight time.
    {2029, 4, 1, 1},
    {2029, 4, 7, 1},
    {2029, 4, 30, 1},
    {2029, 3, 31, 0},
    // 7 April on a Saturday (2018) and on a Sunday (2024).
    {2018, 4, 1, 1},
    {2018, 4, 7, 1},
    {2024, 4, 6, 0},
    {2024, 4, 7, 1},
    // 1 April 2028 is a Saturday.
    {2028, 4, 1, 0},
    {2028, 4, 2, 1},
    // The open months.
    {1992, 4, 8, 1},
    {1992, 11, 1, 0},
    {1992, 3, 31, 0},
    {1993, 1, 15, 0},
    {1993, 2, 28, 0},
    {1993, 5, 1, 1},
    {1993, 7, 4, 1},
    {1993, 9, 30, 1},
    {1993, 12, 31, 0},
};

TEST(DaylightSavingsRule, FollowsTheDateRule) {
    for (const DateCase& c : dateCases) {
        const toolkit::ClockDate date{
            .year = std::int16_t(c.year), .day = std::int8_t(c.day), .month = std::int8_t(c.month)};
        const toolkit::ClockTime noon{.hours = 12};
        const toolkit::TimeFields now = toolkit::breakDownLocal(
            toolkit::clockToCalendarSeconds(date, noon, toolkit::defaultZone),
            toolkit::defaultZone);
        EXPECT_EQ(dstflag::daylightSavingsInEffect(std::int8_t(now.month + 1),
                                                   std::int8_t(now.dayOfMonth), now.weekday),
                  c.expected)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

}  // namespace
