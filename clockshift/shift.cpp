#include "shift.h"

namespace clockshift {
namespace {

constexpr int firstYear = 1980;
constexpr int lastYear = 2099;
constexpr std::int64_t secondsPerHour = 3600;

constexpr toolkit::ClockDate firstDay{firstYear, 1, 1};
constexpr toolkit::ClockDate lastDay{lastYear, 31, 12};
constexpr toolkit::ClockTime midnight{0, 0, 0, 0};
constexpr toolkit::ClockTime lastSecond{59, 23, 0, 59};

// Seconds from 1980-01-01 00:00:00 to the reading. Both ends of the years
// lie in winter, so standard time; the difference is taken unsigned because
// the calendar seconds of readings after 2038 have wrapped.
std::int64_t secondsSinceFirstDay(const toolkit::ClockDate& date, const toolkit::ClockTime& time) {
    const auto start = std::uint32_t(toolkit::clockToCalendarSeconds(firstDay, midnight));
    return std::uint32_t(toolkit::clockToCalendarSeconds(date, time)) - start;
}

}  // namespace

bool isWithinClockYears(const toolkit::ClockDate& date) {
    return date.year >= firstYear && date.year <= lastYear;
}

Shift shiftReading(toolkit::ClockDate& date, toolkit::ClockTime& time, std::int16_t hours) {
    if (!isWithinClockYears(date)) return Shift::readingOutOfRange;
    const std::int64_t shifted = secondsSinceFirstDay(date, time) + hours * secondsPerHour;
    if (shifted < 0 || shifted > secondsSinceFirstDay(lastDay, lastSecond))
        return Shift::adjustedOutOfRange;
    const auto start = std::uint32_t(toolkit::clockToCalendarSeconds(date, time));
    const auto shift = std::uint32_t(hours) * std::uint32_t(secondsPerHour);  // wraps as 32-bit
    toolkit::calendarSecondsToClock(toolkit::CalendarSeconds(start + shift), date, time);
    return Shift::done;
}

}  // namespace clockshift
