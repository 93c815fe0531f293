#include "report.h"

#include <cstddef>
#include <cstdint>

#include "check.h"
#include "clock.h"
#include "console.h"
#include "range.h"

namespace sunweek {
namespace {

constexpr int quartersPerDay = 96;
constexpr int minutesPerQuarter = 15;
// The most of a range's text that a line shows, within 80 columns.
constexpr int shownText = 40;

constexpr const char* listFormat = "%s\t%02d:%02d\t%02d:%02d\t%d\t%d%s\n";
constexpr const char* pictureHeader =
    "\nThe week, a mark a quarter hour:\n\n"
    "      Sun  Mon  Tue  Wed  Thu  Fri  Sat\n";
// The mark is a text of one character: the tools' own formatting has no %c.
constexpr const char* rangeLegendFormat = "  %s   errorlevel %3d  range %d: %.*s\n";
constexpr const char* noRangeLegend = "  .   errorlevel   0  no range holds\n";
constexpr const char* illegalLegendFormat =
    "  !   errorlevel 255  Illegal day specified, in range %d: %.*s\n";
constexpr const char* mixedLegend = "  *   more than one answer in the quarter hour\n";
constexpr const char* intervalsHeader = "\nThe intervals:\n\n";
constexpr const char* intervalFormat = "  %s %02d:%02d-%02d:%02d  errorlevel %3d  ";
constexpr const char* decidingRangeFormat = "range %d: %.*s\n";
constexpr const char* noRangeText = "no range holds\n";
constexpr const char* illegalFormat = "Illegal day specified, range %d: %.*s\n";
constexpr const char* warningsHeader = "\nWarnings:\n\n";
constexpr const char* noWarnings = "\nNo warnings.\n";
constexpr const char* warningFormat = "  range %d (%.*s):\n    ";
constexpr const char* unknownDayFormat =
    "%.*s is no day: sundial ends with \"Illegal day specified\" and 255\n";
constexpr const char* unknownDayWhere = "    at %s %02d:%02d-%02d:%02d\n";
constexpr const char* unknownDayNever = "    at no minute: earlier ranges always hold first\n";
constexpr const char* otherKeywordFormat = "%.*s is read as %s: %s\n";
constexpr const char* noClockTimeFormat = "%.*s is no time of day: read as %d, it %s at %s\n";
constexpr const char* noClockTimeNeverFormat =
    "%.*s is no time of day: read as %d, no minute of the day is %s it\n";
constexpr const char* startsAt = "starts the window";
constexpr const char* endsAt = "ends the window";
constexpr const char* wrapsFormat = "%.*s wraps beyond 16 bits; it is read as %d\n";
constexpr const char* levelRaisedFormat = "level %.*s is read as 1\n";
constexpr const char* levelLoweredFormat = "level %.*s is read as 255\n";
constexpr const char* ignoredFormat = "\"%.*s\" is ignored\n";
constexpr const char* noDayText = "decides no minute: it names no day\n";
constexpr const char* noTimeText =
    "decides no minute: no time of day lies from its start to its end\n";
constexpr const char* shadowedText =
    "decides no minute: earlier ranges hold at all of its minutes\n";
constexpr const char* nowFormat = "\nNow, %s %02d:%02d: sundial /R answers %d (";
constexpr const char* nowUnreadableFormat = "\nNow: not shown: the clock cannot be read: %s\n";
constexpr const char* nowRangeFormat = "range %d";
constexpr const char* nowNoRange = "no range holds";
constexpr const char* nowIllegal = "Illegal day specified";
constexpr const char* untilFormat = "),\n  until %s %02d:%02d, when it answers %d.\n";
constexpr const char* allWeek = "),\n  all week.\n";

constexpr const char* dayNames[daysPerWeek] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* keywordMeanings[sundial::dayKeywordCount] = {
    "Sunday",           "Monday",   "Tuesday",  "Wednesday",
    "Thursday",         "Friday",   "Saturday", "Saturday and Sunday",
    "Monday to Friday", "every day"};
constexpr char rangeMarks[] = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int rangeMarkCount = int(sizeof rangeMarks) - 1;

struct Week {
    Line line;
    int ranges = 0;
    long decided[rangeCapacity + 1] = {};  // minutes, by deciding range
    bool illegalUsed[rangeCapacity + 1] = {};
    bool noneUsed = false;
    bool mixedUsed = false;
    char marks[daysPerWeek][quartersPerDay] = {};
};
Week week;  // the line last read

char markFor(const Answer& answer) {
    if (answer.illegal) return '!';
    if (answer.range == 0) return '.';
    return answer.range <= rangeMarkCount ? rangeMarks[answer.range - 1] : '+';
}

int textLength(const char* text) {
    int length = 0;
    while (length < shownText && text[length] != '\0') ++length;
    return length;
}

void printRangeText(const char* format, int ordinal) {
    const char* text = rangeText(week.line, ordinal);
    toolkit::outputPrintf(format, ordinal, textLength(text), text);
}

using IntervalAction = void (*)(int first, int last, const Answer& answer);

// Calls each for every stretch of minutes with one answer, day by day.
void forEachInterval(IntervalAction each) {
    int first = 0;
    Answer answer = answerAt(week.line, 0);
    for (int minute = 1; minute <= minutesPerWeek; ++minute) {
        const bool dayEnds = minute % minutesPerDay == 0;
        const Answer next = minute < minutesPerWeek ? answerAt(week.line, minute) : answer;
        if (!dayEnds && next == answer && minute < minutesPerWeek) continue;
        each(first, minute - 1, answer);
        first = minute;
        answer = next;
    }
}

void printListLine(int first, int last, const Answer& answer) {
    const int day = first / minutesPerDay;
    const int from = first % minutesPerDay;
    const int to = last % minutesPerDay;
    toolkit::outputPrintf(listFormat, dayNames[day], from / 60, from % 60, to / 60, to % 60,
                          answer.errorlevel, answer.range, answer.illegal ? "\tillegal" : "");
}

void printInterval(int first, int last, const Answer& answer) {
    const int from = first % minutesPerDay;
    const int to = last % minutesPerDay;
    toolkit::outputPrintf(intervalFormat, dayNames[first / minutesPerDay], from / 60, from % 60,
                          to / 60, to % 60, answer.errorlevel);
    if (answer.illegal)
        printRangeText(illegalFormat, answer.range);
    else if (answer.range > 0)
        printRangeText(decidingRangeFormat, answer.range);
    else
        toolkit::outputPrintf("%s", noRangeText);
}

// The warnings, counted, and shown unless only the list is asked for.
struct Warnings {
    bool shown = true;
    int count = 0;
    int range = 0;
};

// Counts a warning; false when it is not to be shown.
bool startWarning(Warnings& warnings) {
    ++warnings.count;
    if (!warnings.shown) return false;
    if (warnings.count == 1) toolkit::outputPrintf("%s", warningsHeader);
    printRangeText(warningFormat, warnings.range);
    return true;
}

// The range whose unknown day is being told of, and whether any minute
// reaches it.
struct UnknownDay {
    int range = 0;
    bool reached = false;
};
UnknownDay unknownDay;

void printUnknownDayInterval(int first, int last, const Answer& answer) {
    if (!answer.illegal || answer.range != unknownDay.range) return;
    const int from = first % minutesPerDay;
    const int to = last % minutesPerDay;
    toolkit::outputPrintf(unknownDayWhere, dayNames[first / minutesPerDay], from / 60, from % 60,
                          to / 60, to % 60);
    unknownDay.reached = true;
}

void printUnknownDayMinutes(int range) {
    unknownDay = {.range = range};
    forEachInterval(printUnknownDayInterval);
    if (!unknownDay.reached) toolkit::outputPrintf("%s", unknownDayNever);
}

void printNoClockTime(const Note& note) {
    const int effective = effectiveTime(note.value, note.isStart);
    if (effective < 0) {
        toolkit::outputPrintf(noClockTimeNeverFormat, note.length, note.text, note.value,
                              note.isStart ? "after" : "before");
        return;
    }
    char clock[] = "00:00";
    clock[0] = char('0' + effective / 1000);
    clock[1] = char('0' + effective / 100 % 10);
    clock[3] = char('0' + effective / 10 % 10);
    clock[4] = char('0' + effective % 10);
    toolkit::outputPrintf(noClockTimeFormat, note.length, note.text, note.value,
                          note.isStart ? startsAt : endsAt, clock);
}

void printNote(const Note& note, void* context) {
    Warnings& warnings = *static_cast<Warnings*>(context);
    if (!startWarning(warnings)) return;
    switch (note.finding) {
    case Finding::unknownDay:
        toolkit::outputPrintf(unknownDayFormat, note.length, note.text);
        printUnknownDayMinutes(warnings.range);
        break;
    case Finding::otherKeyword:
        toolkit::outputPrintf(otherKeywordFormat, note.length, note.text,
                              sundial::dayKeywordText(note.keyword), keywordMeanings[note.keyword]);
        break;
    case Finding::noClockTime: printNoClockTime(note); break;
    case Finding::wraps:
        toolkit::outputPrintf(wrapsFormat, note.length, note.text, note.value);
        break;
    case Finding::levelRaised:
        toolkit::outputPrintf(levelRaisedFormat, note.length, note.text);
        break;
    case Finding::levelLowered:
        toolkit::outputPrintf(levelLoweredFormat, note.length, note.text);
        break;
    case Finding::ignoredText: toolkit::outputPrintf(ignoredFormat, note.length, note.text); break;
    }
}

void printIdle(Warnings& warnings, Idle idle) {
    const char* why = nullptr;
    switch (idle) {
    case Idle::decides:
    case Idle::neverReached: return;  // its unknown day says so
    case Idle::noDay: why = noDayText; break;
    case Idle::noTime: why = noTimeText; break;
    case Idle::shadowed: why = shadowedText; break;
    }
    if (startWarning(warnings)) toolkit::outputPrintf("%s", why);
}

}  // namespace

// One pass over the week: the picture's marks and what each range decides.
bool readWeek(const Line& line) {
    // Field by field: a whole Week as a temporary would not fit DOS's stack.
    week.line = line;
    week.ranges = rangeCount(line);
    if (week.ranges == 0 || week.ranges > rangeCapacity) return false;
    for (int range = 0; range <= rangeCapacity; ++range) {
        week.decided[range] = 0;
        week.illegalUsed[range] = false;
    }
    week.noneUsed = false;
    week.mixedUsed = false;
    for (int minute = 0; minute < minutesPerWeek; ++minute) {
        const Answer answer = answerAt(week.line, minute);
        week.decided[answer.range] += answer.range > 0 ? 1 : 0;
        if (answer.illegal) week.illegalUsed[answer.range] = true;
        if (answer.range == 0) week.noneUsed = true;
        char& mark = week.marks[minute / minutesPerDay][minute % minutesPerDay / minutesPerQuarter];
        const char now = markFor(answer);
        if (minute % minutesPerQuarter == 0)
            mark = now;
        else if (mark != now)
            mark = '*';
        if (mark == '*') week.mixedUsed = true;
    }
    return true;
}

void printPicture() {
    toolkit::outputPrintf("%s", pictureHeader);
    for (int hour = 0; hour < 24; ++hour) {
        toolkit::outputPrintf("  %02d", hour);
        for (int day = 0; day < daysPerWeek; ++day)
            toolkit::outputPrintf(" %.4s", week.marks[day] + std::ptrdiff_t(hour) * 4);
        toolkit::outputPrintf("\n");
    }
    toolkit::outputPrintf("\n");
}

void printLegend() {
    for (int range = 1; range <= week.ranges; ++range) {
        if (week.decided[range] == 0 && !week.illegalUsed[range]) continue;
        const char* text = rangeText(week.line, range);
        if (week.illegalUsed[range]) {
            toolkit::outputPrintf(illegalLegendFormat, range, textLength(text), text);
            continue;
        }
        const sundial::RangeReading reading = sundial::readRange(text, std::int16_t(range));
        const char mark[] = {markFor({.range = std::int16_t(range)}), '\0'};
        toolkit::outputPrintf(rangeLegendFormat, mark, sundial::exitCodeFor(reading.level), range,
                              textLength(text), text);
    }
    if (week.noneUsed) toolkit::outputPrintf("%s", noRangeLegend);
    if (week.mixedUsed) toolkit::outputPrintf("%s", mixedLegend);
}

void printIntervals() {
    toolkit::outputPrintf("%s", intervalsHeader);
    forEachInterval(printInterval);
}

void printList() { forEachInterval(printListLine); }

// The number of warnings, each shown when shown is set.
int reviewRanges(bool shown) {
    Warnings warnings{.shown = shown};
    for (int range = 1; range <= week.ranges; ++range) {
        warnings.range = range;
        const char* text = rangeText(week.line, range);
        inspectRange(text, std::int16_t(range), printNote, &warnings);
        printIdle(warnings, whyIdle(text, std::int16_t(range), week.decided[range]));
    }
    if (shown && warnings.count == 0) toolkit::outputPrintf("%s", noWarnings);
    return warnings.count;
}

void printNow(const toolkit::ZoneSettings& zone) {
    toolkit::CalendarSeconds seconds = 0;
    const toolkit::ClockReading reading = toolkit::readCalendarSeconds(seconds, zone);
    if (!reading.read) {
        toolkit::outputPrintf(nowUnreadableFormat, reading.reason);
        return;
    }
    const toolkit::TimeFields now = toolkit::breakDownLocal(seconds, zone);
    const int minute = now.weekday * minutesPerDay + now.hours * 60 + now.minutes;
    const Answer answer = answerAt(week.line, minute);
    toolkit::outputPrintf(nowFormat, dayNames[now.weekday], now.hours, now.minutes,
                          answer.errorlevel);
    if (answer.illegal)
        toolkit::outputPrintf("%s", nowIllegal);
    else if (answer.range > 0)
        toolkit::outputPrintf(nowRangeFormat, answer.range);
    else
        toolkit::outputPrintf("%s", nowNoRange);
    for (int step = 1; step < minutesPerWeek; ++step) {
        const int later = (minute + step) % minutesPerWeek;
        const Answer next = answerAt(week.line, later);
        if (next == answer) continue;
        const int inDay = later % minutesPerDay;
        toolkit::outputPrintf(untilFormat, dayNames[later / minutesPerDay], inDay / 60, inDay % 60,
                              next.errorlevel);
        return;
    }
    toolkit::outputPrintf("%s", allWeek);
}

}  // namespace sunweek
