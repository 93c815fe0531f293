// The week page's module: sunweek's own reading and report of a line,
// called by the page's script (week.js) each time the line changes. The
// script writes the line as typed into lineText and calls readLine, which
// splits and unquotes it as the chosen shell would; everything the page
// shows comes back from here, the texts through outputText as the program
// would print them.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "check.h"
#include "paint.h"
#include "range.h"
#include "report.h"
#include "script.h"
#include "web_output.h"
#include "week.h"
#include "writer.h"

#define PAGE_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

// As long a line as one types or pastes.
constexpr std::size_t lineCapacity = 65536;
// Every argument is one character and a blank at least.
constexpr int argumentCapacity = int(lineCapacity / 2) + 2;
using sunweek::quartersPerDay;
constexpr int cellCount = sunweek::daysPerWeek * quartersPerDay;
constexpr int spanCapacity = 256;

// How the line reaches sundial: split and unquoted by a POSIX shell, by
// cmd and the C runtime, or by COMMAND.COM, which hands the words as
// typed.
enum Shell : int { posixShell = 0, cmdShell = 1, commandCom = 2 };

// A quarter hour as the grid shows it: the errorlevel of its first
// minute, whether it holds more than one answer, whether sundial ends
// there with its illegal-day message, and its mark's colour.
struct PageCell {
    std::uint8_t errorlevel = 0;
    bool mixed = false;
    bool illegal = false;
    std::int16_t colour = 0;
};

struct PageLine {
    char typed[lineCapacity + 1] = {};
    // The line as the program's own reading of it gets it: for cmd, with
    // its carets taken away; the typed byte each byte came from.
    char staged[lineCapacity + 1] = {};
    std::uint32_t stagedOrigin[lineCapacity + 1] = {};
    char words[lineCapacity + 1] = {};
    // The typed byte each byte of words came from.
    std::uint32_t origin[lineCapacity + 1] = {};
    char* arguments[argumentCapacity + 1] = {};
    int count = 0;
    PageCell cells[cellCount] = {};
    std::uint32_t spans[2 * spanCapacity] = {};
    int spanCount = 0;
    bool unclosedQuote = false;  // sh would give a syntax error
};
PageLine line;
char programName[] = "sunweek";
// The week as painted on the grid, from the week shown at a stroke's
// start.
sunweek::Painting painting;
// The switches a painted line begins with, as the examples' lines do.
constexpr char paintedSwitches[] = "/Q /R";

// A script pasted into the page, as long as the page reads, and the
// name its warnings go by.
constexpr std::size_t scriptCapacity = 256 * 1024;
char pastedScript[scriptCapacity + 1] = {};
constexpr char pastedScriptName[] = "script";

