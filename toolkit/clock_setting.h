// What the system answers when the tools read or set its clock: the
// platform layer's answers, which the clock services hand on.
#pragma once

namespace toolkit {

// What the system made of a new clock setting.
enum class ClockSetting {
    taken,
    refused,
    refusedForRights,  // the process may not set the clock
    unsettled,         // taken, but a second setting the system needs failed
    skipped,           // a reading the system's own daylight change skips
    dateOnly,          // a clock set in two steps took the date alone, and
                       // refused to take the date it had back
};

struct SetClockOutcome {
    ClockSetting setting = ClockSetting::taken;
    const char* reason = nullptr;  // the system's own words, unless taken
};

// Whether the system gave a reading of its clock, and why not when not.
struct ClockReading {
    bool read = false;
    const char* reason = nullptr;  // the system's own words, when not read
};

}  // namespace toolkit
