// What sundial measures: the check kinds, the switches that select them
// and the results they give.
#pragma once

#include <cstdint>

#include "calendar.h"

namespace sundial {

enum CheckKind : int {
    noKind = 0,
    quarterHour = 1,
    dayOfMonth = 2,
    dayOfWeek = 3,
    monthOfYear = 4,
    year = 5,
    range = 6,
    hourOfDay = 7,
    minuteOfHour = 8,
};
constexpr int kindCount = 9;

// Indexed by kind; shown in the usage text and the result line.
constexpr const char* kindDescriptions[kindCount] = {
    "",
    "Quarter hour of day (1-96)",
    "Day of month (1-31)",
    "Day of week (1-7)",
    "Month of year (1-12)",
    "Year (0-99)",
    "Range number",
    "Hour of day (0-23)",
    ":Minute of hour (0-59)",
};

// Indexed by kind: the second character of the switch that selects it;
// /Q keeps the result line quiet.
constexpr char kindSwitches[kindCount] = {'\0', 'T', 'D', 'W', 'M', 'Y', 'R', 'H', ':'};
constexpr char quietSwitch = 'Q';
// The kind that a switch's letter (upper-cased) selects, or noKind.
constexpr int kindOfSwitch(char letter) {
    for (int kind = 1; kind < kindCount; ++kind)
        if (kindSwitches[kind] == letter) return kind;
    return noKind;
}

struct Invocation {
    int kind = 0;
    bool display = true;
};

// Upper-cases every argument in place (range mode reads them so) and
// reads the switches; later kind switches replace earlier ones.
Invocation scanArguments(int argc, char** argv);

// The result of every kind but the range kind, from the time of the run.
std::int16_t fieldResult(int kind, const toolkit::TimeFields& now);

// The errorlevel for a result: results of 255 and more give 255.
int exitCodeFor(std::int16_t result);

bool isSwitch(const char* argument);

}  // namespace sundial
