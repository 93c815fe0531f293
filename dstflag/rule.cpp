#include "rule.h"

namespace dstflag {

int daylightSavingsInEffect(std::int8_t month, std::int8_t day, std::int16_t weekday) {
    switch (month) {
    case 4:
        // day - weekday is the latest Sunday on or before today; once it
        // lies in April, the first Sunday of April has come.
        return (day > 7 || weekday < day) ? 1 : 0;
    case 10:
        // The last Sunday of October falls on the 25th or later; it is
        // still to come while the latest Sunday fell on the 24th or before.
        return (day < 25 || weekday - day >= -24) ? 1 : 0;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9: return 1;
    default: return 0;
    }
}

}  // namespace dstflag
