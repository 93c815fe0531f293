/*
 * Derives a tool's name from its path and writes the tools' texts to the console, standard output
 * or standard error. The three printf-style functions gather their arguments for the platform
 * layer, and the banner, clock messages and key prompt are written through them. The remaining
 * functions hand a call straight to the platform.
 */
#include "console.h"

#include <cstdarg>
#include <cstddef>

#include "characters.h"
#include "notice.h"
#include "platform.h"

namespace toolkit {
namespace {

constexpr std::size_t namePlaceCount = 8;
// Room for eight characters; a malformed one may be longer.
constexpr std::ptrdiff_t nameCapacity = sizeof InvocationName{}.text - 1;

// The notice macros become part of both banner formats, so a percent sign in one would be read as
// a conversion.
constexpr const char* consoleBannerFormat = "\r\n%s version %s compiled %s\r\n" NOTICE_OWNERSHIP
                                            "\r\n" NOTICE_TERMS "\r\n" NOTICE_CONTACT "\r\n";

constexpr const char* standardOutputBannerFormat =
    "\n%s version %s compiled %s\n" NOTICE_OWNERSHIP "\n" NOTICE_TERMS "\n" NOTICE_CONTACT "\n";

constexpr const char* unreadableClockFormat = "%s: cannot read the system clock: %s\n";
constexpr const char* pretendNote = "(" TOOLKIT_PRETEND_NOTE ")\r\n";
constexpr const char* unusablePretendFormat = "%s: " TOOLKIT_PRETEND_UNUSABLE "\n";

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

// Where the final component of a path begins: after the last separator,
// else after a drive prefix such as "A:".
const char* finalComponent(const char* path) {
    const char* start = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (isPathSeparator(*p)) start = p + 1;
    // Without a separator start is still path: "A:TOOL" begins at T, while in "A:\TOOL" the loop
    // has already passed the drive.
    if (start == path && isLetter(path[0]) && path[1] == ':') start = path + 2;
    return start;
}

}  // namespace

InvocationName invocationName(const char* programPath) {
    InvocationName name{};
    if (programPath == nullptr) return name;
    while (*programPath == ' ') ++programPath;
    const char* start = finalComponent(programPath);
    const char* end = start;
    const char* lastDot = nullptr;
    for (; *end != '\0'; ++end)
        if (*end == '.') lastDot = end;
    // The scan began at the final component, so dots in directories do not count: "v1.2/a.b.exe"
    // gives "a.b", and ".exe" an empty name.
    if (lastDot != nullptr) end = lastDot;
    // Whole characters only, in the system's encoding of the path.
    std::ptrdiff_t length = 0;
    std::size_t places = 0;
    while (start + length < end) {
        const auto next = length + std::ptrdiff_t(platform::characterLength(start + length));
        const std::size_t taken = places + platform::namePlaces(start + length);
        // Tested before length moves, so a character that does not fit is left out whole. With one
        // byte and one place a letter, the ninth letter makes taken 9 and the name keeps eight.
        if (taken > namePlaceCount || next > nameCapacity || start + next > end) break;
        length = next;
        places = taken;
    }
    // text starts zeroed and length is at most 32, so the name stays terminated.
    for (std::ptrdiff_t i = 0; i < length; ++i) name.text[i] = start[i];
    return name;
}

void consolePrintf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    platform::consoleVprintf(format, args);
    va_end(args);
}

void outputPrintf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    platform::outputVprintf(format, args);
    va_end(args);
}

void errorPrintf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    platform::errorVprintf(format, args);
    va_end(args);
}

bool flushOutput() { return platform::flushOutput(); }

void printBanner(Channel channel, const char* name, const char* version, const char* buildDate) {
    if (channel == Channel::console)
        consolePrintf(consoleBannerFormat, name, version, buildDate);
    else
        outputPrintf(standardOutputBannerFormat, name, version, buildDate);
}

int reportUnreadableClock(const char* tool, const ClockReading& reading) {
    // pretendReading sets pretend on failure too, so it tells which source failed. reason goes to
    // %s and must not be null here.
    if (reading.pretend != nullptr)
        errorPrintf(unusablePretendFormat, tool, reading.pretend, reading.reason);
    else
        errorPrintf(unreadableClockFormat, tool, reading.reason);
    return noAnswerExitCode;
}

void notePretendClock(const ClockReading& reading) {
    if (reading.pretend != nullptr) consolePrintf("%s", pretendNote);
}

void ignoreClosedOutput() { platform::ignoreClosedOutput(); }

CommandLineCompleteness commandLineCompleteness() { return platform::commandLineCompleteness(); }

void waitForKey(const char* prompt) {
    // Passing the prompt as an argument keeps its percent signs from being read as conversions.
    consolePrintf("%s", prompt);
    platform::readOneKey(prompt);
}

ConsoleSize outputConsoleSize() { return platform::outputConsoleSize(); }

}  // namespace toolkit
