// A line of sundial's range windows read at every minute of a week, with
// sundial's own range code: the answer depends on the weekday, the hour and
// the minute alone.
#pragma once

#include <cstdint>

namespace sunweek {

constexpr int minutesPerDay = 24 * 60;
constexpr int daysPerWeek = 7;
constexpr int minutesPerWeek = daysPerWeek * minutesPerDay;  // from Sunday 00:00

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

// The arguments as sundial has them, already upper-cased; and, where
// memory allows (the week page), the answers of every minute as answerAt
// gave them without it, so that each later reading of the week is a look-up.
struct Line {
    int argc = 0;
    char* const* argv = nullptr;
    const Answer* answers = nullptr;  // minutesPerWeek of them
};

Answer answerAt(const Line& line, int minute);

// The range arguments: every one after the program path that is no switch.
int rangeCount(const Line& line);
// The argument of the range with that ordinal (1 for the first).
const char* rangeText(const Line& line, int ordinal);

// What a reader of one range would otherwise miss, from how sundial reads it.
enum class Finding {
    unknownDay,    // text: the word sundial cannot read
    otherKeyword,  // text: the word; keyword: the keyword it is read as
    noClockTime,   // text: the number's text; value: as read
    wraps,         // text: the number's text; value: its low 16 bits
    levelRaised,   // text: the level as written, read as 1; value: its low 16 bits
    levelLowered,  // text: the level as written, read as 255; value: its low 16 bits
    ignoredText,   // text: the ignored text, length: its length
};

struct Note {
    Finding finding = Finding::ignoredText;
    const char* text = nullptr;
    int length = 0;
    int keyword = 0;
    std::int16_t value = 0;
    bool isStart = false;  // noClockTime: a start, else an end
};

// The clock time (hours × 100 + minutes) at which a window starts or ends
// for a number that is no time of day, or -1 when it never does.
int effectiveTime(std::int16_t value, bool isStart);

// Calls report for each finding in the range's text, in the order read.
void inspectRange(const char* range, std::int16_t ordinal, void (*report)(const Note&, void*),
                  void* context);

// Why a range decides no minute, when it decides none.
enum class Idle { decides, noDay, noTime, shadowed, neverReached };
Idle whyIdle(const char* range, std::int16_t ordinal, long minutesDecided);

}  // namespace sunweek
