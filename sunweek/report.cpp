/*
 * Turns the answers that a line of ranges gives over a week into text: warnings, readings, a
 * picture with its legend, intervals, a tab-separated list and the next changes from now. readWeek
 * or readWeekAt has to run first: it fills the one shared report with the time and passes the line
 * to readLine, which finds the edges and then gathers minutes, levels and marks. The printers then
 * walk the week with nextStretch or ask for single minutes with answerFromEdges, and word what
 * they find through say and sayText. The picture is built when first needed. A reviewLine that
 * merely counts lets a later one that prints pass over the ranges without a warning.
 */
#include "report.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "characters.h"
#include "check.h"
#include "clock.h"
#include "console.h"
#include "number.h"
#include "range.h"
#include "tool_names.h"
#include "writer.h"

namespace sunweek {
namespace {

constexpr int minutesPerHour = 60;
// The most of a range's text that a heading or an interval shows.
constexpr int shownText = 40;
// Bounds the search in two ways: printNextChanges stops after this many changes, and after as many
// weeks when there are fewer. With 5 it looks 5 * 7 = 35 days ahead, and reachDays adds today to
// make 36.
constexpr int nextChanges = 5;
// Arrays of this size are indexed by the errorlevel itself, 0 to 255.
constexpr int levelCount = 256;
// A day of a condensed minute list holds at most these intervals.
constexpr int dayIntervalCapacity = 48;

// The fields are the day, first minute, last minute, errorlevel and range number, parted by tabs.
// The last %s brings its own tab when sundial ends at an unknown day, so the other lines have five
// fields and no empty sixth. The range is 0 where none holds.
constexpr const char* listFormat = "%s\t%s\t%s\t%d\t%d%s\n";
constexpr const char* summaryFormat = "sunweek: %d range%s, %d warning%s; exit code %d\n";
constexpr const char* readingsHeader = "\nThe ranges, as sundial reads them:\n\n";
constexpr const char* readingFormat = "  range %d, ";
constexpr const char* readingNoTime = ", at no time of day";
constexpr const char* readingWindowFormat = ", %s through %s, errorlevel %d";
constexpr const char* readingLevelFormat = ", errorlevel %d";
// Ends in "at " because sayMinutes goes on from there, just as after unknownDayText. Its words for
// no minutes at all, neverMinutes, are phrased to fit the same place.
constexpr const char* readingIllegalFormat =
    ": sundial ends here with \"Illegal day specified\" and 255, at ";
constexpr const char* readingNeverText = ": never read, since an earlier range ends the reading";
constexpr const char* readingTakenText = "; earlier ranges take all of it";
constexpr const char* readingPartText = "; earlier ranges take part of it: it decides ";
constexpr const char* pictureHeader = "\nThe week, a mark a quarter hour:\n\n";
constexpr const char* pictureDayFormat = " %s ";
constexpr const char* legendMarkFormat = "  %s   errorlevel %3d  ";
constexpr const char* legendRangesFormat = "range%s ";
constexpr const char* legendNoRange = "no range holds";
constexpr const char* legendField = "sundial's answer";
constexpr const char* legendIllegalFormat =
    "  !   errorlevel 255  \"Illegal day specified\", at range %d\n";
constexpr const char* legendMixed = "  *   more than one answer in the quarter hour\n";
constexpr const char* legendSharedStart = "  +   errorlevels";
constexpr const char* legendSharedEnd = ": more answers than marks\n";
constexpr const char* legendNowFormat = "  >   now, %s %02d:%02d%s\n";
constexpr const char* legendPretend = ", pretend (" TOOLKIT_PRETEND_CLOCK ")";
constexpr const char* intervalsHeader = "\nThe intervals:\n\n";
constexpr const char* intervalFormat = "  %s %s-%s  errorlevel %3d  %s\n";
// An interval and the range that decides it, said at once.
constexpr const char* intervalRangeFormat = "  %s %s-%s  errorlevel %3d  %s%d: ";
constexpr const char* rangeWord = "range ";
constexpr const char* illegalRangeWords = "Illegal day specified, range ";
constexpr const char* answerRangeFormat = "%s%d: ";
constexpr const char* warningsHeader = "\nWarnings:\n";
constexpr const char* noWarnings = "\nNo warnings.\n";
constexpr const char* lineHeading = "\n  the line:\n";
constexpr const char* rangeHeadingFormat = "\n  range %d, ";
constexpr const char* warningStart = "    ";
constexpr const char* cutFormat =
    "the line may be cut short: the system hands a program at most %d characters of "
    "it, and %s; split it into shorter calls\n";
constexpr const char* noShellLineText = "the shell gave no CMDLINE with the whole line";
constexpr const char* otherShellLineText =
    "the CMDLINE that the shell left holds another call's line, so it was not read";
constexpr const char* programNameText =
    " is a tool's name, not a range: the line is what follows the program's "
    "name in the call; leave it out\n";
constexpr const char* toolNames[] = {TOOL_NAMES};
constexpr const char* noRangeKindText = "no /R: sundial shows its help screen and returns 255\n";
constexpr const char* kindAfterFormat = "%s comes after /R: sundial answers %s, not the ranges";
constexpr const char* kindFormat = "%s: sundial answers %s, not the ranges";
// A second sentence for the answers that a week cannot show.
constexpr const char* dateKindText =
    ". That answer depends on the date, not on the minute of the week, so no "
    "week is shown.\n";
constexpr const char* switchWordText =
    " is read as a switch, and sundial ignores it: a word that begins with "
    "/ or - is no part of a range (a level is written right after its "
    "range, as in WK:0800-1700/5)\n";
constexpr const char* unknownDayText =
    " is no day: sundial ends with \"Illegal day specified\" and 255 at ";
constexpr const char* neverMinutes = "no minute: earlier ranges always hold first";
// The day sets a word that is read as another day was most likely meant
// for, and a window that a blank split from its days.
#define DAY_SETS "Monday to Friday is WK, Saturday and Sunday WN"
constexpr const char* otherKeywordFormat = " is read as %s: %s; " DAY_SETS "\n";
constexpr const char* splitWindowText = "; a blank splits ";
constexpr const char* splitWindowFixText = " from its window: write ";
constexpr const char* noClockTimeFormat = " is no time of day: read as %d, it %s at %s\n";
constexpr const char* noClockTimeNeverFormat =
    " is no time of day: read as %d, no minute of the day is %s it\n";
constexpr const char* startsAt = "starts the window";
constexpr const char* endsAt = "ends the window";
constexpr const char* wrapsFormat = " wraps beyond 16 bits; it is read as %d\n";
constexpr const char* levelRaisedText = "level ";
constexpr const char* raisedText = " is read as 1\n";
constexpr const char* loweredText =
    " is read as 255, which a script cannot tell from sundial's 255 for an "
    "error: use a level from 1 to 254\n";
constexpr const char* levelErrorText =
    " cannot be told from sundial's 255 for an error: use a level from 1 "
    "to 254\n";
constexpr const char* ignoredText = " is ignored\n";
constexpr const char* colonTimeFormat =
    " is read as %d, so that it %s at %s: a time is written as four digits "
    "without a colon, %04d\n";
constexpr const char* hoursAloneFormat =
    " is read as %d, so that it %s at %s: a time is written as four digits, "
    "hours then minutes, %04d\n";
constexpr const char* dayAsEndFormat =
    " after the - is read as the end, 0: the days end at the -, so the window "
    "is %s 00:00 alone; " DAY_SETS ", or join the days with #, as in M#TU#W#TH#F\n";
constexpr const char* minusAsEndFormat =
    ": its - is read as the start of the end, so the end is %d and the window "
    "runs from 00:00 to %s\n";
constexpr const char* emptyEndText =
    ": the end is empty and read as 0, so the window ends at 00:00; without "
    "the - it runs to 24:00\n";
constexpr const char* acrossMidnightFormat =
    "a window cannot cross midnight: no time of day lies from %02d:%02d to "
    "%02d:%02d; split it into ";
constexpr const char* inclusiveEndFormat =
    "its first minute, %02d:%02d, is range %d's, whose window ends there: an "
    "end is inclusive; start this one at %04d, or end range %d at %04d\n";
constexpr const char* aprilSundayText =
    "on the first Sunday of April, the tools' daylight change, sundial reads "
    "the clock's 02:00-02:59 as 01:00-01:59";
constexpr const char* aprilSundayDateFormat = " (next on %02d/%02d/%04d)";
constexpr const char* aprilSundayAnswerFormat =
    ": at 02:%02d it answers %d, where the week shows %d; give 01:00-01:59 the "
    "answers of 02:00-02:59, or set TZ without a daylight name (TZ=%s%d)\n";
constexpr const char* noDayText = "decides no minute: it names no day\n";
constexpr const char* noTimeText =
    "decides no minute: no time of day lies from its start to its end\n";
constexpr const char* shadowedText =
    "decides no minute: earlier ranges hold at all of its minutes\n";
constexpr const char* stoppedFormat =
    "decides no minute: at all of its minutes sundial ends first at range %d's unknown day\n";
constexpr const char* partlyStoppedFormat =
    "decides no minute: earlier ranges hold at some of its minutes, and at the others "
    "sundial ends first at range %d's unknown day\n";
constexpr const char* nowFormat = "\nNow, %s %02d:%02d: sundial answers %d (";
constexpr const char* nowUnreadableFormat = "\nNow: not shown: the clock cannot be read: %s\n";
#define LAST_YEAR TOOLKIT_TEXT(TOOLKIT_LAST_CLOCK_YEAR)
constexpr const char* nowPastLastYear =
    "\nNow: sundial answers 255: the clock reads a date past " LAST_YEAR ".\n";
constexpr const char* pastLastYearText =
    "the clock reads a date past " LAST_YEAR
    ", where sundial's calendar ends: it\n"
    "    answers 255 now, whatever the line; set the clock to " LAST_YEAR " or earlier\n";
// 2099 is a common year; past its last minute sundial reads no date.
constexpr int daysInLastYear = 365;
constexpr const char* calendarEndFormat =
    "  %s 01/01/%d 00:00  it answers 255: sundial reads no date past " LAST_YEAR "\n";
constexpr const char* nowRangeFormat = "range %d";
constexpr const char* nowNoRange = "no range holds";
constexpr const char* nowIllegal = "Illegal day specified";
constexpr const char* nowEnd = ").\n";
constexpr const char* nowPretend = "Now is a " TOOLKIT_PRETEND_NOTE ".\n";
constexpr const char* nextHeader = "The next changes:\n";
constexpr const char* nextFormat = "  %s %02d/%02d/%04d %02d:%02d  it answers %d\n";
constexpr const char* shiftFormat =
    "  %s %02d/%02d/%04d %02d:%02d  the system's clock goes %s to %02d:%02d\n";
constexpr const char* allWeek = "It answers the same all week.\n";

constexpr const char* const* dayNames = toolkit::weekdayNames;
constexpr const char* upperDayNames[daysPerWeek] = {"SUN", "MON", "TUE", "WED",
                                                    "THU", "FRI", "SAT"};
constexpr const char* fullDayNames[daysPerWeek] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};
// Indexed by sundial's keyword number, so the order has to follow that of dayKeywordText. sayDays
// also takes entry 7 directly for Saturday and Sunday.
constexpr const char* keywordMeanings[sundial::dayKeywordCount] = {
    "Sunday",           "Monday",   "Tuesday",  "Wednesday",
    "Thursday",         "Friday",   "Saturday", "Saturday and Sunday",
    "Monday to Friday", "every day"};
// Indexed by kind: what sundial answers, in words.
constexpr const char* kindAnswers[sundial::kindCount] = {
    "",
    "the quarter hour of the day",
    "the day of the month",
    "the day of the week",
    "the month",
    "the year",
    "the ranges",
    "the hour",
    "the minute of the hour",
};
// The marks of the answers: an errorlevel's own below 62, the others
// taking the marks no present errorlevel has, from the last.
constexpr char levelMarks[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Less one for the string's NUL: 62 marks, with '0' at index 0, 'A' at 10, 'a' at 36 and 'z' at
// 61.
constexpr int levelMarkCount = int(sizeof levelMarks) - 1;
// Kept out of levelMarks, as are '!' and '*', so that the legend can tell a shared mark from a
// level's own by comparing characters.
constexpr char sharedMark = '+';

// Apart from the rest, whose zeros need no room in a DOS program's image.
Line reportLine;

// The state that all functions here share. Arrays by range have keptReadings + 1 places, since
// ranges count from 1 and 0 stands for no range. A range numbered above keptReadings has no place
// in them, and its figures are worked out from the week's stretches at each call.
struct Report {
    int ranges = 0;
    toolkit::ZoneSettings zone;
    // The minute of the week, counted from Sunday 00:00, or noMinute when there is no clock to go
    // by. Wednesday 14:05 is 3 * 1440 + 845 = 5165.
    int now = noMinute;
    // Belongs to now and is to be used only while now is not noMinute: readWeek leaves it as it
    // was when the clock cannot be read.
    toolkit::CalendarSeconds nowSeconds = 0;
    const char* unreadable = nullptr;
    bool pretend = false;       // "now" is a pretend clock's
    bool pastLastYear = false;  // the clock reads a date past sundial's calendar
    // By range, for the kept ones: the minutes it decides, and whether
    // sundial ends at its unknown day at some minute.
    long decided[keptReadings + 1] = {};
    // Not cleared for numbers beyond the line's ranges, so a value of an earlier line may stay
    // there. decided is cleared throughout, which is why gives looks at it first.
    std::uint8_t level[keptReadings + 1] = {};
    bool illegalReached[keptReadings + 1] = {};
    // Once the line's warnings are counted: the kept ranges without one,
    // which the warnings' printing need not look at again.
    bool counted = false;
    // Filled by a reviewLine that does not print, and of meaning only while counted is true.
    // readLine sets counted to false, so that a new line does not inherit the marks of the old
    // one.
    bool unwarned[keptReadings + 1] = {};
    // The errorlevels that some minute of the week gives by a range or by no range. The 255 of an
    // unknown day is left out, since it has the mark '!' and a legend line of its own.
    bool levelPresent[levelCount] = {};
    // For levels from 62 up an entry is set only if the level is present; otherwise it may hold a
    // mark of an earlier line. Look at levelPresent before reading one.
    char marks[levelCount] = {};
    bool shared = false;
    // Holds this line's marks only once pictured is true, so go through readPicture before reading
    // it.
    char picture[daysPerWeek][quartersPerDay] = {};
    bool mixed = false;
    bool pictured = false;
};
Report report;
// Null while nobody listens; tellWord then does nothing.
WordSink wordSink = nullptr;

// An unknown day is tested first because its errorlevel is not entered in levelPresent, so marks
// may have nothing for it.
char markFor(const Answer& answer) {
    if (answer.illegal) return '!';
    return report.marks[answer.errorlevel];
}

// Levels below 62 claim their own marks before any higher level looks for a free one, so a low
// level looks the same in every line's picture. With 0, 5, 61, 100 and 255 present, 61 keeps 'z',
// 100 finds that taken and gets 'y', and 255 gets 'x'.
void assignMarks() {
    bool used[levelMarkCount] = {};
    for (int level = 0; level < levelMarkCount; ++level)
        if (report.levelPresent[level]) used[level] = true;
    int free = levelMarkCount - 1;
    report.shared = false;
    for (int level = 0; level < levelCount; ++level) {
        if (level < levelMarkCount) {
            report.marks[level] = levelMarks[level];
            continue;
        }
        if (!report.levelPresent[level]) continue;
        while (free >= 0 && used[free]) --free;
        // All 62 marks are taken. This level and the present ones above it share '+', and
        // printLegend lists them together.
        if (free < 0) {
            report.marks[level] = sharedMark;
            report.shared = true;
            continue;
        }
        // Marked as used although free moves down at once: the while loop above reads used to find
        // the next place, and the two have to agree.
        used[free] = true;
        report.marks[level] = levelMarks[free--];
    }
}

// A clock time hhmm as "hh:mm", for the texts' %s.
struct ClockText {
    // The initial value supplies the colon and the closing NUL. clockText overwrites the four
    // digits around them.
    char text[6] = "00:00";
};
// Takes hours and minutes as one decimal number, not a count of minutes: 1730 gives "17:30" and 5
// gives "00:05". The number must lie from 0 to 9999, or the first character is no digit.
ClockText clockText(int hhmm) {
    ClockText clock;
    clock.text[0] = char('0' + hhmm / 1000);
    clock.text[1] = char('0' + hhmm / 100 % 10);
    clock.text[3] = char('0' + hhmm / 10 % 10);
    clock.text[4] = char('0' + hhmm % 10);
    return clock;
}

// Its clock as a text: the quicker, for the many of a report.
ClockText clockOf(int minuteOfDay) { return clockText(minuteOfDay / 60 * 100 + minuteOfDay % 60); }

void sayClock(int minuteOfDay) { say("%s", clockOf(minuteOfDay).text); }

const char* textOf(int range) { return keptText(range); }
int lengthOf(const char* text) { return int(std::strlen(text)); }

void sayRange(int range, int limit) {
    const char* text = textOf(range);
    sayText(text, lengthOf(text), limit);
}

// The answers that a condensed minute list gathers.
// The minutes of a range, or with a level those of every range that
// gives it (and of no range for 0).
struct Wanted {
    int range = 0;
    bool illegal = false;
    // At -1 the range and illegal fields select the minutes. From 0 up the level does, and the
    // other two are not looked at.
    int level = -1;
    bool matches(const Answer& answer) const {
        // An unknown day answers 255 too, so without the test of illegal its minutes would be
        // listed among those of a range with level 255.
        if (level >= 0) return !answer.illegal && answer.errorlevel == level;
        return answer.range == range && answer.illegal == illegal;
    }
};

// The intervals of one day as minutes of that day, 0 to 1439, both ends held. more says that
// further intervals did not fit, which is shown as "and more".
struct DayIntervals {
    int count = 0;
    bool more = false;
    std::int16_t first[dayIntervalCapacity] = {};
    std::int16_t last[dayIntervalCapacity] = {};
};

bool sameIntervals(const DayIntervals& a, const DayIntervals& b) {
    if (a.count != b.count || a.more != b.more) return false;
    for (int i = 0; i < a.count; ++i)
        if (a.first[i] != b.first[i] || a.last[i] != b.last[i]) return false;
    return true;
}

// Says one run of equal days and sets any, so that the next run starts with a comma. A run without
// intervals says nothing and leaves any alone, which is how sayMinutes learns at the end that
// there was no minute at all.
void sayDayIntervals(int fromDay, int toDay, const DayIntervals& day, bool& any) {
    if (day.count == 0) return;
    say(any ? ", %s" : "%s", dayNames[fromDay]);
    if (toDay > fromDay) say("-%s", dayNames[toDay]);
    any = true;
    // The whole day from 00:00 to 23:59 in one interval. sayMinutes joins touching stretches
    // first, so a day cut up by edges still comes here as one.
    if (day.count == 1 && day.first[0] == 0 && day.last[0] == minutesPerDay - 1) {
        say(" all day");
        return;
    }
    for (int i = 0; i < day.count; ++i) {
        say(i == 0 ? " " : ", ");
        sayClock(day.first[i]);
        say("-");
        sayClock(day.last[i]);
    }
    if (day.more) say(" and more");
}

// The minutes whose answer is the one wanted, day by day, days of the same
// intervals in a row joined: "Mon-Fri 17:01-18:00, Sat all day".
void sayMinutes(const Wanted& wanted) {
    DayIntervals previous;
    DayIntervals current;
    int runStart = 0;
    bool any = false;
    Stretch stretch;
    // The stretch is read one ahead and kept from day to day: the inner loop stops at the first
    // stretch of the next day, which that day then starts with. A stretch has to lie within one
    // day, since both its ends are counted from the same midnight.
    bool more = nextStretch(stretch);
    for (int day = 0; day < daysPerWeek; ++day) {
        current = {};
        for (; more && stretch.first < (day + 1) * minutesPerDay; more = nextStretch(stretch)) {
            if (!wanted.matches(stretch.answer)) continue;
            const int first = stretch.first - day * minutesPerDay;
            const int last = stretch.last - day * minutesPerDay;
            // Edges of other ranges can cut a wanted time in two. Stretches 480-599 and 600-719,
            // both wanted, become one interval, 08:00-11:59, and take one place of the capacity.
            if (current.count > 0 && current.last[current.count - 1] == first - 1) {
                current.last[current.count - 1] = std::int16_t(last);
            } else if (current.count < dayIntervalCapacity) {
                current.first[current.count] = std::int16_t(first);
                current.last[current.count++] = std::int16_t(last);
            } else {
                current.more = true;
            }
        }
        // The days from runStart to the one before had the same intervals, and this one differs,
        // so they are said now. For Monday to Friday 17:01-18:00 and Saturday all day, Sunday's
        // empty run goes silently at Monday, "Mon-Fri" is said at Saturday, and Saturday is left
        // to the call after the loop.
        if (day > 0 && !sameIntervals(current, previous)) {
            sayDayIntervals(runStart, day - 1, previous, any);
            runStart = day;
        }
        previous = current;
    }
    sayDayIntervals(runStart, daysPerWeek - 1, previous, any);
    if (!any) say("%s", neverMinutes);
}

int levelOf(int range) { return sundial::exitCodeFor(readingOf(range).level); }

// Counts the minutes at which this range gives the answer, without those where sundial ends at its
// unknown day. For a kept range this is a lookup; for a later one it walks the whole week, so
// avoid calling it in a loop over minutes.
long minutesDecided(int range) {
    if (range <= keptReadings) return report.decided[range];
    long minutes = 0;
    for (Stretch stretch; nextStretch(stretch);)
        if (stretch.answer.range == range && !stretch.answer.illegal)
            minutes += stretch.last - stretch.first + 1;
    return minutes;
}

bool illegalReached(int range) {
    if (range <= keptReadings) return report.illegalReached[range];
    for (Stretch stretch; nextStretch(stretch);)
        if (stretch.answer.range == range && stretch.answer.illegal) return true;
    return false;
}

// The minutes that the range would hold if no other came before it, which callers compare with
// minutesDecided. Both ends of a window count: WK:0800-1700 has 1020 - 480 + 1 = 541 minutes a day
// and 2705 in the week. A window with no time of day gives 0.
long windowMinutes(const sundial::RangeReading& reading) {
    const DayWindow window = dayWindowOf(reading);
    if (window.first == noMinute) return 0;
    long minutes = 0;
    for (int day = 0; day < daysPerWeek; ++day)
        if (reading.days[day]) minutes += window.last - window.first + 1;
    return minutes;
}

// The reading's days in words, Monday first: "every day", "Monday to
// Friday", "Monday, Wednesday and Friday".
void sayDays(const sundial::RangeReading& reading) {
    // Sunday first, like reading.days. The loop below compares day by day, so that a set of Monday
    // to Friday is recognised however it was written.
    constexpr bool working[daysPerWeek] = {false, true, true, true, true, true, false};
    int count = 0;
    bool isWorking = true;
    for (int day = 0; day < daysPerWeek; ++day) {
        count += reading.days[day] ? 1 : 0;
        isWorking = isWorking && reading.days[day] == working[day];
    }
    if (count == daysPerWeek || count == 0 || isWorking) {
        say("%s", count == daysPerWeek ? "every day" : count == 0 ? "no day" : "Monday to Friday");
        return;
    }
    if (count == 2 && reading.days[0] && reading.days[6]) {
        say("%s", keywordMeanings[7]);
        return;
    }
    int named = 0;
    // Runs from 1 to 7 and takes the remainder, which puts Sunday at the end. The count made
    // before tells which name is the last: for Monday, Wednesday and Friday the second gets a
    // comma and the third an "and".
    for (int day = 1; day <= daysPerWeek; ++day) {
        const int d = day % daysPerWeek;
        if (!reading.days[d]) continue;
        ++named;
        say(named == 1 ? "%s" : named == count ? " and %s" : ", %s", fullDayNames[d]);
    }
}

void printReading(int range) {
    say(readingFormat, range);
    sayRange(range, noLimit);
    const sundial::RangeReading reading = readingOf(range);
    if (reading.illegalDay != nullptr) {
        // With an unknown day that sundial never gets to there are no minutes to list, so the
        // reading says that it is not read instead.
        if (!illegalReached(range)) {
            say("%s\n", readingNeverText);
            return;
        }
        say("%s", readingIllegalFormat);
        sayMinutes({.range = range, .illegal = true});
        say("\n");
        return;
    }
    say(": ");
    sayDays(reading);
    const DayWindow window = dayWindowOf(reading);
    const int level = sundial::exitCodeFor(reading.level);
    if (window.first == noMinute) {
        say("%s", readingNoTime);
        say(readingLevelFormat, level);
    } else {
        say(readingWindowFormat, clockOf(window.first).text, clockOf(window.last).text, level);
    }
    // Three outcomes: nothing decided of a window with minutes means that all of it is taken, less
    // than the whole means a part and lists what is left, and the whole needs no words. A range
    // without days or times has a whole of 0 and gets neither remark.
    const long decided = minutesDecided(range);
    const long whole = windowMinutes(reading);
    if (whole > 0 && decided == 0) say("%s", readingTakenText);
    if (decided > 0 && decided < whole) {
        say("%s", readingPartText);
        sayMinutes({.range = range});
    }
    say("\n");
}

// The warnings, counted, and shown unless only the list is asked for;
// a range's heading once, before its first.
struct Warnings {
    bool shown = true;
    int count = 0;
    int range = 0;  // 0: the line itself
    bool headed = false;
};

// The gate that warnings pass: it counts first, then says whether to print. Call it only once the
// fault is certain, since the call itself counts, and print nothing when it returns false. The
// title comes with the first warning and the heading with the first of each range, so a line
// without warnings shows neither.
bool startWarning(Warnings& warnings) {
    ++warnings.count;
    if (!warnings.shown) return false;
    if (warnings.count == 1) say("%s", warningsHeader);
    if (!warnings.headed) {
        if (warnings.range == 0) {
            say("%s", lineHeading);
        } else {
            say(rangeHeadingFormat, warnings.range);
            sayRange(warnings.range, shownText);
            say(":\n");
        }
        warnings.headed = true;
    }
    say("%s", warningStart);
    return true;
}

void sayNoteText(const Note& note) { sayText(note.text, note.length, shownText); }

// Called after startWarning has said to print, so a review that only counts reports no words to
// the sink.
void tellWord(const char* text, int length) {
    if (wordSink != nullptr) wordSink(text, length);
}

void printNoClockTime(const Note& note) {
    // A negative result means that no minute of the day meets the comparison, and the text then
    // names the side on which none lies. Otherwise it is the clock time at which the window really
    // starts or ends, as hhmm.
    const int effective = effectiveTime(note.value, note.isStart);
    sayNoteText(note);
    if (effective < 0) {
        say(noClockTimeNeverFormat, note.value, note.isStart ? "after" : "before");
        return;
    }
    say(noClockTimeFormat, note.value, note.isStart ? startsAt : endsAt, clockText(effective).text);
}

// "8:00" as 0800: the digits before the colon as hours, after as minutes.
int meantTime(const Note& note) {
    // The loop ends at the colon alone, so the note must be one whose text has a colon, as for
    // Finding::colonTime. "8:30" gives 8 * 100 + 30 = 830, which the format shows as 0830.
    const char* colon = note.text;
    while (*colon != ':') ++colon;
    return int(toolkit::readNumber(note.text)) * 100 + toolkit::readNumber(colon + 1);
}

void printColonTime(const Note& note) {
    const int effective = effectiveTime(note.value, note.isStart);
    sayNoteText(note);
    say(colonTimeFormat, note.value, note.isStart ? startsAt : endsAt,
        clockText(effective < 0 ? 0 : effective).text, meantTime(note));
}

// The range's two halves, before and after midnight, from the minutes
// that the comparison lets in first and last.
void printAcrossMidnight(const Note& note) {
    // The note's text is the range from its days on, so it is read again here for its parts.
    // WK:2200-0600/5 is taken apart into WK, 2200, 0600 and /5, and suggested as WK:2200-2400/5
    // and WK:0000-0600/5.
    const sundial::RangeReading reading = sundial::readRange(note.text, 1);
    const int first = effectiveTime(reading.start, true);
    const int last = effectiveTime(reading.end, false);
    say(acrossMidnightFormat, first / 100, first % 100, last / 100, last % 100);
    const char* days = note.text;
    const int daysLength = int(reading.daysEnd - days);
    // levelText starts after the separator, so one step back takes that in and the level can be
    // repeated as written. With no level the empty text keeps it out of both halves.
    const char* level = reading.levelText != nullptr ? reading.levelText - 1 : "";
    sayText(days, daysLength, shownText);
    say(":%04d-2400", first);
    if (*level != '\0') sayText(level, lengthOf(level), shownText);
    say(" and ");
    sayText(days, daysLength, shownText);
    say(":0000-%04d", last);
    if (*level != '\0') sayText(level, lengthOf(level), shownText);
    say("\n");
}

// "WK 0800-1700": a window of its own after days without one, which a
// blank split from them; else the line's end.
void sayWindowSplit(int range) {
    const char* window = textOf(range);
    const char* days = range > 1 ? textOf(range - 1) : "";
    // Looks at the range before this one: this text must start with a digit and have a '-', and
    // the earlier one must have no ':' and be no switch. For "WK 0800-1700" range 2 is the unknown
    // day, and the advice is to write WK:0800-1700. The first range has nothing before it, so days
    // is empty and the advice is left out.
    const bool split = toolkit::isDigit(window[0]) && std::strchr(window, '-') != nullptr &&
                       *days != '\0' && std::strchr(days, ':') == nullptr &&
                       !sundial::isSwitch(days);
    if (split) {
        say("%s", splitWindowText);
        sayText(days, lengthOf(days), shownText);
        say("%s", splitWindowFixText);
        sayText(days, lengthOf(days), shownText);
        say(":");
        sayText(window, lengthOf(window), shownText);
    }
    say("\n");
}

// Called by inspectReading for each thing it finds in a range's text, with the Warnings of
// reviewRange as its context. The gate comes first, so that in a counting review no case below
// runs. The cases end their own lines, since some add advice after the fixed text.
void printNote(const Note& note, void* context) {
    Warnings& warnings = *static_cast<Warnings*>(context);
    if (!startWarning(warnings)) return;
    tellWord(note.text, note.length);
    switch (note.finding) {
    case Finding::unknownDay:
        sayNoteText(note);
        say("%s", unknownDayText);
        sayMinutes({.range = warnings.range, .illegal = true});
        sayWindowSplit(warnings.range);
        break;
    case Finding::otherKeyword:
        sayNoteText(note);
        say(otherKeywordFormat, sundial::dayKeywordText(note.keyword),
            keywordMeanings[note.keyword]);
        break;
    case Finding::noClockTime: printNoClockTime(note); break;
    case Finding::wraps:
        sayNoteText(note);
        say(wrapsFormat, note.value);
        break;
    // These three share their start and the level's text, and differ in the sentence after it.
    case Finding::levelRaised:
    case Finding::levelLowered:
    case Finding::levelIsError:
        say("%s", levelRaisedText);
        sayNoteText(note);
        say("%s", note.finding == Finding::levelRaised    ? raisedText
                  : note.finding == Finding::levelLowered ? loweredText
                                                          : levelErrorText);
        break;
    case Finding::ignoredText:
        say("\"");
        sayNoteText(note);
        say("\"%s", ignoredText);
        break;
    case Finding::colonTime: printColonTime(note); break;
    case Finding::hoursAlone:
        sayNoteText(note);
        say(hoursAloneFormat, note.value, note.isStart ? startsAt : endsAt,
            clockText(effectiveTime(note.value, note.isStart)).text, note.value * 100);
        break;
    // The note's text is the word after the '-'. The day that remains is looked up at the start of
    // the range's own text, which is why the range's number is needed here.
    case Finding::dayAsEnd:
        sayNoteText(note);
        say(dayAsEndFormat, keywordMeanings[sundial::dayKeywordAt(textOf(warnings.range))]);
        break;
    case Finding::minusAsEnd:
        sayNoteText(note);
        say(minusAsEndFormat, note.value,
            clockText(effectiveTime(note.value, false) < 0 ? 0 : effectiveTime(note.value, false))
                .text);
        break;
    case Finding::emptyEnd:
        say("-");
        sayNoteText(note);
        say("%s", emptyEndText);
        break;
    case Finding::acrossMidnight: printAcrossMidnight(note); break;
    }
}

// The first range whose unknown day sundial ends at within a window's
// minutes, and whether it does so at all of them; range 0 when at none.
struct Stop {
    int range = 0;
    bool everywhere = false;
};

// Looks at the window's minutes on the days the range names, stepping from edge to edge, since the
// answer does not change between two edges. The range kept is the first one met in the order of
// the week. One minute with another answer is enough to make everywhere false.
Stop stopWithin(const sundial::RangeReading& reading) {
    const DayWindow window = dayWindowOf(reading);
    Stop stop{};
    bool everywhere = true;
    if (window.first == noMinute) return stop;
    for (int day = 0; day < daysPerWeek; ++day) {
        if (!reading.days[day]) continue;
        const int last = day * minutesPerDay + window.last;
        for (int minute = day * minutesPerDay + window.first; minute <= last;
             minute = nextEdge(minute)) {
            const Answer answer = answerFromEdges(minute);
            if (!answer.illegal) everywhere = false;
            if (answer.illegal && stop.range == 0) stop.range = answer.range;
        }
    }
    // Without a range found there was no stop, even if the loops met no minute at all and left
    // everywhere true.
    stop.everywhere = stop.range != 0 && everywhere;
    return stop;
}

// A range that decides no minute because sundial ends before it, at some
// or all of its minutes, is said so: no earlier range holds there.
void printShadowed(const sundial::RangeReading& reading) {
    const Stop stop = stopWithin(reading);
    if (stop.range == 0)
        say("%s", shadowedText);
    else
        say(stop.everywhere ? stoppedFormat : partlyStoppedFormat, stop.range);
}

void printIdle(Warnings& warnings, const sundial::RangeReading& reading, Idle idle) {
    const char* why = nullptr;
    switch (idle) {
    // Silent cases, or the same range would be warned of twice. A window across midnight is left
    // out below for the same reason: its note has already suggested the two halves.
    case Idle::decides:
    case Idle::neverReached: return;  // its unknown day says so
    case Idle::noDay: why = noDayText; break;
    case Idle::noTime:
        if (crossesMidnight(reading)) return;  // said with its split
        why = noTimeText;
        break;
    case Idle::shadowed:
        // Worded apart from the others, since the text depends on whether sundial ends first at an
        // unknown day and that takes another walk through the window.
        if (startWarning(warnings)) printShadowed(reading);
        return;
    }
    if (startWarning(warnings)) say("%s", why);
}

// The first minute of a window taken by an earlier window that ends at
// that very minute, on the first day where that happens, when the two give
// other answers: with the same errorlevel no script sees the difference.
void reviewInclusiveEnd(Warnings& warnings, const sundial::RangeReading& reading) {
    // With WK:1200-1700/2 after WK:0800-1200/1, Monday's 12:00 is minute 1440 + 720 = 2160 and
    // range 1 answers it. The levels differ and range 1's window ends at 720, where this one
    // starts, so the advice is to start at 1201 or to end range 1 at 1159.
    const DayWindow window = dayWindowOf(reading);
    // A window from 00:00 has no minute before it for the other to end at.
    if (window.first == noMinute || window.first == 0 || minutesDecided(warnings.range) == 0)
        return;
    for (int day = 0; day < daysPerWeek; ++day) {
        if (!reading.days[day]) continue;
        const int minute = day * minutesPerDay + window.first;
        const Answer first = answerFromEdges(minute);
        // Only an earlier range that really answers can have taken the minute. No range, this
        // range itself and an unknown day are passed over, and the next day is tried.
        if (first.range == 0 || first.range >= warnings.range || first.illegal) continue;
        if (first.errorlevel == sundial::exitCodeFor(reading.level)) return;
        const sundial::RangeReading earlier = readingOf(first.range);
        if (dayWindowOf(earlier).last != window.first) continue;
        const int after = window.first + 1;
        // Not negative, because windows from 00:00 have been sent back above. One warning is
        // enough, so the loop ends with the first day that fits.
        const int before = window.first - 1;
        if (!startWarning(warnings)) return;
        say(inclusiveEndFormat, window.first / 60, window.first % 60, first.range,
            after / 60 * 100 + after % 60, first.range, before / 60 * 100 + before % 60);
        return;
    }
}

// The first Sunday of April on or after now whose hour from 02:00 is still
// to come, in the years of the April rule and the calendar; its date, or
// no year when there is none.
toolkit::ClockDate nextAprilSunday() {
    constexpr int firstYearOfAprilRule = 1987;
    if (report.now == noMinute) return {};
    const toolkit::TimeFields today = toolkit::breakDownLocal(report.nowSeconds, report.zone);
    // This year and the next are enough: if this April's Sunday is over, the next one is a year
    // on. Years before the rule or past the calendar are left out, which can leave no date at all.
    for (int year = today.yearsSince1900 + 1900; year <= today.yearsSince1900 + 1901; ++year) {
        if (year < firstYearOfAprilRule || year > toolkit::lastClockYear) continue;
        // The first seven days of a month hold exactly one Sunday, so the first match is the one
        // wanted.
        for (int day = 1; day <= daysPerWeek; ++day) {
            // Months count from 1 in a ClockDate and from 0 in TimeFields, so April is 4 here and
            // 3 in isAprilSunday.
            const toolkit::ClockDate date{
                .year = std::int16_t(year), .day = std::int8_t(day), .month = 4};
            // The end of the hour from 02:00, not its start, so that the date still counts while
            // that hour is running.
            const toolkit::CalendarSeconds three =
                toolkit::clockToCalendarSeconds(date, {.hours = 3}, report.zone);
            if (toolkit::breakDownLocal(three, report.zone).weekday != 0) continue;
            // Ahead of now, by the difference of the wrapping counts.
            if (std::int32_t(std::uint32_t(three) - std::uint32_t(report.nowSeconds)) > 0)
                return date;
            // This year's Sunday is over; go on with the next year rather than with later days of
            // this April.
            break;
        }
    }
    return {};
}

// The tools' zone reads the hour from 02:00 on its April change Sunday
// back as the hour before (README, "The hour before"): the line is warned
// where sundial then answers other than the week shows.
void reviewAprilSunday(Warnings& warnings) {
    // Sunday is day 0 of the week, so its 02:00 is minute 120 and no day has to be added.
    constexpr int readBack = 2 * minutesPerHour;  // Sunday's 02:00
    if (!report.zone.daylight || !weekShows(kindOf(reportLine.argc, reportLine.argv).kind)) return;
    for (int minute = 0; minute < minutesPerHour; ++minute) {
        // Compares each minute of the hour with the one 60 minutes before and warns at the first
        // difference. For WN:0230-0500/4 alone, 02:00 to 02:29 agree; at minute 30 the week shows
        // 4 while 01:30 gives 0, so the warning names 02:30.
        const Answer shown = answerFromEdges(readBack + minute);
        const Answer read = answerFromEdges(readBack - minutesPerHour + minute);
        if (shown.errorlevel == read.errorlevel) continue;
        if (!startWarning(warnings)) return;
        say("%s", aprilSundayText);
        const toolkit::ClockDate date = nextAprilSunday();
        if (date.year != 0) say(aprilSundayDateFormat, date.month, date.day, date.year);
        say(aprilSundayAnswerFormat, minute, read.errorlevel, shown.errorlevel,
            report.zone.standardName, int(report.zone.offsetSeconds / 3600));
        return;
    }
}

bool isKindSwitch(const char* word) { return sundial::kindOfSwitch(word[1]) != sundial::noKind; }

// A word sundial takes for a switch of no meaning: its / or - begins
// no range.
bool isIgnoredSwitch(const char* word) {
    // The switches that mean something are taken out one by one: the quiet switch, the kinds, and
    // this program's own. isSwitch comes first because it makes sure that there is a second
    // character to look at.
    return sundial::isSwitch(word) && word[1] != sundial::quietSwitch && !isKindSwitch(word) &&
           !isOwnSwitch(word);
}

// A kind switch that takes the place of the ranges or of /R; one asked for
// alone (sundial /Q /H) is what the line means.
void reviewKind(Warnings& warnings) {
    const LineKind kind = kindOf(reportLine.argc, reportLine.argv);
    if (kind.kind == sundial::range) return;
    bool afterRange = false;
    // kindOf returns the last kind on the line, so if that is not /R but an /R is there, the other
    // one comes after it and wins. That decides between the two texts below.
    for (int i = 1; i < reportLine.argc; ++i)
        afterRange = afterRange || (sundial::isSwitch(reportLine.argv[i]) &&
                                    reportLine.argv[i][1] == sundial::kindSwitches[sundial::range]);
    const bool alone = kind.kind != sundial::noKind && !afterRange && rangeCount(reportLine) == 0;
    // alone stands before the gate, so that a line such as /Q /H is not counted as a warning.
    if (alone || !startWarning(warnings)) return;
    if (kind.kind == sundial::noKind) {
        say("%s", noRangeKindText);
        return;
    }
    const char switchText[] = {'/', sundial::kindSwitches[kind.kind], '\0'};
    say(afterRange ? kindAfterFormat : kindFormat, switchText, kindAnswers[kind.kind]);
    // dateKindText ends the line itself, so the newline is needed only for the kinds that a week
    // can show.
    say("%s", weekShows(kind.kind) ? "\n" : dateKindText);
}

const char* cutReason(toolkit::CommandLineCompleteness completeness) {
    return completeness.otherLineSetAside ? otherShellLineText : noShellLineText;
}

void reviewCompleteness(Warnings& warnings, toolkit::CommandLineCompleteness completeness) {
    // The order matters in this and the similar tests below: startWarning counts when it is
    // called, so the condition has to be settled before it.
    if (!completeness.mayBeCut || !startWarning(warnings)) return;
    say(cutFormat, completeness.kept, cutReason(completeness));
}

void reviewClock(Warnings& warnings) {
    if (report.pastLastYear && startWarning(warnings)) say("%s", pastLastYearText);
}

void reviewSwitchWords(Warnings& warnings) {
    for (int i = 1; i < reportLine.argc; ++i) {
        const char* word = reportLine.argv[i];
        // The loop goes on after a false from the gate, since each such word is a warning of its
        // own and has to be counted even when nothing is printed.
        if (!isIgnoredSwitch(word) || !startWarning(warnings)) continue;
        tellWord(word, lengthOf(word));
        sayText(word, lengthOf(word), shownText);
        say("%s", switchWordText);
    }
}

bool isToolName(const char* word) {
    return namesTool(word, lengthOf(word), toolNames, int(std::size(toolNames)));
}

// A call pasted whole: sundial would read the program's name as a range.
void reviewProgramName(Warnings& warnings, const char* text) {
    if (!isToolName(text) || !startWarning(warnings)) return;
    tellWord(text, lengthOf(text));
    sayText(text, lengthOf(text), shownText);
    say("%s", programNameText);
}

void reviewRange(Warnings& warnings) {
    const int range = warnings.range;
    const char* text = textOf(range);
    const sundial::RangeReading reading = readingOf(range);
    reviewProgramName(warnings, text);
    // The notes come before the idle check, which leaves out what they have already said of an
    // unknown day or of a window across midnight.
    inspectReading(text, reading, printNote, &warnings);
    printIdle(warnings, reading, whyIdle(reading, minutesDecided(range)));
    // Such a range has no days and no window of its own to compare with an earlier one.
    if (reading.illegalDay != nullptr) return;
    reviewInclusiveEnd(warnings, reading);
}

// One walk through the week fills all that is kept by range and by level. It needs the edges from
// readEdges and the number in report.ranges, so readLine calls it last.
void readAnswers() {
    for (int range = 0; range <= keptReadings; ++range) {
        report.decided[range] = 0;
        report.illegalReached[range] = false;
    }
    for (bool& present : report.levelPresent) present = false;
    for (int range = 1; range <= keptReadings && range <= report.ranges; ++range)
        report.level[range] = std::uint8_t(levelOf(range));
    for (Stretch stretch; nextStretch(stretch);) {
        const Answer& answer = stretch.answer;
        if (answer.range <= keptReadings && answer.illegal)
            report.illegalReached[answer.range] = true;
        // Range 0 is counted as well: its place collects the minutes that no range holds.
        if (answer.range <= keptReadings && !answer.illegal)
            report.decided[answer.range] += stretch.last - stretch.first + 1;
        if (!answer.illegal) report.levelPresent[answer.errorlevel] = true;
    }
    // Needs levelPresent complete, as the low levels reserve their marks first. The marks may now
    // be others than before, so the picture is given up and drawn again when next asked for.
    assignMarks();
    report.pictured = false;
}

// The picture's marks, when a part of the report first needs them.
void readPicture() {
    if (report.pictured) return;
    report.pictured = true;
    report.mixed = false;
    for (Stretch stretch; nextStretch(stretch);) {
        const char mark = markFor(stretch.answer);
        for (int quarter = stretch.first / minutesPerQuarter;
             quarter <= stretch.last / minutesPerQuarter; ++quarter) {
            char& cell = report.picture[quarter / quartersPerDay][quarter % quartersPerDay];
            // A stretch there from the quarter's first minute sets the mark, which also replaces
            // what an earlier line left; one that starts later can only keep it or turn it into
            // '*'. If '3' holds through 17:00 and '0' from 17:01, quarter 68 (minutes 1020 to
            // 1034) gets '3' and then '*', and quarter 69 a plain '0'. This relies on the
            // stretches coming in order and without gaps.
            const bool starts = stretch.first <= quarter * minutesPerQuarter;
            if (starts)
                cell = mark;
            else if (cell != mark)
                cell = '*';
            report.mixed = report.mixed || cell == '*';
        }
    }
}

// The order is needed: readEdges supplies the stretches that readAnswers walks, and the number of
// ranges has to be known before their levels are read. The time is the caller's to set.
void readLine(const Line& line) {
    reportLine = line;
    report.ranges = rangeCount(line);
    report.counted = false;
    readEdges(line);
    readAnswers();
}

using IntervalAction = void (*)(int first, int last, const Answer& answer);

// Calls each for every stretch of minutes with one answer, day by day.
void forEachInterval(IntervalAction each) {
    Stretch stretch;
    bool more = nextStretch(stretch);
    while (more) {
        const int first = stretch.first;
        const Answer answer = stretch.answer;
        // The first minute of the next day. An answer that lasts past midnight is cut there, so
        // that the actions can take day and times from first and last.
        const int dayEnd = (first / minutesPerDay + 1) * minutesPerDay;
        int last = stretch.last;
        // more is assigned before the other tests, so when the loop stops at another answer or
        // another day, stretch already holds the start of the next interval and none is lost.
        while ((more = nextStretch(stretch)) && stretch.first < dayEnd && stretch.answer == answer)
            last = stretch.last;
        each(first, last, answer);
    }
}

void printListLine(int first, int last, const Answer& answer) {
    const int day = first / minutesPerDay;
    const int from = first % minutesPerDay;
    const int to = last % minutesPerDay;
    // Its clocks as texts: the quicker, for the longest part of a list.
    sayUnbroken(listFormat, dayNames[day], clockOf(from).text, clockOf(to).text, answer.errorlevel,
                answer.range, answer.illegal ? "\tillegal" : "");
}

void printInterval(int first, int last, const Answer& answer) {
    const char* day = dayNames[first / minutesPerDay];
    const ClockText from = clockOf(first % minutesPerDay);
    const ClockText to = clockOf(last % minutesPerDay);
    if (answer.range == 0) {
        say(intervalFormat, day, from.text, to.text, answer.errorlevel,
            reportLine.kind == sundial::range ? legendNoRange : legendField);
        return;
    }
    say(intervalRangeFormat, day, from.text, to.text, answer.errorlevel,
        answer.illegal ? illegalRangeWords : rangeWord, answer.range);
    sayRange(answer.range, shownText);
    say("\n");
}

// Whether a range decides some minute with that level.
bool gives(int range, int level) {
    // Both parts are needed: a range whose minutes are all taken has a level but gives it at no
    // minute, and so does not belong in the legend.
    if (range <= keptReadings) return report.decided[range] > 0 && report.level[range] == level;
    return minutesDecided(range) > 0 && levelOf(range) == level;
}

// The ranges that give a level, "range 1" or "ranges 2, 4 and 5".
// In one pass over the ranges: each is said once the next is found, when
// it is known whether it is the last.
void sayRangesOf(int level) {
    // held is the range found last and not yet said. For 2, 4 and 5: at 4 it says "ranges 2", at 5
    // it says ", 4", and after the loop " and 5". A single range is not said until after the loop,
    // with "range" in the singular.
    int found = 0;
    int held = 0;
    for (int range = 1; range <= report.ranges; ++range) {
        if (!gives(range, level)) continue;
        if (found == 1) say(legendRangesFormat, "s");
        if (found > 0) say(found == 1 ? "%d" : ", %d", held);
        held = range;
        ++found;
    }
    if (found <= 1) say(legendRangesFormat, "");
    if (found > 0) say(found == 1 ? "%d" : " and %d", held);
    say("\n");
}

// "range 1: WK:0800-1700/3", "no range holds", as an answer's own words.
void sayAnswer(const Answer& answer) {
    if (answer.range == 0) {
        say("%s", reportLine.kind == sundial::range ? legendNoRange : legendField);
        return;
    }
    say(answerRangeFormat, answer.illegal ? illegalRangeWords : rangeWord, answer.range);
    sayRange(answer.range, shownText);
}

}  // namespace

// Changes the letters a to z alone and leaves other characters as they are, whatever the locale.
char upperCase(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Compares length characters and fails when b ends before that. If a ends first, its NUL differs
// from b's character, so neither text is read beyond its end.
bool equalsAnyCase(const char* a, const char* b, int length) {
    for (int i = 0; i < length; ++i)
        if (upperCase(a[i]) != upperCase(b[i]) || b[i] == '\0') return false;
    return true;
}

// Strips a word down to a bare program name: with ABC among the names, "C:\BIN\ABC.EXE" in quotes
// loses the quotes, then all up to the last separator, then the extension. The length goes along
// with each step, so the word need not end in a NUL.
bool namesTool(const char* word, int length, const char* const* names, int count) {
    if (length >= 2 && word[0] == '"' && word[length - 1] == '"') {
        ++word;
        length -= 2;
    }
    const char* name = word;
    for (int i = 0; i < length; ++i)
        if (word[i] == '\\' || word[i] == '/' || word[i] == ':') name = word + i + 1;
    length -= int(name - word);
    // More than four characters, so that a word that is nothing but an extension keeps it and does
    // not become an empty name.
    if (length > 4 && (equalsAnyCase(name + length - 4, ".EXE", 4) ||
                       equalsAnyCase(name + length - 4, ".COM", 4)))
        length -= 4;
    for (int i = 0; i < count; ++i)
        if (int(std::strlen(names[i])) == length && equalsAnyCase(name, names[i], length))
            return true;
    return false;
}

// The switches of this program, which kindOf and isIgnoredSwitch keep apart from sundial's. The
// ladder's must have a colon, the script's may have one, and the list's and the pause's must stand
// alone; with anything else after the letter the word counts as sundial's.
bool isOwnSwitch(const char* word) {
    if (!sundial::isSwitch(word)) return false;
    if (word[1] == ladderSwitch && word[2] == ':') return true;
    if (word[1] == scriptSwitch && (word[2] == '\0' || word[2] == ':')) return true;
    return (word[1] == listSwitch || word[1] == pauseSwitch) && word[2] == '\0';
}

// False for a 255 that comes only from an unknown day, since readAnswers does not enter that as a
// level. The level is used as an index and must lie from 0 to 255.
bool weekGives(int level) { return report.levelPresent[level]; }

void sayMinutesOf(int level) { sayMinutes({.level = level}); }

// The last kind switch wins. A line without any of sundial's switches is a line of ranges, while
// one with switches but no kind among them stays at noKind: "/Q WK" is noKind, and "WK" alone is
// range.
LineKind kindOf(int argc, char* const* argv) {
    LineKind found{.kind = sundial::noKind};
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (!sundial::isSwitch(word) || isOwnSwitch(word)) continue;
        found.switches = true;
        if (const int kind = sundial::kindOfSwitch(word[1]); kind != sundial::noKind)
            found.kind = kind;
    }
    if (!found.switches) found.kind = sundial::range;
    return found;
}

// True where the answer follows from the minute of the week alone. The day of the month, the month
// and the year do not, so no week can be drawn for them.
bool weekShows(int kind) {
    return kind == sundial::range || kind == sundial::noKind || kind == sundial::quarterHour ||
           kind == sundial::dayOfWeek || kind == sundial::hourOfDay ||
           kind == sundial::minuteOfHour;
}

void readWeek(const Line& line, const toolkit::ZoneSettings& zone,
              const toolkit::LocalTime& local) {
    report.zone = zone;
    report.unreadable = nullptr;
    // Set back first, so that after a failed reading the time of an earlier call is not taken for
    // now.
    report.now = noMinute;
    report.pretend = local.reading.pretend != nullptr;
    report.pastLastYear = local.pastLastYear;
    if (local.reading.read) {
        const toolkit::TimeFields& now = local.fields;
        report.nowSeconds = local.seconds;
        report.now = now.weekday * minutesPerDay + now.hours * minutesPerHour + now.minutes;
    } else {
        report.unreadable = local.reading.reason;
    }
    readLine(line);
}

// For a time that the caller gives instead of a clock. The zone is the default one, and now is set
// in any case, so nothing here can be unreadable or pretended.
void readWeekAt(const Line& line, toolkit::CalendarSeconds now) {
    report.zone = {};
    report.unreadable = nullptr;
    report.pretend = false;
    report.pastLastYear = false;
    report.nowSeconds = now;
    const toolkit::TimeFields fields = toolkit::breakDownLocal(now, report.zone);
    report.now = fields.weekday * minutesPerDay + fields.hours * minutesPerHour + fields.minutes;
    readLine(line);
}

// Draws the picture at the first call for a line; later calls are plain lookups. The day counts
// from Sunday 0 and the quarter from 0 to 95.
char pictureMark(int day, int quarter) {
    readPicture();
    return report.picture[day][quarter];
}

// No range's 0 the first colour; the others in the order of their levels.
int markColour(char mark) {
    // With levels 0, 3 and 7 present their marks get colours 0, 1 and 2; without level 0 the first
    // present one still gets 1. Levels that share '+' have the colour of the lowest of them. '!'
    // and '*' are no level's mark and give -1, for the caller to deal with.
    if (report.levelPresent[0] && report.marks[0] == mark) return 0;
    int colour = 1;
    for (int level = 1; level < levelCount; ++level) {
        if (!report.levelPresent[level]) continue;
        if (report.marks[level] == mark) return colour;
        ++colour;
    }
    return -1;
}

void setWordSink(WordSink sink) { wordSink = sink; }

void printAnswerAt(int minute) {
    const Answer answer = answerFromEdges(minute);
    say("%s ", dayNames[minute / minutesPerDay]);
    sayClock(minute % minutesPerDay);
    say(": sundial answers %d (", answer.errorlevel);
    sayAnswer(answer);
    say(")");
}

void printQuarter(int day, int quarter) {
    const int first = day * minutesPerDay + quarter * minutesPerQuarter;
    say("%s ", dayNames[day]);
    sayClock(first % minutesPerDay);
    say("-");
    sayClock(first % minutesPerDay + minutesPerQuarter - 1);
    say(":");
    Answer previous;
    // Goes from edge to edge within the 15 minutes and leaves out edges at which the answer stays
    // the same. A quarter marked '*' thus reads as its first answer, followed by ", from 17:01"
    // and the next.
    for (int minute = first; minute < first + minutesPerQuarter; minute = nextEdge(minute)) {
        const Answer answer = answerFromEdges(minute);
        if (minute != first && answer == previous) continue;
        if (minute != first) {
            say(", from ");
            sayClock(minute % minutesPerDay);
        }
        say(" errorlevel %d (", answer.errorlevel);
        sayAnswer(answer);
        say(")");
        previous = answer;
    }
}

// Written with errorPrintf rather than say and counted in no Warnings, so it can be given outside
// a review and does not change its number.
void printCutWarning(toolkit::CommandLineCompleteness completeness) {
    toolkit::errorPrintf(cutFormat, completeness.kept, cutReason(completeness));
}

// Returns the same number whether it prints or not. The warnings on the line itself come first,
// under one heading, while range is still 0; those of the ranges follow in order.
int reviewLine(bool shown, toolkit::CommandLineCompleteness completeness) {
    Warnings warnings{.shown = shown};
    reviewCompleteness(warnings, completeness);
    reviewClock(warnings);
    reviewKind(warnings);
    reviewAprilSunday(warnings);
    reviewSwitchWords(warnings);
    if (reportLine.kind == sundial::range) {
        for (int range = 1; range <= report.ranges; ++range) {
            const bool kept = range <= keptReadings;
            // Such a range would add nothing to the count either, so passing over it changes
            // neither the text nor the number. Ranges above keptReadings have no place in unwarned
            // and are looked at again.
            if (shown && kept && report.counted && report.unwarned[range]) continue;
            const int before = warnings.count;
            warnings.range = range;
            warnings.headed = false;
            reviewRange(warnings);
            // Compares the count before and after, so a range is taken for clear only if none of
            // its checks raised a warning.
            if (!shown && kept) report.unwarned[range] = warnings.count == before;
        }
    }
    if (!shown) report.counted = true;
    if (shown && warnings.count == 0) say("%s", noWarnings);
    return warnings.count;
}

void printSummary(int warnings, int exitCode) {
    say(summaryFormat, report.ranges, report.ranges == 1 ? "" : "s", warnings,
        warnings == 1 ? "" : "s", exitCode);
}

void printReadings() {
    if (report.ranges == 0 || reportLine.kind != sundial::range) return;
    say("%s", readingsHeader);
    for (int range = 1; range <= report.ranges; ++range) printReading(range);
}

// An hour's row of the picture, put together whole: a row is said at
// once, not a day's marks at a time.
struct PictureRow {
    // Four characters for the mark of now and the hour, five for each day (a blank and four
    // quarters), and the NUL: 4 + 35 + 1 = 40. The unwritten last place stays zero and ends the
    // text.
    char text[4 + daysPerWeek * 5 + 1] = {};
};
// Reads the picture as it stands, so readPicture has to come first, as it does in printPicture.
PictureRow pictureRow(int hour, bool now) {
    PictureRow row;
    const ClockText clock = clockText(hour * 100);
    const char start[] = {now ? '>' : ' ', ' ', clock.text[0], clock.text[1]};
    int used = 0;
    for (const char c : start) row.text[used++] = c;
    for (int day = 0; day < daysPerWeek; ++day) {
        row.text[used++] = ' ';
        for (int quarter = 0; quarter < 4; ++quarter)
            row.text[used++] = report.picture[day][hour * 4 + quarter];
    }
    return row;
}

void printPicture() {
    readPicture();
    // noMinute is handed on undivided, since a quotient of it could be taken for a real day or
    // hour.
    const int nowDay = report.now == noMinute ? noMinute : report.now / minutesPerDay;
    const int nowHour = report.now == noMinute ? noMinute : report.now % minutesPerDay / 60;
    // The five blanks stand over the hour column and the blank before Sunday's marks. A
    // three-letter name with a blank on both sides is then as wide as a day's four marks and their
    // blank, which keeps the columns in line.
    say("%s     ", pictureHeader);
    for (int day = 0; day < daysPerWeek; ++day)
        say(day + 1 < daysPerWeek ? pictureDayFormat : " %s\n",
            day == nowDay ? upperDayNames[day] : dayNames[day]);
    for (int hour = 0; hour < 24; ++hour) say("%s\n", pictureRow(hour, hour == nowHour).text);
    say("\n");
}

void printLegend() {
    // The marks alone would not need the picture, but report.mixed is set while it is drawn, and
    // the line for '*' depends on it.
    readPicture();
    for (int level = 0; level < levelCount; ++level) {
        // The test of levelPresent has to come first, since the mark of an absent level may be
        // left from another line. Levels with the shared mark are gathered in one line after the
        // loop.
        if (!report.levelPresent[level] || report.marks[level] == sharedMark) continue;
        const char mark[] = {report.marks[level], '\0'};
        say(legendMarkFormat, mark, level);
        if (reportLine.kind != sundial::range)
            say("%s\n", legendField);
        else if (level == 0)
            say("%s\n", legendNoRange);
        else
            sayRangesOf(level);
    }
    if (report.shared) {
        say("%s", legendSharedStart);
        bool first = true;
        for (int level = 0; level < levelCount; ++level) {
            if (!report.levelPresent[level] || report.marks[level] != sharedMark) continue;
            say(first ? " %d" : ", %d", level);
            first = false;
        }
        say("%s", legendSharedEnd);
    }
    for (int range = 1; range <= report.ranges; ++range)
        if (illegalReached(range)) say(legendIllegalFormat, range);
    if (report.mixed) say("%s", legendMixed);
    if (report.now != noMinute)
        say(legendNowFormat, upperDayNames[report.now / minutesPerDay],
            report.now % minutesPerDay / 60, report.now % 60, report.pretend ? legendPretend : "");
}

void printIntervals() {
    say("%s", intervalsHeader);
    forEachInterval(printInterval);
}

void printList() { forEachInterval(printListLine); }

namespace {

// Minutes from now to the first minute past lastClockYear, where sundial
// reads no date; -1 when that lies beyond the next changes' reach.
long minutesToCalendarEnd(const toolkit::TimeFields& today) {
    // Days of the year count from 0, so 31 December is 364 and leaves 365 - 364 = 1 day, less the
    // time already gone: at 23:00 that is 1440 - 1380 = 60 minutes.
    if (today.yearsSince1900 + 1900 != toolkit::lastClockYear) return -1;
    return long(daysInLastYear - today.dayOfYear) * minutesPerDay -
           (long(today.hours) * minutesPerHour + today.minutes);
}

// The date of the day so many days after now's, read at its noon, clear of
// any daylight change.
toolkit::TimeFields dateAfter(int days) {
    const toolkit::TimeFields today = toolkit::breakDownLocal(report.nowSeconds, report.zone);
    // Going back by the time of day gives midnight, from which noon is 12 hours on. Days are taken
    // as 86400 seconds; a daylight change moves the result by an hour or so, which from noon does
    // not reach another date. The sums are unsigned, so that they wrap in a defined way.
    const std::uint32_t intoDay = std::uint32_t(today.hours) * 3600U +
                                  std::uint32_t(today.minutes) * 60U + std::uint32_t(today.seconds);
    const std::uint32_t noon =
        std::uint32_t(report.nowSeconds) - intoDay + 12U * 3600U + std::uint32_t(days) * 86400U;
    return toolkit::breakDownLocal(toolkit::CalendarSeconds(noon), report.zone);
}

// Whether a date is the tools' April change Sunday, whose hour from 02:00
// sundial reads back as the hour before.
bool isAprilSunday(const toolkit::TimeFields& date) {
    constexpr int april = 3;
    constexpr int firstYearOfAprilRule = 1987;
    return report.zone.daylight && date.month == april && date.dayOfMonth <= daysPerWeek &&
           date.weekday == 0 && date.yearsSince1900 + 1900 >= firstYearOfAprilRule;
}

constexpr int readBackStart = 2 * minutesPerHour;
constexpr int readBackEnd = 3 * minutesPerHour;

// What sundial answers at a minute from now, on the date it falls on.
Answer answerOn(int minute, const toolkit::TimeFields& date) {
    // The minute counts from the Sunday of now's week and may lie weeks ahead, so it is brought
    // back into one week at the end. On the April Sunday 02:30 is answered as 01:30; on other
    // Sundays it is answered as itself. The date has to be that of the minute.
    const int inDay = minute % minutesPerDay;
    const bool readBack = inDay >= readBackStart && inDay < readBackEnd && isAprilSunday(date);
    return answerFromEdges((readBack ? minute - minutesPerHour : minute) % minutesPerWeek);
}

// The days the next changes may reach, from today's on.
constexpr int reachDays = nextChanges * daysPerWeek + 1;

// Where the system's zone moves the wall clock on each of those days.
struct Shifts {
    toolkit::WallClockShift onDay[reachDays] = {};
};

Shifts shiftsAhead() {
    Shifts found;
    const toolkit::TimeFields today = dateAfter(0);
    toolkit::wallClockShiftsFrom({.year = std::int16_t(today.yearsSince1900 + 1900),
                                  .day = std::int8_t(today.dayOfMonth),
                                  .month = std::int8_t(today.month + 1)},
                                 found.onDay, reachDays);
    return found;
}

// The day counts from the Sunday of now's week, while onDay starts with today, so today's number
// is taken off. Days outside the table give a shift of 0 minutes, which callers read as no move.
toolkit::WallClockShift shiftOn(const Shifts& shifts, int day) {
    const int ahead = day - report.now / minutesPerDay;
    return ahead >= 0 && ahead < reachDays ? shifts.onDay[ahead] : toolkit::WallClockShift{};
}

// The step to the next minute to look at: to the next edge, but onto an
// April Sunday's 02:00 or a minute where the system's clock moves rather
// than past it, and a minute at a time through the April hour, whose
// answers are the hour before's.
int stepFrom(int minute, int toEdge, const Shifts& shifts) {
    const int firstDay = minute / minutesPerDay;
    int step = toEdge;
    // Goes through the days up to that of the edge, since a move or an April hour on any of them
    // may come before it. The smallest step wins.
    for (int day = firstDay; day <= (minute + toEdge) / minutesPerDay; ++day) {
        const toolkit::WallClockShift shift = shiftOn(shifts, day);
        const int moves = day * minutesPerDay + shift.atMinute;
        // A move at the current minute itself is not offered again, or the step would be 0 and the
        // caller's loop would stand still.
        if (shift.minutes != 0 && moves > minute && moves - minute < step) step = moves - minute;
        if (!isAprilSunday(dateAfter(day - report.now / minutesPerDay))) continue;
        const int start = day * minutesPerDay + readBackStart;
        if (minute >= start && minute < day * minutesPerDay + readBackEnd) return 1;
        if (start > minute && start - minute < step) step = start - minute;
    }
    return step;
}

// Says where the system's clock moves, at the minute it would show.
void sayShift(int minute, const toolkit::TimeFields& date, toolkit::WallClockShift shift) {
    const int inDay = minute % minutesPerDay;
    // A day is added before the remainder so that a step back across midnight stays positive:
    // 00:30 less 60 minutes is 30 - 60 + 1440 = 1410, or 23:30. On from 02:00 by 60 gives 03:00.
    const int to = (inDay + shift.minutes + minutesPerDay) % minutesPerDay;
    say(shiftFormat, dayNames[(minute / minutesPerDay) % daysPerWeek], date.month + 1,
        date.dayOfMonth, date.yearsSince1900 + 1900, inDay / 60, inDay % 60,
        shift.minutes > 0 ? "on" : "back", to / 60, to % 60);
}

// The changes from now on, up to nextChanges of them and across as many
// weeks, each with its date as sundial reads it: the system's clock skips
// or repeats readings where its zone moves it, which is said, and the
// tools' April Sunday gives its hour from 02:00 the hour before's answers.
// Then the end of sundial's calendar if they reach it.
void printNextChanges(Answer current) {
    const long calendarEnd =
        minutesToCalendarEnd(toolkit::breakDownLocal(report.nowSeconds, report.zone));
    constexpr int reach = nextChanges * minutesPerWeek;
    const Shifts shifts = shiftsAhead();
    // minute is the reading on the wall clock and jumps where the system's clock is moved, while
    // step in the loop counts the minutes that really pass. The limit and the calendar's end are
    // measured by step.
    int minute = report.now;
    int found = 0;
    bool headed = false;
    // The heading waits for the first thing to say, so that a week of one answer gets the allWeek
    // sentence instead of an empty list.
    const auto head = [&headed] {
        if (!headed) say("%s", nextHeader);
        headed = true;
    };
    int movedDay = -1;  // a clock that goes back moves once
    for (int step = 0; step < reach && found < nextChanges;) {
        const int next = nextEdge(minute % minutesPerWeek);
        const int advance =
            stepFrom(minute,
                     next == minutesPerWeek ? minutesPerWeek - minute % minutesPerWeek
                                            : next - minute % minutesPerWeek,
                     shifts);
        // Checked before the step is taken, as no date can be read beyond that point. If the
        // answer is 255 already, the end changes nothing for a script and is left out.
        if (calendarEnd >= 0 && step + advance >= calendarEnd) {
            if (current.errorlevel == toolkit::noAnswerExitCode) break;
            head();
            const long endMinute = report.now + calendarEnd;
            say(calendarEndFormat, dayNames[endMinute / minutesPerDay % daysPerWeek],
                toolkit::lastClockYear + 1);
            break;
        }
        step += advance;
        minute += advance;
        if (step >= reach) break;
        const toolkit::TimeFields date =
            dateAfter(minute / minutesPerDay - report.now / minutesPerDay);
        const toolkit::WallClockShift shift = shiftOn(shifts, minute / minutesPerDay);
        // When the clock goes back, the same reading comes a second time: moved from 03:00 to
        // 02:00, minute reaches 03:00 again an hour later. movedDay keeps that from being taken
        // for another move, which would go on without end.
        if (shift.minutes != 0 && minute % minutesPerDay == shift.atMinute &&
            movedDay != minute / minutesPerDay) {
            head();
            // Said before minute is changed, since the text shows the old reading and works out
            // the new one itself. The answer is then looked up at the new reading.
            sayShift(minute, date, shift);
            movedDay = minute / minutesPerDay;
            minute += shift.minutes;
        }
        // What a script sees: another range of the same errorlevel is no change.
        const Answer later = answerOn(minute, date);
        if (later.errorlevel == current.errorlevel) continue;
        current = later;
        head();
        // Counts changes of the errorlevel only. Moves of the clock and the end of the calendar
        // are printed beside them and use up none of the five.
        ++found;
        const int inDay = minute % minutesPerDay;
        say(nextFormat, dayNames[(minute / minutesPerDay) % daysPerWeek], date.month + 1,
            date.dayOfMonth, date.yearsSince1900 + 1900, inDay / 60, inDay % 60, later.errorlevel);
    }
    if (!headed) say("%s", allWeek);
}

}  // namespace

void printNow() {
    // Comes before the test of now, since past the calendar's end the answer is 255 whatever the
    // line says and the week's answer must not be shown.
    if (report.pastLastYear) {
        say("%s", nowPastLastYear);
        return;
    }
    if (report.now == noMinute) {
        if (report.unreadable != nullptr) say(nowUnreadableFormat, report.unreadable);
        return;
    }
    const Answer answer = answerFromEdges(report.now);
    say(nowFormat, dayNames[report.now / minutesPerDay], report.now % minutesPerDay / 60,
        report.now % 60, answer.errorlevel);
    if (answer.illegal)
        say("%s", nowIllegal);
    else if (answer.range > 0)
        say(nowRangeFormat, answer.range);
    else
        say("%s", reportLine.kind == sundial::range ? nowNoRange : legendField);
    say("%s", nowEnd);
    if (report.pretend) say("%s", nowPretend);
    // Handed the answer just printed, so that the first change listed is a change from what the
    // reader has seen.
    printNextChanges(answer);
}

}  // namespace sunweek
