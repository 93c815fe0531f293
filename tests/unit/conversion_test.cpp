#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "calendar.h"
#include "environment.h"

namespace {

using toolkit::CalendarSeconds;
using toolkit::ClockDate;
using toolkit::ClockTime;
using toolkit::TimeFields;

// The tools' zone of the test, handed to each conversion.
toolkit::ZoneSettings zone = toolkit::defaultZone;

// Sets TZ for the C library, and the same zone for the tools' conversions;
// nullptr unsets it.
void useZone(const char* tz) {
    tests::setZoneVariable(tz);
    tzset();
    zone = toolkit::zoneFromText(tz);
}

// Runs each test under a TZ of its own and puts the process back as it was.
class WithZone : public testing::Test {
protected:
    void TearDown() override { useZone(nullptr); }
};

ClockDate date(int year, int month, int day) {
    return ClockDate{
        .year = std::int16_t(year), .day = std::int8_t(day), .month = std::int8_t(month)};
}
ClockTime time(int hours, int minutes, int seconds, int hundredths = 0) {
    return ClockTime{.minutes = std::uint8_t(minutes),
                     .hours = std::uint8_t(hours),
                     .hundredths = std::uint8_t(hundredths),
                     .seconds = std::uint8_t(seconds)};
}

struct ReadingCase {
    int year, month, day, hours, minutes, seconds;
    CalendarSeconds seconds1970;
};

// Default zone. Readings of 02:00 to 02:59 on the April change Sunday give
// the instant of the reading an hour earlier; none gives an instant of
// 01:00 to 01:59 standard time on the October one.
const ReadingCase readingCases[] = {
    {1980, 1, 1, 0, 0, 0, 315550800},     {1992, 4, 5, 1, 30, 0, 702455400},
    {1992, 4, 5, 2, 30, 0, 702455400},    {1992, 4, 5, 3, 30, 0, 702459000},
    {1992, 10, 25, 1, 30, 0, 719991000},  {1992, 10, 25, 2, 30, 0, 719998200},
    {2038, 1, 18, 22, 14, 7, 2147483647},
};

TEST_F(WithZone, ClockReadingsGiveTheirCalendarSeconds) {
    useZone(nullptr);
    for (const ReadingCase& c : readingCases) {
        const CalendarSeconds got = toolkit::clockToCalendarSeconds(
            date(c.year, c.month, c.day), time(c.hours, c.minutes, c.seconds), zone);
        EXPECT_EQ(got, c.seconds1970)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hours << ":" << c.minutes;
    }
    // Hundredths never count.
    EXPECT_EQ(toolkit::clockToCalendarSeconds(date(1992, 4, 5), time(1, 30, 0, 99), zone),
              702455400);
}

struct BreakDownCase {
    CalendarSeconds t;
    int year, month, day, hours, minutes, seconds;
    int isDaylight, weekday, dayOfYear;
};

const BreakDownCase breakDownCases[] = {
    // Daylight time begins at 02:00 standard time on 5 April 1992.
    {702457199, 1992, 4, 5, 1, 59, 59, 0, 0, 95},
    {702457200, 1992, 4, 5, 3, 0, 0, 1, 0, 95},
    // It ends at 02:00 standard time on 25 October: 02:00 to 02:59 twice.
    {719992799, 1992, 10, 25, 1, 59, 59, 1, 0, 298},
    {719992800, 1992, 10, 25, 2, 0, 0, 1, 0, 298},
    {719996399, 1992, 10, 25, 2, 59, 59, 1, 0, 298},
    {719996400, 1992, 10, 25, 2, 0, 0, 0, 0, 298},
    // Weekdays: 1980-01-01 was a Tuesday, 1992-10-04 a Sunday.
    {315550800, 1980, 1, 1, 0, 0, 0, 0, 2, 0},
    {718171200, 1992, 10, 4, 0, 0, 0, 1, 0, 277},
    // Leap days and the day after them.
    {699339600, 1992, 2, 29, 0, 0, 0, 0, 6, 59},
    {699426000, 1992, 3, 1, 0, 0, 0, 0, 0, 60},
    {951800400, 2000, 2, 29, 0, 0, 0, 0, 2, 59},
    {951886800, 2000, 3, 1, 0, 0, 0, 0, 3, 60},
    // The year boundary after a leap year.
    {725860800, 1992, 12, 31, 23, 0, 0, 0, 4, 365},
    {725864400, 1993, 1, 1, 0, 0, 0, 0, 5, 0},
    // The last second of the signed count, and beyond it read unsigned.
    {2147483647, 2038, 1, 18, 22, 14, 7, 0, 1, 17},
    {CalendarSeconds(-2147483647 - 1), 2038, 1, 18, 22, 14, 8, 0, 1, 17},
    {CalendarSeconds(4102376400U), 2099, 12, 31, 0, 0, 0, 0, 4, 364},
};

TEST_F(WithZone, CalendarSecondsBreakDownToLocalTime) {
    useZone(nullptr);
    for (const BreakDownCase& c : breakDownCases) {
        const TimeFields f = toolkit::breakDownLocal(c.t, zone);
        SCOPED_TRACE(c.t);
        EXPECT_EQ(f.yearsSince1900 + 1900, c.year);
        EXPECT_EQ(f.month + 1, c.month);
        EXPECT_EQ(f.dayOfMonth, c.day);
        EXPECT_EQ(f.hours, c.hours);
        EXPECT_EQ(f.minutes, c.minutes);
        EXPECT_EQ(f.seconds, c.seconds);
        EXPECT_EQ(f.isDaylight, c.isDaylight);
        EXPECT_EQ(f.weekday, c.weekday);
        EXPECT_EQ(f.dayOfYear, c.dayOfYear);
    }
}

TEST_F(WithZone, CalendarSecondsGiveClockReadings) {
    useZone(nullptr);
    ClockDate d{};
    ClockTime t{.minutes = 1, .hours = 1, .hundredths = 55, .seconds = 1};
    toolkit::calendarSecondsToClock(347175000, zone, d, t);  // after the leap year 1980
    EXPECT_EQ(d.year, 1981);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(t.hours, 0);
    EXPECT_EQ(t.minutes, 30);
    EXPECT_EQ(t.seconds, 0);
    EXPECT_EQ(t.hundredths, 0);

    toolkit::calendarSecondsToClock(CalendarSeconds(4102376400U), zone, d, t);
    EXPECT_EQ(d.year, 2099);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.day, 31);
}

