// The shift of a clock reading by whole hours, kept within the years the
// clock conversions cover.
#pragma once

#include <cstdint>

#include "calendar.h"

namespace clockshift {

// What the one argument asks for.
enum class Argument {
    hours,           // a whole number of hours within 16 bits
    help,            // a help or version switch: the usage text
    notWholeNumber,  // a typo, which must not set the clock
    outOfRange,      // a whole number whose low 16 bits would be another
};

Argument classifyArgument(const char* text);

enum class Shift { done, readingOutOfRange, adjustedOutOfRange };

// Moves the reading by the given hours through calendar seconds, so that the
// zone's daylight rule applies on the way in and on the way out. The reading
// is left unchanged when it or its shifted value lies outside the years
// the conversions cover, 1980-01-01 00:00:00 to 2099-12-31 23:59:59.
Shift shiftReading(toolkit::ClockDate& date, toolkit::ClockTime& time, std::int16_t hours,
                   const toolkit::ZoneSettings& zone);

}  // namespace clockshift
