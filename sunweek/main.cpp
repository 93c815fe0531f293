// sunweek: shows what sundial answers at every minute of a week for a line
// of range windows, read as sundial reads the whole line, and what a
// reader of the line would miss.

#include "check.h"
#include "clock.h"
#include "console.h"
#include "identity.h"
#include "ladder.h"
#include "report.h"
#include "script.h"
#include "start.h"
#include "week.h"
#include "writer.h"

namespace {

constexpr int warningsExitCode = 1;
constexpr int usageExitCode = toolkit::noAnswerExitCode;

constexpr const char* usageFormat =
    "\nUsage: %s [/L] [/P] [/G:CMD|/G:DOS|/G:SH] range1 [range2 ...]\n"
    "       %s [/P] /B[:CMD|:DOS|:SH] script\n"
    "Shows what sundial answers with this line at every minute of a week:\n"
    "each range in words, the week as a picture of answers, every interval,\n"
    "what a reader would miss, and the answer now with its next changes. /L\n"
    "lists the intervals alone, one a line: day, first and last minute,\n"
    "errorlevel and range, tab-separated. /P pauses at each full screen of a\n"
    "console or terminal until a key is pressed. /G:CMD, /G:DOS and /G:SH\n"
    "write a ladder for the line instead, for cmd, COMMAND.COM or sh: a\n"
    "branch for each errorlevel it gives. The line is read as sundial\n"
    "reads it, switches included (/Q, /R, /H, ...), so it can be checked as\n"
    "it stands. /B reads a batch file or an sh script instead: each call of\n"
    "sundial or dstflag, the branch that its tests take for each errorlevel\n"
    "it gives, and the tests that lose, miss or misread one, as\n"
    "SCRIPT:LINE: warning. Its shell comes from its name and first line, or\n"
    "from /B:shell. Exit code: 0 without warnings, 1 with (or with parts of\n"
    "a script not read), 255 without ranges or a kind switch, or when the\n"
    "script or the report cannot be read or written.\n\n";
constexpr const char* noLadderFormat =
    TOOL_NAME ": %s: a ladder needs a line whose answer a week shows (ranges, /T, /W, /H or /:)\n";
constexpr const char* unknownShellFormat =
    TOOL_NAME ": %s: a ladder is written for /G:CMD, /G:DOS or /G:SH\n";
constexpr const char* unknownScriptShellFormat =
    TOOL_NAME ": %s: a script is read for /B:CMD, /B:DOS or /B:SH, or by its name with /B\n";
constexpr const char* unavailableText = TOOL_NAME
    ": /B: this sunweek reads no scripts (on DOS the report fills the program's\n"
    "64 KB); read it with sunweek on Windows or POSIX, /B:DOS for COMMAND.COM\n";
constexpr const char* unopenedFormat = TOOL_NAME ": %s: the script cannot be opened\n";
constexpr const char* unreadFormat = TOOL_NAME ": %s: the script cannot be read to its end\n";
constexpr const char* unwrittenText =
    TOOL_NAME ": the report could not be written: standard output took no more\n";

bool given(int argc, char* const* argv, char ownSwitch) {
    for (int i = 1; i < argc; ++i)
        if (sunweek::isOwnSwitch(argv[i]) && argv[i][1] == ownSwitch) return true;
    return false;
}

// The /G switch given, if any (the last).
const char* ladderWord(int argc, char* const* argv) {
    const char* found = nullptr;
    for (int i = 1; i < argc; ++i)
        if (sunweek::isOwnSwitch(argv[i]) && argv[i][1] == sunweek::ladderSwitch) found = argv[i];
    return found;
}

// On standard error, so that a script's output holds reports alone.
int usage(const char* name) {
    toolkit::errorPrintf(usageFormat, name, name);
    return usageExitCode;
}

// The whole report: the week's parts when a week shows the answer.
void printReport(bool shown, int warnings, toolkit::CommandLineCompleteness completeness) {
    sunweek::printSummary(warnings, warnings > 0 ? warningsExitCode : 0);
    if (shown) {
        sunweek::printReadings();
        sunweek::printPicture();
        sunweek::printLegend();
        sunweek::printIntervals();
    }
    sunweek::reviewLine(true, completeness);
    if (shown) sunweek::printNow();
}

int refuseLadder(const char* format, const char* word) {
    toolkit::errorPrintf(format, word);
    return usageExitCode;
}

// A report that a full disk or a closed output lost is no report: the
// exit code must not say that the line holds no surprise.
int reportUnwritten() {
    toolkit::errorPrintf("%s", unwrittenText);
    return toolkit::noAnswerExitCode;
}

// Where /B stands among the arguments, its script's path after it.
int scriptSwitchAt(int argc, char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (sundial::isSwitch(word) && (word[1] == sunweek::scriptSwitch || word[1] == 'b') &&
            (word[2] == '\0' || word[2] == ':'))
            return i;
    }
    return 0;
}

