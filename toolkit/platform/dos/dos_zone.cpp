// DOS keeps no zone: its clock is the wall clock, which no change moves.
// A file of its own in the toolkit's library, which only sunweek pulls
// in: every object of the DOS runtime goes into every program.
#include "platform.h"

namespace toolkit::platform {

void wallClockShiftsFrom([[maybe_unused]] const ClockDate& first, WallClockShift* shifts,
                         int count) {
    for (int day = 0; day < count; ++day) shifts[day] = {};
}

}  // namespace toolkit::platform
