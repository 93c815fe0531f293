// A line of sundial's range windows read at every minute of a week, with
// sundial's own range code: the answer depends on the weekday, the hour and
// the minute alone.
#pragma once

#include <cstdint>

#include "check.h"
#include "range.h"

namespace sunweek {

constexpr int minutesPerDay = 24 * 60;
constexpr int daysPerWeek = toolkit::daysPerWeek;
constexpr int minutesPerWeek = daysPerWeek * minutesPerDay;  // from Sunday 00:00
// The picture's and the page's cells.
constexpr int minutesPerQuarter = 15;
constexpr int quartersPerDay = minutesPerDay / minutesPerQuarter;

// What sundial /R answers at one minute: its errorlevel, the ordinal of the
// range that decides it (0 when none holds), and whether sundial ends there
// with its "Illegal day specified" message.
struct Answer {
    std::uint8_t errorlevel = 0;
    std::int16_t range = 0;
    bool illegal = false;
};

constexpr bool operator==(const Answer& a, const Answer& b) {
    return a.errorlevel == b.errorlevel && a.range == b.range && a.illegal == b.illegal;
}

// The arguments as sundial has them, already upper-cased, and the kind of
// answer that sundial gives with them: range mode unless a later kind
// switch names another kind whose answer depends on the minute of the week
// alone (/T, /W, /H, /:).
struct Line {
    int argc = 0;
    char* const* argv = nullptr;
    int kind = sundial::range;
};

// What sundial answers at one minute, read minute by minute with sundial's
// own code from the arguments: the reference of the week's reading below.
Answer answerAt(const Line& line, int minute);

// The week read at the speed of its edges: each range's window read once,
// as sundial reads it, and the minutes at which some window can start or
// end found from them; between two such minutes the answer cannot change.
// The readings of the first keptReadings ranges are kept; later ones are
// read from their text when needed, so that a line may hold any number.
// DOS, whose memory is short, keeps fewer (sunweek/CMakeLists.txt).
#ifndef SUNWEEK_KEPT_READINGS
#define SUNWEEK_KEPT_READINGS 256
#endif
constexpr int keptReadings = SUNWEEK_KEPT_READINGS;
void readEdges(const Line& line);
// What sundial answers at a minute, from the kept readings: the same as
// answerAt for the line last read.
Answer answerFromEdges(int minute);
// The first minute after this one at which the answer can change, or
// minutesPerWeek.
int nextEdge(int minute);

// A stretch of minutes between two edges, with its one answer.
struct Stretch {
    int index = -1;  // from 0, in the order of the week
    int first = 0;
    int last = -1;
    Answer answer;
};
// Moves to the stretch after the one given, the first for a Stretch{};
// false past the week's end. Where memory allows, the answers of the
// stretches are kept when readEdges reads the line.
bool nextStretch(Stretch& stretch);

// The range arguments: every one after the program path that is no switch.
int rangeCount(const Line& line);
// The argument of the range with that ordinal (1 for the first).
const char* rangeText(const Line& line, int ordinal);
// The same for the line readEdges read, and the range's reading: the kept
// ones at once.
const char* keptText(int ordinal);
sundial::RangeReading readingOf(int ordinal);

// What a reader of one range would otherwise miss, from how sundial reads it.
enum class Finding {
    unknownDay,      // text: the word sundial cannot read
    otherKeyword,    // text: the word; keyword: the keyword it is read as
    noClockTime,     // text: the number's text; value: as read
    wraps,           // text: the number's text; value: its low 16 bits
    levelRaised,     // text: the level as written, read as 1
    levelLowered,    // text: the level as written, over 255, read as 255
    levelIsError,    // text: a level of 255 as written
    ignoredText,     // text: the ignored text
    colonTime,       // text: the time with its colon; value: as read
    hoursAlone,      // text: a time of one or two digits that reads as hours; value: as read
    dayAsEnd,        // text: the day word after the days' end, read as the end
    minusAsEnd,      // text: the start from its minus, whose minus begins the end
    emptyEnd,        // text: the end after its -, with no digit
    acrossMidnight,  // text: the range; its start lies after its end
};

struct Note {
    Finding finding = Finding::ignoredText;
    const char* text = nullptr;
    int length = 0;
    int keyword = 0;
    std::int16_t value = 0;
    bool isStart = false;  // noClockTime, colonTime: a start, else an end
};

// The clock time (hours × 100 + minutes) at which a window starts or ends
// for a number that is no time of day, or -1 when it never does.
int effectiveTime(std::int16_t value, bool isStart);

// The minutes of the day that a window holds, the first and the last both
// held, as the comparison reads its start and end (effectiveTime); both
// noMinute for a window that holds none.
constexpr int noMinute = -1;
struct DayWindow {
    int first = noMinute;
    int last = noMinute;
};
DayWindow dayWindowOf(const sundial::RangeReading& reading);

// Whether a window's start lies after its end as the comparison reads
// them (effectiveTime), each a minute of the day: the window holds no
// minute, where its writer meant it to go on past midnight.
bool crossesMidnight(const sundial::RangeReading& reading);

// Calls report for each finding in the text of a range already read, in
// the order read.
void inspectReading(const char* range, const sundial::RangeReading& reading,
                    void (*report)(const Note&, void*), void* context);

// Why a range decides no minute, when it decides none.
enum class Idle { decides, noDay, noTime, shadowed, neverReached };
Idle whyIdle(const sundial::RangeReading& reading, long minutesDecided);

}  // namespace sunweek
