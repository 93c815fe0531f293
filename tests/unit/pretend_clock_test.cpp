/*
 * Checks how a date and time given as text stand in for the clock. One table feeds texts straight
 * to toolkit::pretendReading, while the other tests put a text into SUNDIAL_NOW and read it
 * through toolkit::readLocalTime or toolkit::readClock. Those tests reset the variable directly
 * after the call and before any assertion, so a failure does not leave a pretend time set for the
 * tests that follow.
 */
#include <gtest/gtest.h>

#include <string>

#include "clock.h"
#include "environment.h"

namespace {

using toolkit::ClockDate;
using toolkit::ClockTime;

// One text and what reading it must give. Where reason is set, the six numbers are not compared,
// so those rows hold zeros.
struct PretendCase {
    const char* text;
    const char* reason;  // nullptr: read
    int year, month, day, hours, minutes, seconds;
};

// These texts are compared in full with the reading's reason, so rewording a message means
// changing it here too.
constexpr const char* form = "not of the form YYYY-MM-DD HH:MM[:SS]";
constexpr const char* noDate = "no such date";
constexpr const char* noTime = "no such time of day";
constexpr const char* years = "its year is outside 1980 to 2099, the tools' calendar";

// The years are tried on both sides of each limit: 1980 and 2099 are read, 1979 and 2100 refused.
// The refused ones are otherwise valid dates, so that only the year can be the reason.
const PretendCase pretendCases[] = {
    {"2027-03-14 02:30", nullptr, 2027, 3, 14, 2, 30, 0},
    {"2027-03-14 02:30:45", nullptr, 2027, 3, 14, 2, 30, 45},
    {"1980-01-01 00:00:00", nullptr, 1980, 1, 1, 0, 0, 0},
    {"2099-12-31 23:59:59", nullptr, 2099, 12, 31, 23, 59, 59},
    // Every fourth year is a leap year in the tools' calendar, 2000 too.
    {"2000-02-29 12:00", nullptr, 2000, 2, 29, 12, 0, 0},
    {"2028-02-29 12:00", nullptr, 2028, 2, 29, 12, 0, 0},
    {"2027-02-29 12:00", noDate, 0, 0, 0, 0, 0, 0},
    {"2027-04-31 12:00", noDate, 0, 0, 0, 0, 0, 0},
    {"2027-13-01 12:00", noDate, 0, 0, 0, 0, 0, 0},
    {"2027-00-10 12:00", noDate, 0, 0, 0, 0, 0, 0},
    {"2027-01-00 12:00", noDate, 0, 0, 0, 0, 0, 0},
    {"2027-01-32 12:00", noDate, 0, 0, 0, 0, 0, 0},
    {"2027-01-10 24:00", noTime, 0, 0, 0, 0, 0, 0},
    {"2027-01-10 12:60", noTime, 0, 0, 0, 0, 0, 0},
    {"2027-01-10 12:00:60", noTime, 0, 0, 0, 0, 0, 0},
    {"1979-12-31 23:59", years, 0, 0, 0, 0, 0, 0},
    {"2100-01-01 00:00", years, 0, 0, 0, 0, 0, 0},
    // The form is exact: a reader must not guess at what was meant.
    {"2027-3-14 02:30", form, 0, 0, 0, 0, 0, 0},
    {"2027-03-14T02:30", form, 0, 0, 0, 0, 0, 0},
    {"2027-03-14  02:30", form, 0, 0, 0, 0, 0, 0},
    {"2027-03-14 02:30:", form, 0, 0, 0, 0, 0, 0},
    {"2027-03-14 02:30 ", form, 0, 0, 0, 0, 0, 0},
    {"2027-03-14 02:30:45:00", form, 0, 0, 0, 0, 0, 0},
    {"2027-03-14 2:30", form, 0, 0, 0, 0, 0, 0},
    {"2027-03-14", form, 0, 0, 0, 0, 0, 0},
    {"03/14/2027 02:30", form, 0, 0, 0, 0, 0, 0},
    {"2027-03-14 02:3x", form, 0, 0, 0, 0, 0, 0},
    {"now", form, 0, 0, 0, 0, 0, 0},
};

TEST(PretendClock, ReadsTheFormAndTheCalendarAlone) {
    for (const PretendCase& c : pretendCases) {
        SCOPED_TRACE(c.text);
        // Every field starts at 1, so that a failed reading that writes zeros shows up as well as
        // a successful one that leaves a field alone.
        ClockDate date{.year = 1, .day = 1, .month = 1};
        ClockTime time{.minutes = 1, .hours = 1, .hundredths = 1, .seconds = 1};
        const toolkit::ClockReading reading = toolkit::pretendReading(c.text, date, time);
        EXPECT_EQ(reading.pretend, c.text);
        if (c.reason != nullptr) {
            EXPECT_FALSE(reading.read);
            EXPECT_EQ(std::string(reading.reason), c.reason);
            // A reading that failed leaves the one before it.
            EXPECT_EQ(date.year, 1);
            EXPECT_EQ(time.hundredths, 1);
            // The numbers below are for texts that were read; a refused row's year of 0 would not
            // match the 1 still in date.
            continue;
        }
        EXPECT_TRUE(reading.read);
        EXPECT_EQ(reading.reason, nullptr);
        EXPECT_EQ(date.year, c.year);
        EXPECT_EQ(date.month, c.month);
        EXPECT_EQ(date.day, c.day);
        EXPECT_EQ(time.hours, c.hours);
        EXPECT_EQ(time.minutes, c.minutes);
        EXPECT_EQ(time.seconds, c.seconds);
        // The form has no hundredths, so a successful reading must replace the 1 with 0.
        EXPECT_EQ(time.hundredths, 0);
    }
}

// The tools' April change: 02:30 comes back as 01:30, as the wall clock's
// reading of it does.
TEST(PretendClock, TakesTheRoundTripOfTheWallClock) {
    tests::setVariable("SUNDIAL_NOW", "2027-04-04 02:30");
    const toolkit::LocalTime local = toolkit::readLocalTime(toolkit::defaultZone);
    tests::setVariable("SUNDIAL_NOW", nullptr);
    ASSERT_TRUE(local.reading.read);
    // A pretend that is not null shows that the time came from SUNDIAL_NOW and not from the wall
    // clock.
    EXPECT_NE(local.reading.pretend, nullptr);
    EXPECT_EQ(local.fields.hours, 1);
    EXPECT_EQ(local.fields.minutes, 30);
    // 4 April 2027 is a Sunday, day 0, and the first of its month, which makes it the day of the
    // change.
    EXPECT_EQ(local.fields.weekday, 0);
}

// The clock's reading with the pretend clock set to the value.
toolkit::ClockReading readClockWith(const char* value, toolkit::ClockDate& date) {
    tests::setVariable("SUNDIAL_NOW", value);
    // The time is dropped; callers get only the date and the reading.
    toolkit::ClockTime time{};
    const toolkit::ClockReading reading = toolkit::readClock(date, time);
    tests::setVariable("SUNDIAL_NOW", nullptr);
    return reading;
}

// 30 February has the right form but is no date. The year must stay 0, since falling back to the
// wall clock would have filled in the current one.
TEST(PretendClock, OneThatCannotBeReadIsNeverPassedOverForTheWallClock) {
    toolkit::ClockDate date{};
    const toolkit::ClockReading reading = readClockWith("2027-02-30 12:00", date);
    EXPECT_FALSE(reading.read);
    EXPECT_EQ(std::string(reading.reason), noDate);
    EXPECT_EQ(date.year, 0);
}

TEST(PretendClock, AnEmptyOneIsNone) {
    toolkit::ClockDate date{};
    EXPECT_EQ(readClockWith("", date).pretend, nullptr);
}

}  // namespace
