#include "calendar.h"

#include "characters.h"

namespace toolkit {
namespace {

// Counts of seconds and hours wrap at 32 bits: all sums and products are
// formed in uint32_t and turned back into signed values at the end.
using Wrapping = std::uint32_t;

constexpr Wrapping secondsPerMinute = 60;
constexpr Wrapping secondsPerHour = 3600;
constexpr Wrapping hoursPerDay = 24;
constexpr Wrapping secondsPerDay = 86400;
constexpr Wrapping secondsPerCommonYear = 365 * secondsPerDay;
// Four years, the first of them a leap year (1980, 1984, ...).
constexpr Wrapping secondsPerLeapBlock = 1461 * secondsPerDay;
constexpr Wrapping hoursPerLeapBlock = 1461 * hoursPerDay;
constexpr Wrapping hoursPerLeapYear = 366 * hoursPerDay;
constexpr Wrapping hoursPerCommonYear = 365 * hoursPerDay;

// 1970-01-01 to 1980-01-01.
constexpr Wrapping secondsBefore1980 = 315532800;

constexpr int firstYearOfNewAprilRule = 1987;
// TimeFields counts years from it.
constexpr int yearsBase = 1900;

constexpr int daysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int daysBeforeMonth[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

constexpr int april = 4;
constexpr int october = 10;

bool isSign(char c) { return c == '+' || c == '-'; }

// Every fourth year is a leap year; right from 1901 to 2099.
bool isLeapYear(int year) { return year % 4 == 0; }

bool isWellFormedZone(const char* tz) {
    for (int i = 0; i < 3; ++i)
        if (!isLetter(tz[i])) return false;
    return isDigit(tz[3]) || (isSign(tz[3]) && isDigit(tz[4]));
}

// The whole hours of TZ from its fourth character on, in seconds.
std::int32_t zoneOffsetSeconds(const char* text) {
    bool negative = *text == '-';
    if (isSign(*text)) ++text;
    Wrapping hours = 0;
    for (; isDigit(*text); ++text) hours = hours * 10 + Wrapping(*text - '0');
    if (negative) hours = 0 - hours;
    return std::int32_t(hours * secondsPerHour);
}

void copyName(char (&name)[4], const char* text) {
    for (int i = 0; i < 3; ++i) name[i] = text[i];
    name[3] = '\0';
}

// Month 1 to 12 of a 0-based day of a common year, 0 outside the year.
int monthOfCommonYearDay(int day) {
    for (int month = 1; month <= 12; ++month)
        if (day >= daysBeforeMonth[month - 1] && day < daysBeforeMonth[month]) return month;
    return 0;
}

// The 0-based day of the year of the Sunday on or before the given day.
int sundayOnOrBefore(int dayOfYear, int yearsSince1970) {
    // 1 January 1970 was a Thursday (weekday 4); (n + 1) / 4 counts the
    // leap days of the n years since then.
    int weekday = (365 * yearsSince1970 + (yearsSince1970 + 1) / 4 + dayOfYear + 4) % 7;
    return dayOfYear - weekday;
}

int floorDivide(int value, int divisor) {
    int quotient = value / divisor;
    return (value % divisor < 0) ? quotient - 1 : quotient;
}

// Month and day of a 1-based day of the year; month counted from 1.
void monthAndDay(int dayOfYear1, bool leapYear, int& month, int& day) {
    if (leapYear) {
        if (dayOfYear1 == 60) {
            month = 2;
            day = 29;
            return;
        }
        if (dayOfYear1 > 60) --dayOfYear1;
    }
    int index = 0;
    while (index < 11 && daysInMonth[index] < dayOfYear1) dayOfYear1 -= daysInMonth[index++];
    month = index + 1;
    day = dayOfYear1;
}

}  // namespace

ZoneSettings zoneFromText(const char* tz) {
    if (tz == nullptr) return defaultZone;
    // The checks stop at the first failing character, so a short value is
    // never read past its end.
    if (!isWellFormedZone(tz)) return defaultZone;

    ZoneSettings result{};
    copyName(result.standardName, tz);
    result.offsetSeconds = zoneOffsetSeconds(tz + 3);
    const char* letter = tz + 3;
    while (*letter != '\0' && !isLetter(*letter)) ++letter;
    if (isLetter(letter[0]) && isLetter(letter[1]) && isLetter(letter[2])) {
        copyName(result.daylightName, letter);
        result.daylight = true;
    }
    return result;
}

bool isCalendarDate(const ClockDate& date) {
    if (date.year < firstClockYear || date.year > lastClockYear) return false;
    if (date.month < 1 || date.month > 12) return false;
    const int february = date.month == 2 && isLeapYear(date.year) ? 1 : 0;
    return date.day >= 1 && date.day <= daysInMonth[date.month - 1] + february;
}

bool isDaylightTime(int hour, int dayOfYear, int yearsSince1970) {
    const int year = 1970 + yearsSince1970;
    const bool leap = isLeapYear(year);
    const int commonDay = (leap && dayOfYear >= 59) ? dayOfYear - 1 : dayOfYear;
    const int month = monthOfCommonYearDay(commonDay);
    if (month != april && month != october) return month > april && month < october;

    int target = 0;
    if (month == october)
        target = daysBeforeMonth[10];  // 31 October
    else if (year >= firstYearOfNewAprilRule)
        target = daysBeforeMonth[3] + 7;  // 7 April
    else
        target = daysBeforeMonth[4];  // 30 April
    if (!leap) --target;

    const int changeSunday = sundayOnOrBefore(target, yearsSince1970);
    if (month == april) return dayOfYear > changeSunday || (dayOfYear == changeSunday && hour >= 2);
    return dayOfYear < changeSunday || (dayOfYear == changeSunday && hour <= 1);
}

CalendarSeconds clockToCalendarSeconds(const ClockDate& date, const ClockTime& time,
                                       const ZoneSettings& zone) {
    const int y = date.year - firstClockYear;
    const int yearInBlock = y - 4 * floorDivide(y, 4);
    Wrapping t = secondsBefore1980 + Wrapping(zone.offsetSeconds) +
                 Wrapping(floorDivide(y, 4)) * secondsPerLeapBlock +
                 Wrapping(yearInBlock) * secondsPerCommonYear;
    if (yearInBlock != 0) t += secondsPerDay;  // the leap day of the block's first year

    // Months outside 1 to 12 count as the nearest end of the year rather
    // than reading outside the table.
    const int monthIndex = date.month < 1 ? 0 : (date.month > 13 ? 12 : date.month - 1);
    int dayOfYear = daysBeforeMonth[monthIndex] + date.day - 1;
    if (date.month > 2 && isLeapYear(date.year)) ++dayOfYear;

    Wrapping hours = Wrapping(dayOfYear) * hoursPerDay + time.hours;
    if (zone.daylight && isDaylightTime(time.hours, dayOfYear, date.year - 1970)) --hours;
    return CalendarSeconds(t + hours * secondsPerHour + time.minutes * secondsPerMinute +
                           time.seconds);
}

TimeFields breakDownLocal(CalendarSeconds t, const ZoneSettings& zone) {
    // Seconds since 1970-01-01 00:00:00 local standard time, read as
    // unsigned so that the instants up to 2099 break down as well.
    Wrapping x = Wrapping(t) - Wrapping(zone.offsetSeconds);
    TimeFields fields{};
    fields.seconds = std::int16_t(x % secondsPerMinute);
    x /= secondsPerMinute;
    fields.minutes = std::int16_t(x % 60);
    x /= 60;

    // Blocks of four years begin in 1970, 1974, ...; their leap year is
    // the third.
    const Wrapping blocks = x / hoursPerLeapBlock;
    int yearsSince1900 = 70 + 4 * int(blocks);
    Wrapping days = 1461 * blocks;
    x %= hoursPerLeapBlock;
    for (;;) {
        const Wrapping yearHours =
            isLeapYear(yearsSince1900) ? hoursPerLeapYear : hoursPerCommonYear;
        if (x < yearHours) break;
        days += yearHours / hoursPerDay;
        ++yearsSince1900;
        x -= yearHours;
    }
    if (zone.daylight &&
        isDaylightTime(int(x % hoursPerDay), int(x / hoursPerDay), yearsSince1900 - 70)) {
        ++x;
        fields.isDaylight = 1;
    }
    fields.hours = std::int16_t(x % hoursPerDay);
    fields.dayOfYear = std::int16_t(x / hoursPerDay);
    fields.weekday = std::int16_t((days + x / hoursPerDay + 4) % 7);
    fields.yearsSince1900 = std::int16_t(yearsSince1900);

    int month = 0;
    int day = 0;
    monthAndDay(fields.dayOfYear + 1, isLeapYear(yearsSince1900), month, day);
    fields.month = std::int16_t(month - 1);
    fields.dayOfMonth = std::int16_t(day);
    return fields;
}

// The same breakdown, as a reading of the clock.
void calendarSecondsToClock(CalendarSeconds t, const ZoneSettings& zone, ClockDate& date,
                            ClockTime& time) {
    const TimeFields fields = breakDownLocal(t, zone);
    date = {.year = std::int16_t(yearsBase + fields.yearsSince1900),
            .day = std::int8_t(fields.dayOfMonth),
            .month = std::int8_t(fields.month + 1)};
    time = {.minutes = std::uint8_t(fields.minutes),
            .hours = std::uint8_t(fields.hours),
            .hundredths = 0,
            .seconds = std::uint8_t(fields.seconds)};
}

}  // namespace toolkit
