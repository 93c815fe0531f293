/*
 * Sorts the one argument and moves a clock reading by hours in 32-bit calendar seconds.
 * classifyArgument comes first, since it lets through only text that can then be read as a 16-bit
 * number. shiftReading tests the reading's year, then the shifted value in 64 bits, and writes the
 * new date and time only when both lie within the years.
 */
#include "shift.h"

#include <cstring>

#include "number.h"

namespace clockshift {
namespace {

constexpr int firstYear = toolkit::firstClockYear;
constexpr int lastYear = toolkit::lastClockYear;
constexpr std::int64_t secondsPerHour = 3600;

constexpr toolkit::ClockDate firstDay{.year = firstYear, .day = 1, .month = 1};
constexpr toolkit::ClockDate lastDay{.year = lastYear, .day = 31, .month = 12};
constexpr toolkit::ClockTime midnight{};
constexpr toolkit::ClockTime lastSecond{.minutes = 59, .hours = 23, .seconds = 59};

// The switches users try for help; each shows the usage text.
constexpr const char* helpSwitches[] = {"-h", "-H", "-?", "/?", "/h", "/H", "--help", "--version"};

constexpr int helpSwitchCount = int(sizeof helpSwitches / sizeof helpSwitches[0]);

// The whole text must match in the case listed, so "-help" is no help switch.
bool isHelpSwitch(const char* text) {
    int i = 0;
    while (i < helpSwitchCount && std::strcmp(text, helpSwitches[i]) != 0) ++i;
    return i < helpSwitchCount;
}

bool isWithinClockYears(const toolkit::ClockDate& date) {
    return date.year >= firstYear && date.year <= lastYear;
}

// A reading's calendar seconds, read unsigned: those after 2038 have wrapped.
std::uint32_t secondsOf(const toolkit::ClockDate& date, const toolkit::ClockTime& time,
                        const toolkit::ZoneSettings& zone) {
    return std::uint32_t(toolkit::clockToCalendarSeconds(date, time, zone));
}

}  // namespace

Argument classifyArgument(const char* text) {
    // Help switches are matched first, or the next test would take them for typos.
    if (isHelpSwitch(text)) return Argument::help;
    if (!toolkit::isWholeNumber(text)) return Argument::notWholeNumber;
    if (!toolkit::fitsSixteenBits(text)) return Argument::outOfRange;
    return Argument::hours;
}

Shift shiftReading(toolkit::ClockDate& date, toolkit::ClockTime& time, std::int16_t hours,
                   const toolkit::ZoneSettings& zone) {
    if (!isWithinClockYears(date)) return Shift::readingOutOfRange;
    // The years span 43830 days, 3786912000 seconds, which is below 2^32: the unsigned differences
    // from first stay exact even where the signed calendar seconds have wrapped.
    const std::uint32_t first = secondsOf(firstDay, midnight, zone);
    const std::uint32_t start = secondsOf(date, time, zone);
    // Seconds from 1980-01-01 00:00:00; both ends of the years lie in
    // winter, so their readings are standard time.
    const std::int64_t shifted = std::int64_t(start - first) + hours * secondsPerHour;
    // Six hours back from 1980-01-01 05:00:00 gives 18000 - 21600 = -3600, which is refused.
    if (shifted < 0 || shifted > std::int64_t(secondsOf(lastDay, lastSecond, zone) - first))
        return Shift::adjustedOutOfRange;
    // For -1 hour the product is 4294963696, and adding it to start wraps round to start - 3600.
    const auto shift = std::uint32_t(hours) * std::uint32_t(secondsPerHour);  // wraps as 32-bit
    toolkit::calendarSecondsToClock(toolkit::CalendarSeconds(start + shift), zone, date, time);
    return Shift::done;
}

}  // namespace clockshift
