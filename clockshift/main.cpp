// clockshift: moves the system clock forward or back by whole hours.

#include <cstdint>
#include <cstdio>

#include "clock.h"
#include "console.h"
#include "number.h"

namespace {

constexpr const char* version = "1.0";
constexpr const char* buildDate = "Jun 16 1991";

constexpr const char* usageFormat =
    "\nUsage: %s n\nwhere n is the number of hours (positive or negative) to adjust the\n"
    "system clock.\n\n";
constexpr const char* currentFormat = "Current:  %02d/%02d/%4d %02d:%02d:%02d\n";
constexpr const char* adjustedFormat = "Adjusted: %02d/%02d/%4d %02d:%02d:%02d\n";
constexpr const char* refusedFormat = "clockshift: the system clock was not changed: %s\n";
constexpr const char* refusedForRightsFormat =
    "clockshift: the system clock was not changed: %s; setting the clock needs administrator "
    "rights\n";

constexpr std::uint32_t secondsPerHour = 3600;

void printReading(const char* format, const toolkit::ClockDate& date,
                  const toolkit::ClockTime& time) {
    std::printf(format, date.month, date.day, date.year, time.hours, time.minutes, time.seconds);
}

// Shifts go through calendar seconds, so that the zone's daylight rule
// applies on the way in and on the way out.
void shiftReading(toolkit::ClockDate& date, toolkit::ClockTime& time, std::int16_t hours) {
    const auto start = std::uint32_t(toolkit::clockToCalendarSeconds(date, time));
    const auto shift = std::uint32_t(hours) * secondsPerHour;  // wraps like the 32-bit count
    toolkit::calendarSecondsToClock(toolkit::CalendarSeconds(start + shift), date, time);
}

int usage(const char* name) {
    std::printf(usageFormat, name);
    return 0;
}

// A clock the system did not take is reported, and the shift that took
// effect, none, is the exit code.
int reportRefusal(const toolkit::SetClockOutcome& outcome) {
    std::fflush(stdout);
    std::fprintf(stderr, outcome.lacksRights ? refusedForRightsFormat : refusedFormat,
                 outcome.reason);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const toolkit::InvocationName name = toolkit::invocationName(argc > 0 ? argv[0] : nullptr);
    toolkit::printBanner(toolkit::Channel::standardOutput, name.text, version, buildDate);
    if (argc != 2) return usage(name.text);
    const std::int16_t hours = toolkit::readNumber(argv[1]);

    toolkit::ClockDate date{};
    toolkit::ClockTime time{};
    toolkit::readClock(date, time);
    printReading(currentFormat, date, time);
    shiftReading(date, time, hours);
    printReading(adjustedFormat, date, time);

    const toolkit::SetClockOutcome outcome = toolkit::setClock(date, time);
    if (!outcome.taken) return reportRefusal(outcome);
    return std::uint8_t(hours);
}
