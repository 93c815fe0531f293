// The system clock and the tools' zone, read from the system: the one
// place that loads the zone, once a run, and reads and sets the clock
// through the platform layer. The calendar itself is calendar.h.
#pragma once

#include "calendar.h"
#include "clock_setting.h"

namespace toolkit {

// Loads the tools' zone from TZ and keeps it for the run; each tool does
// so once, at its start (start.h).
const ZoneSettings& loadZone();

// A clock that cannot be read leaves the reading as it was: no tool may
// show or use a made-up one.
ClockReading readClock(ClockDate& date, ClockTime& time);
SetClockOutcome setClock(const ClockDate& date, const ClockTime& time);
// The clock's reading in calendar seconds through the zone. A reading
// past lastClockYear counts as none: its conversions would give another
// date without a word.
ClockReading readCalendarSeconds(CalendarSeconds& now, const ZoneSettings& zone);

}  // namespace toolkit
