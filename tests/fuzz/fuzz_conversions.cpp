// The conversions over arbitrary 32-bit counts and arbitrary readings of
// the clock's range, with the round trips the conversions promise.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "calendar.h"

namespace {

// Runs the calendar conversions in both directions on one input and traps when a field leaves its
// range or the directions disagree. The entry point sets the shared zone first, because both
// checks read it. It then spends the bytes in a fixed order: a count for checkInstant, seven bytes
// for checkReading, and a raw date and time whose converted result is dropped.
constexpr const char* zones[] = {"EST5EDT", "GMT0", "CET-1CEST", "PST8PDT", "XYZ-13ABC"};
// The zone of the run, chosen by the input's first byte.
toolkit::ZoneSettings zone;
constexpr int daysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Copies bytes because data need not be aligned for T, and moves the caller's pointer on. It
// checks no length, so the size test at the entry must cover every call.
template <typename T>
T take(const std::uint8_t*& data) {
    T value{};
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    return value;
}

void checkInstant(toolkit::CalendarSeconds t) {
    const toolkit::TimeFields f = toolkit::breakDownLocal(t, zone);
    if (f.seconds < 0 || f.seconds > 59 || f.minutes < 0 || f.minutes > 59 || f.hours < 0 ||
        f.hours > 23 || f.month < 0 || f.month > 11 || f.dayOfMonth < 1 || f.dayOfMonth > 31 ||
        f.weekday < 0 || f.weekday > 6 || f.dayOfYear < 0 || f.dayOfYear > 365)
        __builtin_trap();
    toolkit::ClockDate d{};
    toolkit::ClockTime c{};
    toolkit::calendarSecondsToClock(t, zone, d, c);
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || c.hours > 23 || c.minutes > 59 ||
        c.seconds > 59 || c.hundredths != 0)
        __builtin_trap();
    // From 1980 on both give the same local time.
    const std::uint32_t sinceStandard1970 = std::uint32_t(t) - std::uint32_t(zone.offsetSeconds);
    // 315532800 is 3652 days of 86400 seconds, from 1970 to 1980. The unsigned count keeps
    // instants past 2147483647 large instead of negative, so they are compared too.
    if (sinceStandard1970 >= 315532800U &&
        (f.yearsSince1900 + 1900 != d.year || f.month + 1 != d.month || f.dayOfMonth != d.day ||
         f.hours != c.hours || f.minutes != c.minutes || f.seconds != c.seconds))
        __builtin_trap();
}

void checkReading(const std::uint8_t* data) {
    toolkit::ClockDate d{};
    toolkit::ClockTime c{};
    d.year = std::int16_t(1980 + take<std::uint8_t>(data) % 120);
    d.month = std::int8_t(1 + take<std::uint8_t>(data) % 12);
    // Years run from 1980 to 2099, where every fourth year is a leap year, 2000 included, so no
    // century rule is needed.
    const int monthDays = daysInMonth[d.month - 1] + (d.month == 2 && d.year % 4 == 0 ? 1 : 0);
    d.day = std::int8_t(1 + take<std::uint8_t>(data) % monthDays);
    c.hours = std::uint8_t(take<std::uint8_t>(data) % 24);
    c.minutes = std::uint8_t(take<std::uint8_t>(data) % 60);
    c.seconds = std::uint8_t(take<std::uint8_t>(data) % 60);
    c.hundredths = std::uint8_t(take<std::uint8_t>(data) % 100);

    const toolkit::CalendarSeconds t = toolkit::clockToCalendarSeconds(d, c, zone);
    toolkit::ClockDate d2{};
    toolkit::ClockTime c2{};
    toolkit::calendarSecondsToClock(t, zone, d2, c2);
    const toolkit::TimeFields f = toolkit::breakDownLocal(t, zone);
    // Hundredths of up to 99 go in but calendar seconds cannot hold them, so zero must come back.
    const bool same = d2.year == d.year && d2.month == d.month && d2.day == d.day &&
                      c2.hours == c.hours && c2.minutes == c.minutes && c2.seconds == c.seconds &&
                      c2.hundredths == 0 && f.hours == c.hours && f.dayOfMonth == d.day;
    // The one exception: 02:00 to 02:59 on the April change Sunday comes
    // back an hour earlier as standard time.
    const bool aprilGap = zone.daylight && d.month == 4 && c.hours == 2 && c2.hours == 1 &&
                          f.isDaylight == 0 && f.weekday == 0;
    if (!same && !aprilGap) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t readingBytes = 7;
    if (size < 1 + sizeof(toolkit::CalendarSeconds) + readingBytes + sizeof(toolkit::ClockDate) +
                   sizeof(toolkit::ClockTime))
        return 0;
    // A byte of 7 gives 7 % 5 = 2, the zone CET-1CEST.
    zone = toolkit::zoneFromText(zones[data[0] % (sizeof zones / sizeof zones[0])]);
    ++data;
    checkInstant(take<toolkit::CalendarSeconds>(data));
    checkReading(data);
    // checkReading moved only its own copy of the pointer, so the seven bytes are skipped here.
    data += readingBytes;
    // Readings outside the calendar must not crash or overflow either.
    const auto date = take<toolkit::ClockDate>(data);
    const auto time = take<toolkit::ClockTime>(data);
    (void)toolkit::clockToCalendarSeconds(date, time, zone);
    return 0;
}
