// The date rule for daylight-saving time: from the first Sunday of April
// up to the day before the last Sunday of October, whole days.
//
// It is not toolkit::isDaylightTime, the rule of the tools' zone, and the
// two differ on purpose: dstflag answers by the date alone (the whole
// change Sunday of April counts as daylight time, the whole one of October
// as standard time) and takes the first Sunday of April in every year,
// while the zone's rule changes at 02:00 and before 1987 begins on the
// last Sunday of April. Scripts rely on dstflag's answer for a day; the
// conversions need the hour.
#pragma once

#include <cstdint>

namespace dstflag {

// 1 for daylight-saving time, 0 for standard time; month 1 to 12, day of
// the month 1 to 31, weekday 0 = Sunday.
int daylightSavingsInEffect(std::int8_t month, std::int8_t day, std::int16_t weekday);

}  // namespace dstflag
