// The platform layer of the week page: a WebAssembly module that the page's
// script calls. It has no system: no clock to read or set, no console, no
// keyboard and no environment. Everything written, to any channel, goes
// into one text in the module's memory, which the script reads and clears
// (web_output.h).

#include <cstdarg>
#include <cstddef>

#include "characters.h"
#include "format.h"
#include "platform.h"
#include "web_output.h"

namespace toolkit::platform {
namespace {

constexpr const char* noClock = "the page reads no clock";

// Room for the list of a line that changes its answer every few minutes
// all week; the zeroed memory costs the module no bytes.
constexpr std::size_t outputCapacity = 512 * 1024;
char output[outputCapacity + 1] = {};
std::size_t outputLength = 0;
bool outputCut = false;

void append([[maybe_unused]] void* context, const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (outputLength == outputCapacity) {
            outputCut = true;
            return;
        }
        output[outputLength++] = text[i];
    }
    output[outputLength] = '\0';
}

void writeOutput(const char* format, std::va_list args) {
    formatText({.write = append}, format, args);
}

}  // namespace

const char* readWallClock([[maybe_unused]] ClockDate& date, [[maybe_unused]] ClockTime& time) {
    return noClock;
}

SetClockOutcome setWallClock([[maybe_unused]] const ClockDate& date,
                             [[maybe_unused]] const ClockTime& time) {
    return {.setting = ClockSetting::refused, .reason = noClock};
}

// The page keeps no zone.
void wallClockShiftsFrom([[maybe_unused]] const ClockDate& first, WallClockShift* shifts,
                         int count) {
    for (int day = 0; day < count; ++day) shifts[day] = {};
}

void consoleVprintf(const char* format, std::va_list args) { writeOutput(format, args); }
void outputVprintf(const char* format, std::va_list args) { writeOutput(format, args); }
void errorVprintf(const char* format, std::va_list args) { writeOutput(format, args); }

bool flushOutput() { return !outputCut; }

void readOneKey([[maybe_unused]] const char* prompt) {}
ConsoleSize outputConsoleSize() { return {}; }
void ignoreClosedOutput() {}
CommandLineCompleteness commandLineCompleteness() { return {}; }

// The page has no files: a script reaches it pasted in.
FileHandle openForReading([[maybe_unused]] const char* path) { return noFile; }
long readFrom([[maybe_unused]] FileHandle file, [[maybe_unused]] char* buffer,
              [[maybe_unused]] std::size_t size) {
    return -1;
}
void closeFile([[maybe_unused]] FileHandle file) {}

const char* environmentValue([[maybe_unused]] const char* name) { return nullptr; }

std::size_t namePlaces([[maybe_unused]] const char* text) { return 1; }

// The page hands the module UTF-8.
std::size_t characterLength(const char* text) { return utf8CharacterLength(text); }

}  // namespace toolkit::platform

namespace toolkit::web {

const char* outputText() { return platform::output; }
std::size_t outputSize() { return platform::outputLength; }
bool outputWhole() { return !platform::outputCut; }

void clearOutput() {
    platform::outputLength = 0;
    platform::outputCut = false;
    platform::output[0] = '\0';
}

}  // namespace toolkit::web
