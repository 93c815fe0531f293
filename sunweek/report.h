// sunweek's report of a line, printed to standard output through the
// report's writer: a summary, each range in plain words, the week as a
// picture of answers and its legend, the intervals in words or as the list
// for scripts, the warnings, the answer now and its next changes. The
// program and the week page print it from the same code.
#pragma once

#include "clock.h"
#include "command_line.h"
#include "week.h"

namespace sunweek {

// How sundial reads a line as a whole: the kind of answer it gives, and
// whether the line holds switches at all.
struct LineKind {
    int kind = sundial::range;
    bool switches = false;
};
// Whether an upper-cased word is one of sunweek's own switches, /L, /P,
// /G:shell and /B[:shell]: sundial would ignore it, and it is no part of the line under
// test.
constexpr char listSwitch = 'L';
constexpr char pauseSwitch = 'P';
constexpr char ladderSwitch = 'G';
constexpr char scriptSwitch = 'B';  // /B or /B:shell
bool isOwnSwitch(const char* word);
// Letters in either case as the same: a character, and length bytes of a
// against b's.
char upperCase(char c);
bool equalsAnyCase(const char* a, const char* b, int length);
// Whether a word of length bytes names one of the tools of the names
// given, as a call types it: in any case, in quotes, with a folder, a
// drive and .EXE or .COM, or without.
bool namesTool(const char* word, int length, const char* const* names, int count);
// The kind of a line whose arguments are already upper-cased: range mode
// for ranges alone, else the last kind switch, as sundial takes it.
LineKind kindOf(int argc, char* const* argv);
// Whether sundial's answer with that kind depends on the minute of the
// week alone, so that a week can show it.
bool weekShows(int kind);

// Reads the line for the printing below, with the clock's reading through
// the zone given for "now"; the week page passes the browser's wall clock
// instead, as seconds in a zone of no offset.
void readWeek(const Line& line, const toolkit::ZoneSettings& zone, const toolkit::LocalTime& local);
void readWeekAt(const Line& line, toolkit::CalendarSeconds now);

// For the week page: the mark of a quarter hour of the picture, and the
// colour of a mark: its place in the legend, where each errorlevel present
// has its own (-1 for the marks of no errorlevel: *, !).
char pictureMark(int day, int quarter);
int markColour(char mark);
// The words each warning is about, as each warning is given.
using WordSink = void (*)(const char* text, int length);
void setWordSink(WordSink sink);
// For a ladder of the line's answers: whether sundial gives the
// errorlevel (0 to 254) at some minute of the week, and the minutes it
// gives it, day by day ("Mon-Fri 08:00-17:00, Sat all day").
bool weekGives(int level);
void sayMinutesOf(int level);
// What sundial answers at a minute, in words, and what a quarter hour
// holds.
void printAnswerAt(int minute);
void printQuarter(int day, int quarter);

// The number of warnings, the line's completeness among them; each
// printed when shown is set, and "No warnings." when there is none.
int reviewLine(bool shown, toolkit::CommandLineCompleteness completeness);
// The warning of a line that may be cut, on standard error, for the list,
// which holds no warnings.
void printCutWarning(toolkit::CommandLineCompleteness completeness);
// The summary of the line: its ranges, warnings and exit code.
void printSummary(int warnings, int exitCode);
// Each range in plain words, and the minutes it really decides.
void printReadings();
// The answers of the week, a mark a quarter hour, a line an hour.
void printPicture();
// What each mark of the picture stands for.
void printLegend();
// Every interval in words.
void printIntervals();
// Every interval as a tab-separated line.
void printList();
// The answer now and its next changes, or why the clock gives none.
void printNow();

}  // namespace sunweek
