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

// A pretend clock: the environment variable that, set and not empty,
// stands in for the wall clock, so that a script can be tried at any
// moment without setting the clock. Its texts, for every tool that says
// it used one or could not.
#define TOOLKIT_PRETEND_CLOCK "SUNDIAL_NOW"
#define TOOLKIT_PRETEND_NOTE "pretend time from " TOOLKIT_PRETEND_CLOCK ", not the clock's"
// Takes the pretend clock's text and why it cannot be used.
#define TOOLKIT_PRETEND_UNUSABLE "cannot use the pretend clock " TOOLKIT_PRETEND_CLOCK "=%s: %s"

// Whether the system gave a reading of its clock, and why not when not. A
// pretend clock's reading (clock.h) carries the text it came from.
struct ClockReading {
    bool read = false;
    const char* reason = nullptr;   // the system's own words, when not read
    const char* pretend = nullptr;  // the pretend clock's text, when one was set
};

}  // namespace toolkit
