/*
 * Turns the command line into a check kind and a display flag, and the time fields into a result
 * and an exit code. scanArguments has to run before the ranges are read, because it upper-cases
 * them. fieldResult and exitCodeFor depend on their parameters alone.
 */
#include "check.h"

namespace sundial {
namespace {

constexpr int minutesPerQuarter = 15;
constexpr int highestExitCode = 255;

void upperCase(char* text) {
    for (; *text != '\0'; ++text)
        if (*text >= 'a' && *text <= 'z') *text = char(*text - 'a' + 'A');
}

}  // namespace

bool isSwitch(const char* argument) { return argument[0] == '/' || argument[0] == '-'; }

Invocation scanArguments(int argc, char** argv) {
    Invocation invocation{.kind = noKind, .display = true};
    for (int i = 1; i < argc; ++i) {
        char* argument = argv[i];
        upperCase(argument);
        if (!isSwitch(argument)) continue;
        // Only the second character counts: "/TX" selects as "/T" does, and an unknown letter
        // leaves the kind as it was.
        if (argument[1] == quietSwitch)
            invocation.display = false;
        else if (const int kind = kindOfSwitch(argument[1]); kind != noKind)
            invocation.kind = kind;
    }
    return invocation;
}

std::int16_t fieldResult(int kind, const toolkit::TimeFields& now) {
    switch (kind) {
    // At 13:50 this is 13 * 4 + 50 / 15 + 1 = 52 + 3 + 1 = 56.
    case quarterHour: return std::int16_t(now.hours * 4 + now.minutes / minutesPerQuarter + 1);
    case dayOfMonth: return now.dayOfMonth;
    case dayOfWeek: return std::int16_t(now.weekday + 1);
    case monthOfYear: return std::int16_t(now.month + 1);
    case year: return now.yearsSince1900;
    case hourOfDay: return now.hours;
    case minuteOfHour: return now.minutes;
    default: return 0;
    }
}

int exitCodeFor(std::int16_t result) { return result < highestExitCode ? result : highestExitCode; }

}  // namespace sundial
