// dstflag: errorlevel 1 while daylight-saving time is in effect by its
// date rule, else 0.

#include "clock.h"
#include "console.h"
#include "identity.h"
#include "rule.h"
#include "start.h"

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
    const toolkit::ToolStart start = toolkit::startTool(argc, argv);
    toolkit::printBanner(toolkit::Channel::console, start.name.text, version, buildDate);
    if (argc > 1) usage(start.name.text);

    const toolkit::LocalTime local = toolkit::readLocalTime(start.zone);
    // Neither answer holds without a date.
    if (!local.reading.read) return toolkit::reportUnreadableClock(TOOL_NAME, local.reading);
    const toolkit::TimeFields& now = local.fields;
    const int result = dstflag::daylightSavingsInEffect(std::int8_t(now.month + 1),
                                                        std::int8_t(now.dayOfMonth), now.weekday);
    toolkit::consolePrintf(answerFormat, answerNames[result], result);
    toolkit::notePretendClock(local.reading);
    return result;
}
