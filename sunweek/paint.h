// A week painted a quarter hour at a time, written back as a line of
// sundial's range windows: the week page's painting.
#pragma once

#include <cstdint>

#include "week.h"

namespace sunweek {

// 255 is the tools' no-answer, which a painted level never is.
constexpr int highestPaintedLevel = 254;

// The errorlevel wanted in each quarter hour, Sunday first: 1 to
// highestPaintedLevel, and 0 where no range is to hold (a level above the
// highest is taken for 0 too).
struct Painting {
    std::uint8_t levels[daysPerWeek][quartersPerDay] = {};
};

// Writes the ranges, blank-separated and NUL-ended, whose answers are the
// painting's at every minute: day sets (WK, WN, M#W#F) shared by days of
// the same times, a range that holds over a wider stretch put after those
// it leaves to others, and a level left out where it is the range's
// ordinal. The length written, or -1 when capacity bytes do not hold it.
int writePainting(const Painting& painting, char* text, int capacity);

}  // namespace sunweek
