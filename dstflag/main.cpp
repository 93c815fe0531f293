// dstflag: errorlevel 1 while daylight-saving time is in effect by its
// date rule, else 0.

#include "clock.h"
#include "console.h"
#include "identity.h"
#include "rule.h"

namespace {

constexpr const char* version = TOOL_VERSION;
constexpr const char* buildDate = TOOL_BUILD_DATE;

constexpr const char* usageFormat =
    "\r\nUsage: %s\r\nSets ERRORLEVEL to 1 if DAYLIGHT SAVINGS TIME is in effect,\r\n"
    "                to 0 if STANDARD TIME is in effect\r\n";
constexpr const char* answerFormat = "\r\n%s Time is in effect (Errorlevel=%d)\r\n";
constexpr const char* answerNames[2] = {"Standard", "Daylight Savings"};

// Arguments are never interpreted: the usage text is shown and the check
// goes on all the same.
void usage(const char* name) { toolkit::consolePrintf(usageFormat, name); }

}  // namespace

int main(int argc, char** argv) {
    // The answer is the exit code: text about it that nobody reads any
    // more (a closed pipe) must not end the run without it.
    toolkit::ignoreClosedOutput();
    const toolkit::InvocationName name = toolkit::invocationName(argc > 0 ? argv[0] : nullptr);
    toolkit::printBanner(toolkit::Channel::console, name.text, version, buildDate);
    if (argc > 1) usage(name.text);

    toolkit::CalendarSeconds seconds = 0;
    const toolkit::ClockReading reading = toolkit::readCalendarSeconds(seconds);
    // Neither answer holds without a date.
    if (!reading.read) return toolkit::reportUnreadableClock(TOOL_NAME, reading.reason);
    const toolkit::TimeFields now = toolkit::breakDownLocal(seconds);
    const int result = dstflag::daylightSavingsInEffect(std::int8_t(now.month + 1),
                                                        std::int8_t(now.dayOfMonth), now.weekday);
    toolkit::consolePrintf(answerFormat, answerNames[result], result);
    return result;
}
