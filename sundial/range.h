// Range mode: weekly time windows such as WK:0800-1700 or M#W#F:0900-1200/5.
// sundial evaluates them at the present moment; sunweek reads the same
// code at every minute of a week.
#pragma once

#include <cstdint>

#include "calendar.h"

namespace sundial {

constexpr int daysPerWeek = toolkit::daysPerWeek;
// A level is limited to these.
constexpr std::int16_t lowestLevel = 1;
constexpr std::int16_t highestLevel = 255;

struct RangeOutcome {
    std::int16_t level = 0;            // of the first range holding now, else 0
    std::int16_t ordinal = 0;          // of the range that decides, else 0
    const char* illegalDay = nullptr;  // set when a day keyword was not recognised:
                                       // the rest of the argument from that keyword
};

// Reads the range arguments (every argument after the program path that is
// not a switch, already upper-cased) left to right and stops at the first
// that holds the present moment; later arguments are not read at all. An
// unrecognised day ends the reading: ordinal is then its argument's.
RangeOutcome evaluateRanges(int argc, char* const* argv, const toolkit::TimeFields& now);

// One range argument as it is read, and where in its text each part was
// found (nullptr for a part it does not have): each number from its text
// to where its reading stopped, the text after it up to where the reading
// looks next being ignored.
struct RangeReading {
    bool days[daysPerWeek] = {};  // Sunday to Saturday
    std::int16_t start = 0;
    std::int16_t end = 0;
    std::int16_t level = 0;            // as limited to 1 to 255
    const char* illegalDay = nullptr;  // the unrecognised keyword and the rest
    const char* daysEnd = nullptr;     // the first character after the days
    const char* startText = nullptr;   // after ':'
    const char* startEnd = nullptr;
    const char* endText = nullptr;  // after '-'
    const char* endEnd = nullptr;
    const char* levelText = nullptr;  // after '/'
    const char* levelEnd = nullptr;
};

// The range with the given ordinal number, which is its default level.
RangeReading readRange(const char* argument, std::int16_t ordinal);
// Whether a range that was read holds at now.
bool holds(const RangeReading& window, const toolkit::TimeFields& now);

// The day keywords, searched in their order; each is compared over its
// own length, so that a longer word beginning with it matches it too.
constexpr int dayKeywordCount = 10;
constexpr int noKeyword = -1;
// The keyword that the text begins with, or noKeyword.
int dayKeywordAt(const char* text);
const char* dayKeywordText(int index);

// One word of a range's days as the reading takes it: its keyword
// (noKeyword, which ends the reading, for one it cannot read), where it
// ends and where the next word begins.
struct DayWord {
    int keyword = noKeyword;
    const char* end = nullptr;
    const char* next = nullptr;
};
// The word at text, within the days (endsDays is false there).
DayWord dayWordAt(const char* text);
// Where the reading looks next: the first of the stop characters, or the
// end of the text.
const char* advanceTo(const char* text, const char* stops);
// Whether a character ends the days.
bool endsDays(char c);

}  // namespace sundial