TEST_F(WithZone, WithoutDaylightEveryHourIsStandardTime) {
    useZone("GMT0");
    const TimeFields summer = toolkit::breakDownLocal(710000000, zone);  // 1992-07-01
    EXPECT_EQ(summer.isDaylight, 0);
    EXPECT_EQ(summer.hours, 14);
    EXPECT_EQ(toolkit::clockToCalendarSeconds(date(1992, 7, 1), time(14, 13, 20), zone), 710000000);
}

TEST_F(WithZone, ReadingsOutsideTheCalendarStayInsideTheTables) {
    useZone(nullptr);
    // A month beyond December counts as the end of the year, one before
    // January as its start; neither may read outside the tables.
    EXPECT_EQ(toolkit::clockToCalendarSeconds(date(1981, 14, 1), time(0, 0, 0), zone),
              toolkit::clockToCalendarSeconds(date(1981, 13, 1), time(0, 0, 0), zone));
    EXPECT_EQ(toolkit::clockToCalendarSeconds(date(1981, -5, 1), time(0, 0, 0), zone),
              toolkit::clockToCalendarSeconds(date(1981, 1, 1), time(0, 0, 0), zone));
    // Month 0, the first outside: under the sanitizer a read before the
    // table would end the run.
    EXPECT_EQ(toolkit::clockToCalendarSeconds(date(1981, 0, 1), time(0, 0, 0), zone),
              toolkit::clockToCalendarSeconds(date(1981, 1, 1), time(0, 0, 0), zone));
    ClockDate d{};
    ClockTime t{};
    for (std::int64_t x = -2147483648LL; x <= 2147483647LL; x += 7919 * 3600 + 17) {
        toolkit::calendarSecondsToClock(CalendarSeconds(x), zone, d, t);
        ASSERT_GE(d.month, 1);
        ASSERT_LE(d.month, 12);
        ASSERT_GE(d.day, 1);
        ASSERT_LE(d.day, 31);
        const TimeFields f = toolkit::breakDownLocal(CalendarSeconds(x), zone);
        ASSERT_GE(f.month, 0);
        ASSERT_LE(f.month, 11);
    }
}

