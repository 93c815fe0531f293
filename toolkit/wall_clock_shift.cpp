// The system zone's moves of the wall clock, a file of its own: only
// sunweek asks, and a static library's other programs do not carry it.
#include "clock.h"
#include "platform.h"

namespace toolkit {

void wallClockShiftsFrom(const ClockDate& first, WallClockShift* shifts, int count) {
    platform::wallClockShiftsFrom(first, shifts, count);
}

}  // namespace toolkit