// The readout's zone, as TZ gives it.
struct Moment {
    char zone[64] = {};
};
Moment moment;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What ends the command outside quotes, so that the rest of the line is
// no part of the call: sh's operators and redirections, cmd's &, | and
// redirections, COMMAND.COM's redirections and pipe.
bool endsCommand(Shell shell, char c) {
    const char* operators = shell == posixShell ? ";&|<>()" : shell == cmdShell ? "&|<>" : "|<>";
    for (const char* o = operators; *o != '\0'; ++o)
        if (c == *o) return true;
    return false;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// cmd takes a caret outside quotes away and keeps the character after it
// as it stands, a quote too, which then begins no quoted text for cmd;
// the quotes themselves are left for the C runtime.
// For cmd and COMMAND.COM the line also ends at what ends the command, a
// redirection's handle number (2>nul) with it; sh's own ends are found as
// its words are read.
void stageLine(Shell shell) {
    bool quoted = false;
    std::size_t written = 0;
    std::size_t read = 0;
    for (; line.typed[read] != '\0'; ++read) {
        const char c = line.typed[read];
        if (shell == cmdShell && c == '"') quoted = !quoted;
        if (shell == cmdShell && !quoted && c == '^' && line.typed[read + 1] != '\0') {
            ++read;
        } else if (shell != posixShell && !quoted && endsCommand(shell, c)) {
            const bool handle = written > 0 && isDigit(line.staged[written - 1]) &&
                                (written == 1 || isBlank(line.staged[written - 2]));
            if (handle && (c == '>' || c == '<')) --written;
            break;
        }
        line.staged[written] = line.typed[read];
        line.stagedOrigin[written++] = std::uint32_t(read);
    }
    line.staged[written] = '\0';
    line.stagedOrigin[written] = std::uint32_t(read);
}

struct Splitter {
    std::size_t read = 0;
    std::size_t written = 0;
    bool ended = false;  // sh met what ends the command
};

void keep(Splitter& at, std::size_t from) {
    line.origin[at.written] = line.stagedOrigin[from];
    line.words[at.written++] = line.staged[from];
}

// A word as a POSIX shell hands it, or as COMMAND.COM does, as typed.
void readShellWord(Splitter& at, Shell shell) {
    char quote = '\0';
    for (char c; (c = line.staged[at.read]) != '\0'; ++at.read) {
        if (quote == '\0' && isBlank(c)) break;
        if (quote == '\0' && shell == posixShell && endsCommand(shell, c)) {
            at.ended = true;
            break;
        }
        const char next = line.staged[at.read + 1];
        const bool escapes = shell == posixShell && next != '\0' && quote != '\'' && c == '\\';
        const bool quotes =
            shell == posixShell && (c == '"' || c == '\'') && (quote == '\0' || quote == c);
        if (escapes) {
            // Within "..." a POSIX shell takes a backslash before these alone.
            if (quote == '"' && next != '"' && next != '\\' && next != '$' && next != '`')
                keep(at, at.read);
            keep(at, ++at.read);
        } else if (quotes) {
            quote = quote == '\0' ? c : '\0';
        } else {
            keep(at, at.read);
        }
    }
    if (quote != '\0') line.unclosedQuote = true;
}

// Backslashes before a quote, as the C runtime reads them: half of them
// kept, and an odd one makes the quote a character of the word.
void readBackslashes(Splitter& at) {
    std::size_t run = 0;
    while (line.staged[at.read + run] == '\\') ++run;
    const bool beforeQuote = line.staged[at.read + run] == '"';
    const std::size_t kept = beforeQuote ? run / 2 : run;
    for (std::size_t i = 0; i < kept; ++i) keep(at, at.read + i);
    at.read += run;
    if (beforeQuote && run % 2 == 1) keep(at, at.read++);
}

// A word as the C runtime of a Windows program takes it from cmd's line:
// quotes group blanks, two quotes within quotes are one, and backslashes
// count only before a quote.
void readRuntimeWord(Splitter& at) {
    bool quoted = false;
    for (char c; (c = line.staged[at.read]) != '\0';) {
        if (!quoted && isBlank(c)) break;
        if (c == '\\') {
            readBackslashes(at);
        } else if (c == '"' && quoted && line.staged[at.read + 1] == '"') {
            keep(at, at.read + 1);
            at.read += 2;
        } else if (c == '"') {
            quoted = !quoted;
            ++at.read;
        } else {
            keep(at, at.read++);
        }
    }
}

// Whether sh takes the word read for no argument: nothing before the
// operator that ended the command, or a redirection's handle number.
bool noArgument(const Splitter& at, std::size_t first) {
    if (!at.ended) return false;
    if (at.written == first) return true;
    const char end = line.staged[at.read];
    if (end != '>' && end != '<') return false;
    for (std::size_t i = first; i < at.written; ++i)
        if (!isDigit(line.words[i])) return false;
    return true;
}

// One word from at.read, as the shell hands it; false at the line's end
// or at what ends the command (for sh, a comment too).
bool nextWord(Splitter& at, Shell shell) {
    if (at.ended) return false;
    while (isBlank(line.staged[at.read])) ++at.read;
    if (line.staged[at.read] == '\0') return false;
    if (shell == posixShell && line.staged[at.read] == '#') return false;
    const std::size_t first = at.written;
    line.arguments[line.count++] = line.words + at.written;
    if (shell == cmdShell)
        readRuntimeWord(at);
    else
        readShellWord(at, shell);
    if (noArgument(at, first)) {
        --line.count;
        at.written = first;
        return false;
    }
    line.origin[at.written] = line.stagedOrigin[at.read];
    line.words[at.written++] = '\0';
    return true;
}

void splitLine(Shell shell) {
    line.typed[lineCapacity] = '\0';
    line.unclosedQuote = false;
    stageLine(shell);
    line.count = 0;
    line.arguments[line.count++] = programName;
    Splitter at;
    while (line.count < argumentCapacity && nextWord(at, shell)) {
    }
    line.arguments[line.count] = nullptr;
}

sunweek::Line weekLine() {
    return {.argc = line.count,
            .argv = line.arguments,
            .kind = sunweek::kindOf(line.count, line.arguments).kind};
}

// Each quarter hour, as read once for the grid.
void readCells() {
    for (int day = 0; day < sunweek::daysPerWeek; ++day)
        for (int quarter = 0; quarter < quartersPerDay; ++quarter) {
            const char mark = sunweek::pictureMark(day, quarter);
            const sunweek::Answer answer = sunweek::answerFromEdges(
                day * sunweek::minutesPerDay + quarter * sunweek::minutesPerQuarter);
            line.cells[day * quartersPerDay + quarter] = {
                .errorlevel = answer.errorlevel,
                .mixed = mark == '*',
                .illegal = mark == '!',
                .colour = std::int16_t(sunweek::markColour(mark))};
        }
}

// A quarter hour's level as a painting starts from it: that of its first
// minute, and none where sundial gives no answer.
std::uint8_t paintedLevel(const PageCell& cell) {
    const bool noAnswer = cell.errorlevel > sunweek::highestPaintedLevel || cell.illegal;
    return noAnswer ? 0 : cell.errorlevel;
}

// The words of the warnings, as places in the typed line.
void takeWord(const char* text, int length) {
    if (line.spanCount >= spanCapacity || length <= 0) return;
    const std::size_t first = std::size_t(text - line.words);
    if (first >= lineCapacity) return;  // the program's own name
    line.spans[2 * line.spanCount] = line.origin[first];
    line.spans[2 * line.spanCount + 1] = line.origin[first + std::size_t(length) - 1] + 1;
    ++line.spanCount;
}

}  // namespace

