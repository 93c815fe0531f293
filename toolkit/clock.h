// Local clock, time zone and the conversions between clock readings,
// calendar seconds and broken-down local time.
#pragma once

#include <cstdint>

namespace toolkit {

// Seconds since 1970-01-01 00:00:00 GMT; wraps around like the 32-bit
// count it is.
using CalendarSeconds = std::int32_t;

struct ZoneSettings {
    std::int32_t offsetSeconds;  // west of GMT: local standard = GMT - offset
    bool daylight;               // the daylight-time rule applies
    char standardName[4];
    char daylightName[4];  // empty when TZ names no daylight zone
};

// One reading of the system clock in local wall-clock time.
struct ClockDate {
    std::int16_t year;  // full year, 1980 to 2099
    std::int8_t day;    // 1 to 31
    std::int8_t month;  // 1 to 12
};

struct ClockTime {
    std::uint8_t minutes;
    std::uint8_t hours;
    std::uint8_t hundredths;
    std::uint8_t seconds;
};

// Broken-down local time.
struct TimeFields {
    std::int16_t seconds;
    std::int16_t minutes;
    std::int16_t hours;
    std::int16_t dayOfMonth;      // 1 to 31
    std::int16_t month;           // 0 = January
    std::int16_t yearsSince1900;  // 92 for 1992, 100 for 2000
    std::int16_t weekday;         // 0 = Sunday
    std::int16_t dayOfYear;       // 0 = 1 January
    std::int16_t isDaylight;      // 1 when the daylight hour was applied
};

// Whether the system took a new clock setting, and why not when it did not.
struct SetClockOutcome {
    bool taken;
    bool lacksRights;    // the process may not set the clock
    bool unsettled;      // taken, but a second setting the system needs failed
    const char* reason;  // the system's own words, when not taken or unsettled
};

// Whether the system gave a reading of its clock, and why not when not.
struct ClockReading {
    bool read;
    const char* reason;  // the system's own words, when not read
};

constexpr ZoneSettings defaultZone{18000, true, "EST", "EDT"};

// The zone that a TZ value describes; nullptr stands for an unset TZ.
ZoneSettings zoneFromText(const char* tz);
// Reloads the process-wide zone settings from TZ.
void loadZone();
const ZoneSettings& zoneSettings();

bool isDaylightTime(int hour, int dayOfYear, int yearsSince1970);

CalendarSeconds clockToCalendarSeconds(const ClockDate& date, const ClockTime& time);
void calendarSecondsToClock(CalendarSeconds t, ClockDate& date, ClockTime& time);
TimeFields breakDownLocal(CalendarSeconds t);

// A clock that cannot be read leaves the reading as it was: no tool may
// show or use a made-up one.
ClockReading readClock(ClockDate& date, ClockTime& time);
SetClockOutcome setClock(const ClockDate& date, const ClockTime& time);
ClockReading readCalendarSeconds(CalendarSeconds& now);

}  // namespace toolkit