#ifndef _WIN32
// The reading from 02:00 to 02:59 on the April change Sunday comes back an
// hour earlier as standard time.
bool isAprilGap(const ClockDate& d, const ClockTime& t, const TimeFields& after) {
    return d.month == 4 && t.hours == 2 && after.hours == 1 && after.isDaylight == 0 &&
           after.weekday == 0;
}

// Every reading of the day of t but those in the April gap comes back
// unchanged through calendar seconds; returns the count of those that do not.
int readingsOfTheDayComeBack(CalendarSeconds t) {
    ClockDate day{};
    ClockTime midnight{};
    toolkit::calendarSecondsToClock(t, zone, day, midnight);
    int failures = 0;
    for (int hour = 0; hour < 24; ++hour) {
        const ClockTime reading = time(hour, 30, 15, 42);
        const CalendarSeconds instant = toolkit::clockToCalendarSeconds(day, reading, zone);
        const TimeFields fields = toolkit::breakDownLocal(instant, zone);
        ClockDate d{};
        ClockTime c{};
        toolkit::calendarSecondsToClock(instant, zone, d, c);
        const bool same = fields.hours == hour && fields.minutes == 30 && fields.seconds == 15 &&
                          fields.dayOfMonth == day.day && fields.month + 1 == day.month &&
                          d.year == day.year && d.month == day.month && d.day == day.day &&
                          c.hours == hour && c.minutes == 30 && c.seconds == 15 &&
                          c.hundredths == 0;
        if (!same && !isAprilGap(day, reading, fields)) {
            ++failures;
            ADD_FAILURE() << "the reading " << day.year << "-" << int(day.month) << "-"
                          << int(day.day) << " " << hour << ":30:15 did not come back";
        }
    }
    return failures;
}

// Walks every hour from 1980 to 2099: the instants agree with the C
// library's own conversion under the equivalent POSIX zone, and the
// readings of every day come back.
void walkHours(int firstYear, int lastYear, const char* posixZone) {
    useZone(posixZone);
    tm first{};
    first.tm_year = firstYear - 1900;
    first.tm_mday = 1;
    first.tm_isdst = 0;
    tm last = first;
    last.tm_year = lastYear + 1 - 1900;
    const time_t from = mktime(&first);
    const time_t to = mktime(&last);
    // A C library whose time_t cannot hold the years (32 bits past 2038)
    // leaves nothing to compare: that fails rather than passes.
    ASSERT_NE(from, time_t(-1)) << "mktime cannot give " << firstYear;
    ASSERT_NE(to, time_t(-1)) << "mktime cannot give " << lastYear + 1;
    long long days = 0;
    for (int year = firstYear; year <= lastYear; ++year) days += year % 4 == 0 ? 366 : 365;
    ASSERT_EQ(static_cast<long long>(to - from), days * 86400);
    int failures = 0;
    long long compared = 0;
    for (time_t instant = from; instant < to && failures < 5; instant += 3600) {
        tm expected{};
        ASSERT_NE(localtime_r(&instant, &expected), nullptr) << instant;
        ++compared;
        const auto t = CalendarSeconds(std::uint32_t(std::uint64_t(instant)));
        const TimeFields f = toolkit::breakDownLocal(t, zone);
        const bool agrees = f.yearsSince1900 == expected.tm_year && f.month == expected.tm_mon &&
                            f.dayOfMonth == expected.tm_mday && f.hours == expected.tm_hour &&
                            f.minutes == expected.tm_min && f.weekday == expected.tm_wday &&
                            f.dayOfYear == expected.tm_yday && f.isDaylight == expected.tm_isdst;
        if (!agrees) {
            ++failures;
            ADD_FAILURE() << "breakDownLocal(" << t << ") differs from the C library at "
                          << instant;
        }

        if (f.hours == 0) failures += readingsOfTheDayComeBack(t);
    }
    if (failures == 0) {
        EXPECT_EQ(compared, days * 24);
    }
}

TEST_F(WithZone, EveryHourFrom1980To2099AgreesWithTheCLibrary) {
    walkHours(1980, 1986, "EST5EDT,M4.5.0/2,M10.5.0/3");
    walkHours(1987, 2099, "EST5EDT,M4.1.0/2,M10.5.0/3");
}
#endif  // the C library's POSIX zone rules are glibc's

}  // namespace
