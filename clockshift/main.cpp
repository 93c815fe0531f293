// clockshift: moves the system clock forward or back by whole hours.

#include <cstdint>

#include "clock.h"
#include "console.h"
#include "identity.h"
#include "number.h"
#include "shift.h"
#include "start.h"

namespace {

constexpr const char* version = TOOL_VERSION;
constexpr const char* buildDate = TOOL_BUILD_DATE;

constexpr const char* usageFormat =
    "\nUsage: %s n\nwhere n is the number of hours (positive or negative) to adjust the\n"
    "system clock.\n\n";
constexpr const char* currentFormat = "Current:  %02d/%02d/%4d %02d:%02d:%02d\n";
constexpr const char* adjustedFormat = "Adjusted: %02d/%02d/%4d %02d:%02d:%02d\n";
constexpr const char* pretendCurrentFormat =
    "Current:  %02d/%02d/%4d %02d:%02d:%02d (" TOOLKIT_PRETEND_NOTE ")\n";
constexpr const char* pretendAdjustedFormat =
    "Adjusted: %02d/%02d/%4d %02d:%02d:%02d (pretend: not set; the system clock was "
    "not changed)\n";
// Every refusal begins so, and what took effect begins with the name too.
#define REFUSED TOOL_NAME ": the system clock was not changed: "
#define CHANGED TOOL_NAME ": the system clock was changed, but "

constexpr const char* refusedFormat = REFUSED "%s\n";
#define CLOCK_YEARS \
    TOOLKIT_TEXT(TOOLKIT_FIRST_CLOCK_YEAR) " to " TOOLKIT_TEXT(TOOLKIT_LAST_CLOCK_YEAR)
constexpr const char* readingOutOfRangeFormat =
    REFUSED "%02d/%02d/%4d is outside " CLOCK_YEARS "\n";
constexpr const char* adjustedOutOfRangeFormat =
    REFUSED "the adjusted time is outside " CLOCK_YEARS "\n";
constexpr const char* unreadableFormat = REFUSED "it cannot be read: %s\n";
constexpr const char* unusablePretendFormat = REFUSED TOOLKIT_PRETEND_UNUSABLE "\n";
constexpr const char* hoursOutOfRangeFormat = REFUSED "%s is outside %d to %d hours\n";
constexpr const char* notWholeNumberFormat = REFUSED "%s is not a whole number of hours\n";
constexpr const char* unsettledFormat = CHANGED
    "setting it again failed: %s; it may be an "
    "hour off\n";
constexpr const char* skippedFormat = REFUSED
    "%02d/%02d/%4d %02d:%02d:%02d does not exist "
    "here: the system's daylight change skips it\n";
constexpr const char* reportLostFormat = CHANGED
    "the report of it was lost: standard output "
    "could not be written\n";
constexpr const char* dateOnlyFormat = TOOL_NAME
    ": the system clock was changed by its date alone: %s; its date is now "
    "%02d/%02d/%4d\n";
constexpr const char* refusedForRightsFormat = REFUSED
    "%s; setting the clock needs administrator "
    "rights\n";

void printReading(const char* format, const toolkit::ClockDate& date,
                  const toolkit::ClockTime& time) {
    toolkit::outputPrintf(format, date.month, date.day, date.year, time.hours, time.minutes,
                          time.seconds);
}

int usage(const char* name) {
    toolkit::outputPrintf(usageFormat, name);
    return 0;
}

// A clock that was not set is reported, and the shift that took effect,
// none, is the exit code.
int reportRefusal(const toolkit::SetClockOutcome& outcome) {
    toolkit::errorPrintf(outcome.setting == toolkit::ClockSetting::refusedForRights
                             ? refusedForRightsFormat
                             : refusedFormat,
                         outcome.reason);
    return 0;
}

// The conversions are defined for 1980 to 2099 only: a clock outside them
// (one that starts at 1970 without a battery, say) is left as it is.
int reportOutOfRange(clockshift::Shift shift, const toolkit::ClockDate& reading) {
    if (shift == clockshift::Shift::readingOutOfRange)
        toolkit::errorPrintf(readingOutOfRangeFormat, reading.month, reading.day, reading.year);
    else
        toolkit::errorPrintf("%s", adjustedOutOfRangeFormat);
    return 0;
}

// Nothing is shifted from a reading the system did not give, nor from a
// pretend clock that could not be read.
int reportUnreadable(const toolkit::ClockReading& reading) {
    if (reading.pretend != nullptr)
        toolkit::errorPrintf(unusablePretendFormat, reading.pretend, reading.reason);
    else
        toolkit::errorPrintf(unreadableFormat, reading.reason);
    return 0;
}

// A pretend clock is a try of the shift: what would be set is shown, and
// the exit code is the one that setting it would give, but the system's
// clock is never asked.
int reportPretendShift(const toolkit::ClockDate& date, const toolkit::ClockTime& time,
                       std::int16_t hours) {
    printReading(pretendAdjustedFormat, date, time);
    toolkit::flushOutput();
    return std::uint8_t(hours);
}

// A number beyond 16 bits would shift by its low 16 bits, years the wrong
// way on a typo: it is refused as typed.
int reportHoursOutOfRange(const char* typed) {
    toolkit::errorPrintf(hoursOutOfRangeFormat, typed, INT16_MIN, INT16_MAX);
    return 0;
}

// A typo ("1.5", "5x", "abc") would shift by the digits it begins with, or
// set the clock again to the whole second: it is refused as typed.
int reportNotWholeNumber(const char* typed) {
    toolkit::errorPrintf(notWholeNumberFormat, typed);
    return 0;
}

// Refused before the clock is read, each with its own report.
int reportArgument(clockshift::Argument argument, const char* typed, const char* name) {
    switch (argument) {
    case clockshift::Argument::help: return usage(name);
    case clockshift::Argument::notWholeNumber: return reportNotWholeNumber(typed);
    default: return reportHoursOutOfRange(typed);
    }
}

// The system's zone skips the hour the reading falls in (its daylight
// change): it would set another hour than the one reported.
int reportSkipped(const toolkit::ClockDate& date, const toolkit::ClockTime& time) {
    toolkit::errorPrintf(skippedFormat, date.month, date.day, date.year, time.hours, time.minutes,
                         time.seconds);
    return 0;
}

// A clock whose date moved and whose time did not: neither the shift
// asked nor none, and the date it now holds is the one it was set to.
int reportDateOnly(const toolkit::SetClockOutcome& outcome, const toolkit::ClockDate& date) {
    toolkit::errorPrintf(dateOnlyFormat, outcome.reason, date.month, date.day, date.year);
    return 0;
}

// A clock that moved at the first setting but not at the second, which
// makes it exact across a daylight change: the shift took effect.
void reportUnsettled(const toolkit::SetClockOutcome& outcome) {
    toolkit::errorPrintf(unsettledFormat, outcome.reason);
}

}  // namespace