int readScript(const toolkit::ToolStart& start, int argc, char** argv, int at) {
    const char* path = at + 1 < argc ? argv[at + 1] : nullptr;
    for (int i = 1; i < argc; ++i)
        if (i != at && i != at + 1 && !sunweek::isOwnSwitch(argv[i])) return usage(start.name.text);
    if (path == nullptr) return usage(start.name.text);
    if (!sunweek::readsScripts()) {
        toolkit::errorPrintf("%s", unavailableText);
        return toolkit::noAnswerExitCode;
    }
    const sunweek::Shell shell = sunweek::scriptShellOf(argv[at]);
    if (argv[at][2] == ':' && shell == sunweek::Shell::none)
        return refuseLadder(unknownScriptShellFormat, argv[at]);
    const toolkit::LocalTime now = toolkit::readLocalTime(start.zone);
    if (!now.reading.read && now.reading.pretend != nullptr)
        return toolkit::reportUnreadableClock(TOOL_NAME, now.reading);
    const sunweek::ScriptFindings found =
        sunweek::checkScript({.name = path}, shell, start.zone, now);
    sunweek::flushReport();
    if (!toolkit::flushOutput()) return reportUnwritten();
    if (!found.read) {
        toolkit::errorPrintf(found.opened ? unreadFormat : unopenedFormat, path);
        return toolkit::noAnswerExitCode;
    }
    return sunweek::exitCodeOf(found);
}

// Upper-cases the arguments, as sundial reads them; a script's path is no
// part of the line and keeps its case.
void upperCaseLine(int argc, char** argv, int scriptAt) {
    char* path = scriptAt > 0 && scriptAt + 1 < argc ? argv[scriptAt + 1] : nullptr;
    static char none[1] = "";
    if (path != nullptr) argv[scriptAt + 1] = none;
    sundial::scanArguments(argc, argv);
    if (path != nullptr) argv[scriptAt + 1] = path;
}

}  // namespace

int main(int argc, char** argv) {
    const toolkit::ToolStart start = toolkit::startTool(argc, argv);
    const int scriptAt = scriptSwitchAt(argc, argv);
    upperCaseLine(argc, argv, scriptAt);
    if (given(argc, argv, sunweek::pauseSwitch))
        sunweek::pauseAtEachScreen(toolkit::outputConsoleSize());
    if (scriptAt > 0) return readScript(start, argc, argv, scriptAt);
    const sunweek::Line line{.argc = argc, .argv = argv, .kind = sunweek::kindOf(argc, argv).kind};
    // A kind switch alone is a line that sundial answers: the hour, say.
    const bool kindAlone = line.kind != sundial::range && line.kind != sundial::noKind;
    if (sunweek::rangeCount(line) == 0 && !kindAlone) return usage(start.name.text);
    const bool listOnly = given(argc, argv, sunweek::listSwitch);
    // A pretend clock that cannot be read is no "now" to show: a script
    // that tries a moment must not be shown another.
    const toolkit::LocalTime now = toolkit::readLocalTime(start.zone);
    if (!now.reading.read && now.reading.pretend != nullptr)
        return toolkit::reportUnreadableClock(TOOL_NAME, now.reading);
    const bool shown = sunweek::weekShows(line.kind);
    const char* ladder = ladderWord(argc, argv);
    const sunweek::Shell shell =
        ladder != nullptr ? sunweek::shellOf(ladder) : sunweek::Shell::none;
    if (ladder != nullptr && shell == sunweek::Shell::none)
        return refuseLadder(unknownShellFormat, ladder);
    if (ladder != nullptr && !shown) return refuseLadder(noLadderFormat, ladder);
    sunweek::readWeek(shown ? line : sunweek::Line{.argc = argc, .argv = argv}, start.zone, now);
    const toolkit::CommandLineCompleteness completeness = toolkit::commandLineCompleteness();
    const int warnings = sunweek::reviewLine(false, completeness);
    const int exitCode = warnings > 0 ? warningsExitCode : 0;
    if (ladder != nullptr) {
        sunweek::printLadder(shell, line);
    } else if (listOnly) {
        if (shown) sunweek::printList();
    } else {
        printReport(shown, warnings, completeness);
    }
    sunweek::flushReport();
    // The list and the ladder hold no warnings: a line that may be cut is
    // said beside them.
    if ((listOnly || ladder != nullptr) && completeness.mayBeCut) {
        toolkit::errorPrintf("%s: ", TOOL_NAME);
        sunweek::printCutWarning(completeness);
    }
    if (!toolkit::flushOutput()) return reportUnwritten();
    return exitCode;
}
