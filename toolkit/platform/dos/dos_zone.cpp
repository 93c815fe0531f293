// DOS keeps no zone: its clock is the wall clock, which no change moves.
// A file of its own in the toolkit's library, which only sunweek pulls
// in: every object of the DOS runtime goes into every program.
#include "platform.h"

namespace toolkit::platform {

WallClockShift wallClockShiftOn([[maybe_unused]] const ClockDate& date) { return {}; }

}  // namespace toolkit::platform