int main(int argc, char** argv) {
    // The lines on standard output are a report; a reader that goes away
    // early must not end the run half-way or hide a refusal.
    const toolkit::ToolStart start = toolkit::startTool(argc, argv);
    toolkit::printBanner(toolkit::Channel::standardOutput, start.name.text, version, buildDate);
    if (argc != 2) return usage(start.name.text);
    const clockshift::Argument argument = clockshift::classifyArgument(argv[1]);
    if (argument != clockshift::Argument::hours)
        return reportArgument(argument, argv[1], start.name.text);
    const std::int16_t hours = toolkit::readNumber(argv[1]);

    toolkit::ClockDate date{};
    toolkit::ClockTime time{};
    const toolkit::ClockReading reading = toolkit::readClock(date, time);
    if (!reading.read) return reportUnreadable(reading);
    const bool pretend = reading.pretend != nullptr;
    printReading(pretend ? pretendCurrentFormat : currentFormat, date, time);
    const clockshift::Shift shift = clockshift::shiftReading(date, time, hours, start.zone);
    // The reading shows before the clock moves.
    const bool currentShown = toolkit::flushOutput();
    if (shift != clockshift::Shift::done) return reportOutOfRange(shift, date);
    if (pretend) return reportPretendShift(date, time, hours);

    const toolkit::SetClockOutcome outcome = toolkit::setClock(date, time);
    switch (outcome.setting) {
    case toolkit::ClockSetting::taken:
    case toolkit::ClockSetting::unsettled: break;
    case toolkit::ClockSetting::skipped: return reportSkipped(date, time);
    case toolkit::ClockSetting::dateOnly: return reportDateOnly(outcome, date);
    default: return reportRefusal(outcome);
    }
    // Only a reading the clock took is reported as adjusted.
    printReading(adjustedFormat, date, time);
    const bool adjustedShown = toolkit::flushOutput();
    if (outcome.setting == toolkit::ClockSetting::unsettled) reportUnsettled(outcome);
    if (!currentShown || !adjustedShown) toolkit::errorPrintf("%s", reportLostFormat);
    return std::uint8_t(hours);
}