PAGE_EXPORT(lineText) char* lineText() { return line.typed; }
// Whether the line read last holds a quote it never closes, which sh
// takes for a syntax error.
PAGE_EXPORT(unclosedQuote) int unclosedQuote() { return line.unclosedQuote ? 1 : 0; }
PAGE_EXPORT(lineCapacity) std::size_t pageLineCapacity() { return lineCapacity; }

// Reads the line written into lineText as the shell given hands it to
// sundial, with now the browser's wall clock as seconds in a zone of no
// offset; the number of its ranges, or -1 when it holds none and no kind
// switch alone either (sunweek's usage): a kind switch alone (/H) is a
// line that sundial answers.
PAGE_EXPORT(readLine) int readLine(int shell, std::int32_t now) {
    splitLine(Shell(shell));
    sundial::scanArguments(line.count, line.arguments);
    const sunweek::Line read = weekLine();
    const int ranges = sunweek::rangeCount(read);
    const bool kindAlone = read.kind != sundial::range && read.kind != sundial::noKind;
    if (ranges == 0 && !kindAlone) return -1;
    const bool shown = sunweek::weekShows(read.kind);
    sunweek::readWeekAt(shown ? read : sunweek::Line{.argc = read.argc, .argv = read.argv},
                        toolkit::CalendarSeconds(now));
    readCells();
    return ranges;
}

