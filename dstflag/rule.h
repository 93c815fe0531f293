// The date rule for daylight-saving time: from the first Sunday of April
// up to the day before the last Sunday of October.
#pragma once

#include <cstdint>

namespace dstflag {

// 1 for daylight-saving time, 0 for standard time; month 1 to 12, day of
// the month 1 to 31, weekday 0 = Sunday.
int daylightSavingsInEffect(std::int8_t month, std::int8_t day, std::int16_t weekday);

}  // namespace dstflag
