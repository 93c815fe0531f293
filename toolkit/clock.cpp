#include "clock.h"

#include "platform.h"

namespace toolkit {
namespace {

constexpr const char* pastTheLastYear =
    "its date is past " TOOLKIT_TEXT(TOOLKIT_LAST_CLOCK_YEAR) ", where the tools' calendar ends";

}  // namespace

ZoneSettings loadZone() { return zoneFromText(platform::environmentValue("TZ")); }

ClockReading readClock(ClockDate& date, ClockTime& time) {
    ClockDate readDate{};
    ClockTime readTime{};
    const char* reason = platform::readWallClock(readDate, readTime);
    if (reason != nullptr) return {.read = false, .reason = reason};
    date = readDate;
    time = readTime;
    return {.read = true};
}

SetClockOutcome setClock(const ClockDate& date, const ClockTime& time) {
    return platform::setWallClock(date, time);
}

LocalTime readLocalTime(const ZoneSettings& zone) {
    ClockDate date{};
    ClockTime time{};
    const ClockReading reading = readClock(date, time);
    if (!reading.read) return {.reading = reading};
    if (date.year > lastClockYear) return {.reading = {.read = false, .reason = pastTheLastYear}};
    const CalendarSeconds seconds = clockToCalendarSeconds(date, time, zone);
    return {.reading = reading, .seconds = seconds, .fields = breakDownLocal(seconds, zone)};
}

}  // namespace toolkit