// A stroke starts from the week the line read last shows, or from an
// empty one when shown is false (no week shows).
PAGE_EXPORT(beginPainting) void beginPainting(bool shown) {
    for (int day = 0; day < sunweek::daysPerWeek; ++day)
        for (int quarter = 0; quarter < quartersPerDay; ++quarter)
            painting.levels[day][quarter] =
                shown ? paintedLevel(line.cells[day * quartersPerDay + quarter]) : 0;
}
PAGE_EXPORT(highestPaintedLevel) int highestPaintedLevel() { return sunweek::highestPaintedLevel; }
PAGE_EXPORT(paintQuarter) void paintQuarter(int day, int quarter, int level) {
    if (day < 0 || day >= sunweek::daysPerWeek || quarter < 0 || quarter >= quartersPerDay ||
        level < 0 || level > sunweek::highestPaintedLevel)
        return;
    painting.levels[day][quarter] = std::uint8_t(level);
}
// Writes the line of the painting into lineText, the painted switches
// first; its length, or -1 when it is longer than the page reads.
PAGE_EXPORT(writePaintedLine) int writePaintedLine() {
    constexpr int switches = int(sizeof paintedSwitches) - 1;
    std::memcpy(line.typed, paintedSwitches, sizeof paintedSwitches);
    char* ranges = line.typed + switches + 1;
    const int length = sunweek::writePainting(painting, ranges, int(lineCapacity) - switches - 1);
    if (length < 0) return -1;
    if (length == 0) return switches;
    line.typed[switches] = ' ';
    return switches + 1 + length;
}

// Whether the line's answer depends on the minute of the week alone, so
// that the week shows it.
PAGE_EXPORT(weekShown) bool weekShown() { return sunweek::weekShows(weekLine().kind); }
// The grid: its days and quarter hours, and what each cell shows: the
// text written on it and its colour (markColour's, -1 for a quarter hour
// of more than one answer, -2 where sundial ends with its illegal-day
// message).
PAGE_EXPORT(gridDays) int gridDays() { return sunweek::daysPerWeek; }
// A day's name as the report writes it (0: Sunday).
PAGE_EXPORT(dayName) const char* dayName(int day) {
    return day >= 0 && day < sunweek::daysPerWeek ? toolkit::weekdayNames[day] : "";
}
PAGE_EXPORT(gridQuarters) int gridQuarters() { return quartersPerDay; }
PAGE_EXPORT(cellText) const char* cellText(int day, int quarter) {
    static char text[4] = {};
    const PageCell& cell = line.cells[day * quartersPerDay + quarter];
    if (cell.mixed) return "*";
    const unsigned level = cell.errorlevel;
    int used = 0;
    if (level >= 100) text[used++] = char('0' + level / 100);
    if (level >= 10) text[used++] = char('0' + level / 10 % 10);
    text[used++] = char('0' + level % 10);
    text[used] = '\0';
    return text;
}
PAGE_EXPORT(cellColour) int cellColour(int day, int quarter) {
    const PageCell& cell = line.cells[day * quartersPerDay + quarter];
    if (cell.mixed) return -1;
    if (cell.illegal) return -2;
    return cell.colour;
}

// The colour of a mark of the legend (-1 for none).
PAGE_EXPORT(markColour) int markColour(int mark) { return sunweek::markColour(char(mark)); }

