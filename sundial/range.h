// Range mode: weekly time windows such as WK:0800-1700 or M#W#F:0900-1200/5.
#pragma once

#include <cstdint>

#include "clock.h"

namespace sundial {

struct RangeOutcome {
    std::int16_t level = 0;            // of the first range holding now, else 0
    const char* illegalDay = nullptr;  // set when a day keyword was not recognised:
                                       // the rest of the argument from that keyword
};

// Reads the range arguments (every argument after the program path that is
// not a switch, already upper-cased) left to right and stops at the first
// that holds the present moment; later arguments are not read at all.
RangeOutcome evaluateRanges(int argc, char* const* argv, const toolkit::TimeFields& now);

}  // namespace sundial
