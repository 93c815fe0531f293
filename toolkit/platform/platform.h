// The operating system's services as the tools use them. Each platform
// has one source file implementing this header; nothing else in the tools
// talks to the system directly.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "calendar.h"
#include "clock_setting.h"
#include "command_line.h"
#include "console_size.h"

namespace toolkit::platform {

// The local wall-clock reading of now, date and time from one instant;
// nullptr, or the system's reason when it cannot give one.
const char* readWallClock(ClockDate& date, ClockTime& time);
// Sets the system clock to the local wall-clock reading given. A reading
// that the system's zone skips is refused (skipped); one that it holds
// twice is taken in the daylight state that the clock shows now.
SetClockOutcome setWallClock(const ClockDate& date, const ClockTime& time);
// Where the system's zone moves its wall clock on each of count days from
// a local date on: at the minute of the day it would show next, forward
// over the readings it skips or back over those it shows twice. Most
// days, and a system that keeps no zone, have none (0 minutes): DOS's
// answer is in dos/dos_zone.cpp, apart from its runtime, which every
// program carries.
void wallClockShiftsFrom(const ClockDate& first, WallClockShift* shifts, int count);

// printf-style output straight to the console. The text is in the
// encoding the arguments came in, and the console shows it as typed.
void consoleVprintf(const char* format, std::va_list args);
// printf-style output to standard output and standard error, which show
// the same text as the console does when they are a console.
void outputVprintf(const char* format, std::va_list args);
void errorVprintf(const char* format, std::va_list args);
// Hands what standard output holds to the system now; false when some of
// what was written to it so far was lost (a full disk), but not when its
// reader has gone.
bool flushOutput();
// One key press from the console, without echo; returns at once when the
// process has no terminal. The prompt, already shown, is shown again when
// the process resumes after a stop (Ctrl-Z).
void readOneKey(const char* prompt);
// The size of the console or terminal that standard output shows, for a
// report that pauses at each full screen.
ConsoleSize outputConsoleSize();

// Writes to a pipe or socket whose reader has gone fail with an error
// instead of ending the process; a standard output that was never open
// counts as lost (flushOutput).
void ignoreClosedOutput();

// How whole the program's arguments are.
CommandLineCompleteness commandLineCompleteness();

// A file opened for reading by its path, in the encoding the program's
// arguments come in, or noFile; its bytes are read as they stand. DOS's
// programs read no files, and its layer leaves these out for their room.
using FileHandle = long;
constexpr FileHandle noFile = -1;  // TextLines' file before it is opened
FileHandle openForReading(const char* path);
// Up to size bytes of it into the buffer: how many, 0 at its end, or -1
// when the system could not read it.
long readFrom(FileHandle file, char* buffer, std::size_t size);
void closeFile(FileHandle file);

// The value of an environment variable, or nullptr when it is not set.
const char* environmentValue(const char* name);

// The bytes of the character that begins the text (not empty), in the
// encoding the program's arguments and its own path come in.
std::size_t characterLength(const char* text);
// How many of a program name's eight places that character takes: one a
// character in UTF-8; one a byte in the code pages of DOS and Windows,
// whose characters of two bytes are two wide.
std::size_t namePlaces(const char* text);

}  // namespace toolkit::platform