// Each writes one part of the report into the output text, in place of
// what it held.
PAGE_EXPORT(writeList) void writeList() {
    toolkit::web::clearOutput();
    if (sunweek::weekShows(weekLine().kind)) sunweek::printList();
}
// The number of warnings; the places of their words in spans.
PAGE_EXPORT(writeWarnings) int writeWarnings() {
    toolkit::web::clearOutput();
    line.spanCount = 0;
    sunweek::setWordSink(takeWord);
    const int warnings = sunweek::reviewLine(true, {});
    sunweek::setWordSink(nullptr);
    return warnings;
}
PAGE_EXPORT(spans) const std::uint32_t* spans() { return line.spans; }
PAGE_EXPORT(spanCount) int spanCount() { return line.spanCount; }
PAGE_EXPORT(writeSummary) void writeSummary(int warnings) {
    toolkit::web::clearOutput();
    sunweek::printSummary(warnings, warnings > 0 ? 1 : 0);
}
PAGE_EXPORT(writeReadings) void writeReadings() {
    toolkit::web::clearOutput();
    sunweek::printReadings();
}
PAGE_EXPORT(writeLegend) void writeLegend() {
    toolkit::web::clearOutput();
    if (sunweek::weekShows(weekLine().kind)) sunweek::printLegend();
}
PAGE_EXPORT(writeNow) void writeNow() {
    toolkit::web::clearOutput();
    if (sunweek::weekShows(weekLine().kind)) sunweek::printNow();
}
// The minute of the week that sundial reads for a local date and time, as
// SUNDIAL_NOW gives them: through the tools' zone of zoneText (TZ; empty
// for none) and back, as the wall clock's reading goes, so that the hour
// the tools' April change skips reads as the one before. -1 for no date
// of the calendar or no time of day.
PAGE_EXPORT(zoneText) char* zoneText() { return moment.zone; }
PAGE_EXPORT(momentMinute) int momentMinute(int year, int month, int day, int hour, int minute) {
    const toolkit::ClockDate date{
        .year = std::int16_t(year), .day = std::int8_t(day), .month = std::int8_t(month)};
    if (!toolkit::isCalendarDate(date) || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return -1;
    moment.zone[sizeof moment.zone - 1] = '\0';
    const toolkit::ZoneSettings zone =
        toolkit::zoneFromText(moment.zone[0] != '\0' ? moment.zone : nullptr);
    const toolkit::ClockTime time{.minutes = std::uint8_t(minute), .hours = std::uint8_t(hour)};
    const toolkit::TimeFields read =
        toolkit::breakDownLocal(toolkit::clockToCalendarSeconds(date, time, zone), zone);
    return read.weekday * sunweek::minutesPerDay + read.hours * 60 + read.minutes;
}

PAGE_EXPORT(writeAnswerAt) void writeAnswerAt(int minute) {
    toolkit::web::clearOutput();
    sunweek::printAnswerAt(minute);
    sunweek::flushReport();
}
PAGE_EXPORT(writeQuarter) void writeQuarter(int day, int quarter) {
    toolkit::web::clearOutput();
    sunweek::printQuarter(day, quarter);
    sunweek::flushReport();
}

// The pasted script, read as sunweek /B reads a file: for the shell given
// (0 by its first line, 1 cmd, 2 COMMAND.COM, 3 sh), with now the
// browser's wall clock as readLine takes it. Its report goes into the
// output text; the exit code sunweek gives. The line's week is read anew
// after it (readLine), as the script's calls read theirs.
PAGE_EXPORT(scriptText) char* scriptText() { return pastedScript; }
PAGE_EXPORT(scriptCapacity) std::size_t pageScriptCapacity() { return scriptCapacity; }
PAGE_EXPORT(checkPastedScript) int checkPastedScript(int shell, std::int32_t now) {
    constexpr sunweek::Shell shells[] = {sunweek::Shell::none, sunweek::Shell::cmd,
                                         sunweek::Shell::dos, sunweek::Shell::sh};
    toolkit::web::clearOutput();
    pastedScript[scriptCapacity] = '\0';
    const toolkit::LocalTime local{
        .reading = {.read = true}, .seconds = now, .fields = toolkit::breakDownLocal(now, {})};
    const sunweek::ScriptFindings found =
        sunweek::checkScript({.name = pastedScriptName, .text = pastedScript},
                             shells[shell >= 0 && shell <= 3 ? shell : 0], {}, local);
    sunweek::flushReport();
    return sunweek::exitCodeOf(found);
}

// What the last writer wrote, the report's own rows handed over first.
PAGE_EXPORT(outputText) const char* outputText() {
    sunweek::flushReport();
    return toolkit::web::outputText();
}
PAGE_EXPORT(outputSize) std::size_t outputSize() {
    sunweek::flushReport();
    return toolkit::web::outputSize();
}
PAGE_EXPORT(outputWhole) bool outputWhole() {
    sunweek::flushReport();
    return toolkit::web::outputWhole();
}
