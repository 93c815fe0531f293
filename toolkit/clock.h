// The system clock and the tools' zone, read from the system: the one
// place that loads the zone, once a run, and reads and sets the clock
// through the platform layer. The calendar itself is calendar.h.
#pragma once

#include "calendar.h"
#include "clock_setting.h"

namespace toolkit {

// The tools' zone from TZ; each tool loads it once, at its start
// (start.h), and hands it down.
ZoneSettings loadZone();

// A clock that cannot be read leaves the reading as it was: no tool may
// show or use a made-up one. A pretend clock that is set is read instead
// of the wall clock, and one that cannot be read is never passed over
// for the wall clock.
ClockReading readClock(ClockDate& date, ClockTime& time);
// The pretend clock's text as a local wall-clock reading, YYYY-MM-DD
// HH:MM[:SS]: a date of the calendar's years and a time of day that exist.
ClockReading pretendReading(const char* text, ClockDate& date, ClockTime& time);
SetClockOutcome setClock(const ClockDate& date, const ClockTime& time);
// Where the system's own zone moves the wall clock on each of count days
// from a local date on, which the readings of those days follow: none on
// most days, and none at all on DOS and the page (wall_clock_shift.cpp).
void wallClockShiftsFrom(const ClockDate& first, WallClockShift* shifts, int count);
// The clock's reading through the zone: in calendar seconds and broken
// down into local time. A reading past lastClockYear counts as none: its
// conversions would give another date without a word.
struct LocalTime {
    ClockReading reading = {};
    bool pastLastYear = false;  // not read: its date is past lastClockYear
    CalendarSeconds seconds = 0;
    TimeFields fields = {};
};
LocalTime readLocalTime(const ZoneSettings& zone);

}  // namespace toolkit
