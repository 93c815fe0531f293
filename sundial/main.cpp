// sundial: an errorlevel from the local date and time of day, or from the
// first weekly time window that holds the present moment.

#include "check.h"
#include "clock.h"
#include "console.h"
#include "identity.h"
#include "prompts.h"
#include "range.h"
#include "start.h"

namespace {

constexpr const char* version = TOOL_VERSION;
constexpr const char* buildDate = TOOL_BUILD_DATE;

constexpr const char* resultLineFormat = "%s: %d\r\n";
constexpr const char* illegalDayFormat = "Illegal day specified: %s\r\n";
constexpr const char* firstPrompt = FIRST_PROMPT;
constexpr const char* lastPrompt = LAST_PROMPT;
// The eight %s stand in the order T, W, D, M, Y, R, H and ':', which is not the order of the
// kinds: usage() must pass the descriptions in this order, with day of week before day of month.
constexpr const char* usageFormat =
    "\r\n"
    "Usage: sundial {type} [range1  ...]\r\n"
    "Sundial returns an errorlevel based on the command line parameters:\r\n"
    "\r\n"
    " {type} Errorlevel or meaning\r\n"
    "    /Q  Meaning: quiet mode - no display to the console\r\n"
    "    /T  Errorlevel: %s\r\n"
    "    /W  Errorlevel: %s\r\n"
    "    /D  Errorlevel: %s\r\n"
    "    /M  Errorlevel: %s\r\n"
    "    /Y  Errorlevel: %s\r\n"
    "    /R  Errorlevel: %s (see note below!)\r\n"
    "    /H  Errorlevel: %s\r\n"
    "    /:  Errorlevel: %s\r\n"
    "  Range mode returns the range number of the first argument that\r\n"
    "  matches the current time of day.  The arguments are of the form\r\n"
    "     dd#dd#dd:ssss-eeee/l     where dd is a day of the week (enough\r\n"
    "  letters to be unique (SU, M, TU, W, TH, F, SA) or WK (Mon-Fri) or\r\n"
    "  WN (Sat,Sun) or A (all).  Days may be \"or-ed\" together with #:\r\n"
    "  M#W#F.  ssss is the start time (default: 0), eeee is the end time\r\n"
    "  (default:2400), and l is the errorlevel (default: ordinal number of\r\n"
    "  range within the command line, 1st range = errorlevel 1, etc.).  Error\r\n"
    "  level 0 is returned if NO ranges match!\r\n";

// Shared by the help screen and an illegal day, neither of which has a result to return.
constexpr int errorExitCode = toolkit::noAnswerExitCode;

// The '0' flag beside '-' has no effect: "%-02.2d" prints at least two
// digits, left-aligned. The text stays as the tool has always written it.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#endif
constexpr const char* timeLineFormat =
    "\r\nRuntime: %s %-02.2d/%-02.2d/%-02.2d %-02.2d:%-02.2d:%-02.2d\r\n";

// The month is counted from 0 and so is printed one higher; the weekday indexes the names
// directly. The year is the count since 1900, so it takes three digits from 2000 on.
void printTimeLine(const toolkit::TimeFields& now) {
    toolkit::consolePrintf(timeLineFormat, toolkit::weekdayNames[now.weekday], now.month + 1,
                           now.dayOfMonth, now.yearsSince1900, now.hours, now.minutes, now.seconds);
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// The help screen, between its two key prompts.
int usage() {
    using sundial::kindDescriptions;
    toolkit::waitForKey(firstPrompt);
    toolkit::consolePrintf(
        usageFormat, kindDescriptions[sundial::quarterHour], kindDescriptions[sundial::dayOfWeek],
        kindDescriptions[sundial::dayOfMonth], kindDescriptions[sundial::monthOfYear],
        kindDescriptions[sundial::year], kindDescriptions[sundial::range],
        kindDescriptions[sundial::hourOfDay], kindDescriptions[sundial::minuteOfHour]);
    toolkit::waitForKey(lastPrompt);
    return errorExitCode;
}

// Shown even in quiet mode: the script's ranges need mending.
int illegalDay(const char* rest) {
    // The text runs from the unknown keyword to the end of its argument: "M#XY:0800" is reported
    // as "XY:0800".
    toolkit::consolePrintf(illegalDayFormat, rest);
    return errorExitCode;
}

}  // namespace

int main(int argc, char** argv) {
    const toolkit::ToolStart start = toolkit::startTool(argc, argv);
    // The clock is read once, so the time line, the field results and every range refer to the
    // same moment, even if a minute ends during the run.
    const toolkit::LocalTime local = toolkit::readLocalTime(start.zone);
    // Said even in quiet mode: a script must not take the code for the time.
    if (!local.reading.read) return toolkit::reportUnreadableClock(TOOL_NAME, local.reading);
    const toolkit::TimeFields& now = local.fields;
    // This must come before evaluateRanges: the day keywords are compared in upper case, and
    // "wk:0800-1700" would be an illegal day if it were not converted here first.
    const sundial::Invocation invocation = sundial::scanArguments(argc, argv);

    // Without a kind the help screen follows, so the banner and the time line are shown even when
    // /Q was given.
    if (invocation.display || invocation.kind == sundial::noKind) {
        toolkit::printBanner(toolkit::Channel::console, start.name.text, version, buildDate);
        printTimeLine(now);
        toolkit::notePretendClock(local.reading);
    }
    if (invocation.kind == sundial::noKind) return usage();

    std::int16_t result = 0;
    if (invocation.kind == sundial::range) {
        // evaluateRanges gets the whole command line and skips the switches itself, so /R may
        // stand before, between or after the ranges without changing their ordinal numbers.
        const sundial::RangeOutcome outcome = sundial::evaluateRanges(argc, argv, now);
        // Tested before the level is used: an illegal day leaves the level at 0, which would
        // otherwise read as no range matching.
        if (outcome.illegalDay != nullptr) return illegalDay(outcome.illegalDay);
        result = outcome.level;
    } else {
        // The kind is neither noKind nor range here, so fieldResult never falls to its default of
        // 0.
        result = sundial::fieldResult(invocation.kind, now);
    }
    // With /T at 13:50 the line reads "Quarter hour of day (1-96): 56". It shows the result before
    // exitCodeFor limits it.
    if (invocation.display)
        toolkit::consolePrintf(resultLineFormat, sundial::kindDescriptions[invocation.kind],
                               result);
    // Range levels are already at most 255, so only a field result can be lowered here.
    return sundial::exitCodeFor(result);
}
