// The tool banner, the invocation name and the two output channels.
#pragma once

#include "clock_setting.h"
#include "command_line.h"
#include "console_size.h"
#include "exit_codes.h"

namespace toolkit {

// The console is the terminal itself, bypassing standard output; its texts
// carry their own CR LF. Standard output carries LF-ended texts.
enum class Channel { console, standardOutput };

struct InvocationName {
    char text[33] = {};  // eight characters of UTF-8's four bytes at most
};

// The tool's name from its program path: the final path component without
// its extension, cut to eight characters (on Windows and DOS, eight bytes)
// or fewer, so that no character of the system's encoding is split.
// nullptr gives the empty name.
InvocationName invocationName(const char* programPath);

[[gnu::format(printf, 1, 2)]] void consolePrintf(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void outputPrintf(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void errorPrintf(const char* format, ...);

// Hands what standard output holds to the system now, before a step that
// may not come back (setting the clock); false when some of what was
// written to it so far was lost.
bool flushOutput();

void printBanner(Channel channel, const char* name, const char* version, const char* buildDate);

// Says on standard error that the system clock, or the pretend clock that
// stands in for it, could not be read, and why; returns the exit code of
// sundial, dstflag and sunweek then, 255, which neither sundial nor
// dstflag gives for a reading: they show none, made up or other.
int reportUnreadableClock(const char* tool, const ClockReading& reading);

// Says on the console, below the time or the answer it shows, that the
// reading was a pretend clock's, when it was.
void notePretendClock(const ClockReading& reading);

// Writes to an output that its reader has closed fail from then on instead
// of ending the process.
void ignoreClosedOutput();
// How whole the command line is: whether the system may have cut it short.
CommandLineCompleteness commandLineCompleteness();

// Shows the prompt on the console and waits for one key press, which is
// neither echoed nor used. Returns at once when there is no terminal.
void waitForKey(const char* prompt);

// The size of the console or terminal that standard output shows; no rows
// when it shows none.
ConsoleSize outputConsoleSize();

}  // namespace toolkit
