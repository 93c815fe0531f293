/*
 * Runs clockshift::shiftReading over a table of clock readings and checks both the outcome it
 * returns and the reading it leaves behind. Each case makes a zone from its TZ text, packs the
 * starting reading into a ClockDate and a ClockTime, has them shifted in place and unpacks them
 * for the comparison. The cases gather at the edges of the years 1980 to 2099, where a refused
 * shift must leave the reading as it was.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "shift.h"

namespace {

using clockshift::Shift;
using toolkit::ClockDate;
using toolkit::ClockTime;

struct Reading {
    int year, month, day, hours, minutes, seconds;
};

struct ShiftCase {
    const char* tz;  // nullptr: TZ unset, the default zone
    Reading from;
    // Narrowed to 16 bits for the call, so it must lie between -32768 and 32767; the table uses
    // both ends.
    int hours;
    Shift outcome;
    Reading to;  // the reading afterwards; unchanged unless shifted
};

// In the first case the clock skips from 02:00 to 03:00 as daylight time begins, so an hour after
// 01:30 reads 03:30. The 32767 hours are about 1365 days, enough to carry 1 January 2097 into
// 2100.
const ShiftCase shiftCases[] = {
    {nullptr, {1992, 4, 5, 1, 30, 0}, 1, Shift::done, {1992, 4, 5, 3, 30, 0}},
    {nullptr, {1992, 12, 31, 23, 30, 0}, 1, Shift::done, {1993, 1, 1, 0, 30, 0}},
    // After 2038 the calendar seconds have wrapped; the shift still holds.
    {nullptr, {2060, 6, 1, 12, 0, 0}, 24, Shift::done, {2060, 6, 2, 12, 0, 0}},
    // The first and the last second of the years are inside.
    {"GMT0", {1980, 1, 1, 1, 0, 0}, -1, Shift::done, {1980, 1, 1, 0, 0, 0}},
    {"GMT0", {2099, 12, 31, 22, 59, 59}, 1, Shift::done, {2099, 12, 31, 23, 59, 59}},
    {"GMT0", {1980, 1, 1, 0, 59, 59}, -1, Shift::adjustedOutOfRange, {1980, 1, 1, 0, 59, 59}},
    {"GMT0", {2099, 12, 31, 23, 0, 0}, 1, Shift::adjustedOutOfRange, {2099, 12, 31, 23, 0, 0}},
    {nullptr, {1980, 1, 1, 0, 30, 0}, -1, Shift::adjustedOutOfRange, {1980, 1, 1, 0, 30, 0}},
    {nullptr, {2099, 12, 31, 23, 30, 0}, 1, Shift::adjustedOutOfRange, {2099, 12, 31, 23, 30, 0}},
    {nullptr, {2097, 1, 1, 0, 0, 0}, 32767, Shift::adjustedOutOfRange, {2097, 1, 1, 0, 0, 0}},
    {nullptr, {1983, 1, 1, 0, 0, 0}, -32768, Shift::adjustedOutOfRange, {1983, 1, 1, 0, 0, 0}},
    // A clock outside the years is never shifted, not even by 0.
    {nullptr, {1970, 1, 1, 0, 0, 0}, 1, Shift::readingOutOfRange, {1970, 1, 1, 0, 0, 0}},
    {nullptr, {1979, 12, 31, 23, 30, 0}, 1, Shift::readingOutOfRange, {1979, 12, 31, 23, 30, 0}},
    {nullptr, {2100, 2, 28, 23, 30, 0}, 1, Shift::readingOutOfRange, {2100, 2, 28, 23, 30, 0}},
    {nullptr, {2200, 1, 1, 0, 0, 0}, 0, Shift::readingOutOfRange, {2200, 1, 1, 0, 0, 0}},
};

TEST(ShiftReading, StaysWithinTheClockYears) {
    for (const ShiftCase& c : shiftCases) {
        const toolkit::ZoneSettings zone = toolkit::zoneFromText(c.tz);
        // Designated initializers must follow the order of declaration, hence day before month
        // here and minutes before hours below. The casts are needed because braces reject
        // narrowing from int.
        ClockDate date{.year = std::int16_t(c.from.year),
                       .day = std::int8_t(c.from.day),
                       .month = std::int8_t(c.from.month)};
        ClockTime time{.minutes = std::uint8_t(c.from.minutes),
                       .hours = std::uint8_t(c.from.hours),
                       .seconds = std::uint8_t(c.from.seconds)};
        // Only the local date and time change, so c.from still holds the starting reading for the
        // failure messages.
        const Shift got = clockshift::shiftReading(date, time, std::int16_t(c.hours), zone);
        const Reading after{.year = date.year,
                            .month = date.month,
                            .day = date.day,
                            .hours = time.hours,
                            .minutes = time.minutes,
                            .seconds = time.seconds};
        EXPECT_EQ(got, c.outcome) << c.from.year << "-" << c.from.month << "-" << c.from.day
                                  << " by " << c.hours;
        // std::tie compares all six fields in one check, and it binds only to named objects, which
        // is why the result is first stored in a variable.
        EXPECT_EQ(
            std::tie(after.year, after.month, after.day, after.hours, after.minutes, after.seconds),
            std::tie(c.to.year, c.to.month, c.to.day, c.to.hours, c.to.minutes, c.to.seconds))
            << c.from.year << "-" << c.from.month << "-" << c.from.day << " by " << c.hours;
    }
}

}  // namespace
