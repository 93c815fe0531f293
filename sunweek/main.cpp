// sunweek: shows what sundial /R answers at every minute of a week for a
// line of range windows, and what a reader of the line would miss.

#include "check.h"
#include "clock.h"
#include "console.h"
#include "identity.h"
#include "report.h"
#include "start.h"
#include "week.h"

namespace {

constexpr int warningsExitCode = 1;
constexpr int usageExitCode = toolkit::noAnswerExitCode;

constexpr const char* usageFormat =
    "\nUsage: %s [/L] range1 [range2 ...]\n"
    "Shows what sundial /R answers with these ranges at every minute of a\n"
    "week: the week as a picture, every interval in words, what a reader\n"
    "would miss, and the answer now. /L lists the intervals alone, one a\n"
    "line: day, first and last minute, errorlevel and range, tab-separated.\n"
    "Switches (/Q, /R) are skipped, so a line can be checked as it stands.\n"
    "Exit code: 0 without warnings, 1 with, 255 without ranges or when the\n"
    "report cannot be written.\n\n";
constexpr const char* unwrittenText =
    TOOL_NAME ": the report could not be written: standard output took no more\n";
constexpr const char* cutFormat = TOOL_NAME
    ": the line may be cut short: DOS hands a program at most 126\n"
    "characters of it, and the shell gave no CMDLINE with the whole line;\n"
    "split it into shorter calls\n";

bool isListSwitch(const char* argument) {
    return sundial::isSwitch(argument) && argument[1] == 'L' && argument[2] == '\0';
}

// On standard error, so that a script's output holds reports alone.
int usage(const char* name) {
    toolkit::errorPrintf(usageFormat, name);
    return usageExitCode;
}

// A report that a full disk or a closed output lost is no report: the
// exit code must not say that the line holds no surprise.
int reportUnwritten() {
    toolkit::errorPrintf("%s", unwrittenText);
    return toolkit::noAnswerExitCode;
}

}  // namespace

int main(int argc, char** argv) {
    const toolkit::ToolStart start = toolkit::startTool(argc, argv);
    sundial::scanArguments(argc, argv);  // upper-cases them, as sundial reads them
    if (!sunweek::readWeek({.argc = argc, .argv = argv})) return usage(start.name.text);
    bool listOnly = false;
    for (int i = 1; i < argc; ++i) listOnly = listOnly || isListSwitch(argv[i]);

    if (listOnly) {
        sunweek::printList();
    } else {
        sunweek::printPicture();
        sunweek::printLegend();
        sunweek::printIntervals();
    }
    int warnings = sunweek::reviewRanges(!listOnly);
    if (toolkit::commandLineMayBeCut()) {
        toolkit::errorPrintf("%s", cutFormat);
        ++warnings;
    }
    if (!listOnly) sunweek::printNow(start.zone);
    if (!toolkit::flushOutput()) return reportUnwritten();
    return warnings > 0 ? warningsExitCode : 0;
}
