// The tools' calendar: the zone that TZ gives, the daylight-time rule and
// the conversions between clock readings, calendar seconds and broken-down
// local time. Pure: each conversion takes the zone it applies, which its
// caller loaded (clock.h), and nothing here reads the system.
#pragma once

#include <cstdint>

namespace toolkit {

// Seconds since 1970-01-01 00:00:00 GMT; wraps around like the 32-bit
// count it is.
using CalendarSeconds = std::int32_t;

// Records are built by field name ({.year = 1992, .day = 5, .month = 4}):
// their fields stand in the orders of the clock services they came from,
// which are not the ones a reader guesses, and every field has a value
// when not named.
struct ZoneSettings {
    std::int32_t offsetSeconds = 0;  // west of GMT: local standard = GMT - offset
    bool daylight = false;           // the daylight-time rule applies
    char standardName[4] = {};
    char daylightName[4] = {};  // empty when TZ names no daylight zone
};

// One reading of the system clock in local wall-clock time.
struct ClockDate {
    std::int16_t year = 0;  // full year, 1980 to 2099
    std::int8_t day = 0;    // 1 to 31
    std::int8_t month = 0;  // 1 to 12
};

struct ClockTime {
    std::uint8_t minutes = 0;
    std::uint8_t hours = 0;
    std::uint8_t hundredths = 0;
    std::uint8_t seconds = 0;
};

// A change of the system's wall clock within a day.
struct WallClockShift {
    std::int16_t atMinute = 0;  // of the day, the reading it would show next
    std::int16_t minutes = 0;   // forward (> 0) or back (< 0)
};

// Broken-down local time.
struct TimeFields {
    std::int16_t seconds = 0;
    std::int16_t minutes = 0;
    std::int16_t hours = 0;
    std::int16_t dayOfMonth = 0;      // 1 to 31
    std::int16_t month = 0;           // 0 = January
    std::int16_t yearsSince1900 = 0;  // 92 for 1992, 100 for 2000
    std::int16_t weekday = 0;         // 0 = Sunday
    std::int16_t dayOfYear = 0;       // 0 = 1 January
    std::int16_t isDaylight = 0;      // 1 when the daylight hour was applied
};

// The years the conversions hold: DOS's clock starts in the first, every
// fourth year is a leap year up to the last, and a DOS clock runs on to
// 2107. Macros too, for the messages that name them.
#define TOOLKIT_FIRST_CLOCK_YEAR 1980
#define TOOLKIT_LAST_CLOCK_YEAR 2099
#define TOOLKIT_TEXT_OF(number) #number
#define TOOLKIT_TEXT(number) TOOLKIT_TEXT_OF(number)
// The weekdays' names as the tools print them, Sunday first
// (TimeFields::weekday).
constexpr int daysPerWeek = 7;
constexpr const char* weekdayNames[daysPerWeek] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

constexpr int firstClockYear = TOOLKIT_FIRST_CLOCK_YEAR;
constexpr int lastClockYear = TOOLKIT_LAST_CLOCK_YEAR;

constexpr ZoneSettings defaultZone{
    .offsetSeconds = 18000, .daylight = true, .standardName = "EST", .daylightName = "EDT"};

// The zone that a TZ value describes; nullptr stands for an unset TZ.
ZoneSettings zoneFromText(const char* tz);

bool isDaylightTime(int hour, int dayOfYear, int yearsSince1970);
// Whether the date is one of the calendar's, from firstClockYear to
// lastClockYear.
bool isCalendarDate(const ClockDate& date);

CalendarSeconds clockToCalendarSeconds(const ClockDate& date, const ClockTime& time,
                                       const ZoneSettings& zone);
void calendarSecondsToClock(CalendarSeconds t, const ZoneSettings& zone, ClockDate& date,
                            ClockTime& time);
TimeFields breakDownLocal(CalendarSeconds t, const ZoneSettings& zone);

}  // namespace toolkit
