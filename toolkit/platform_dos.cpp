// The platform layer on DOS: a .COM program whose code, data and stack
// share one segment with its program segment prefix. The clock is DOS's
// own local wall clock (interrupt 21h); TZ is only the tools' zone. Console
// texts go to the CON device, never through standard output; standard
// output and standard error are DOS's handles 1 and 2, written in text
// mode. There is no C library: the few functions the code needs are here.

#include <cstddef>
#include <cstdint>

#include "dos_machine.h"
#include "dos_process.h"
#include "format.h"
#include "platform.h"

namespace toolkit::platform {
namespace {

using toolkit::dos::callDos;
using toolkit::dos::high;
using toolkit::dos::low;
using toolkit::dos::offsetOf;
using toolkit::dos::Registers;

Registers callKeyboard(Registers r) {
    return toolkit::dos::interrupt<toolkit::dos::keyboardServices>(r);
}

constexpr std::uint16_t word(std::uint8_t highByte, std::uint8_t lowByte) {
    return std::uint16_t((unsigned(highByte) << 8U) | lowByte);
}

constexpr std::uint16_t getDate = 0x2A00;
constexpr std::uint16_t setDate = 0x2B00;
constexpr std::uint16_t getTime = 0x2C00;
constexpr std::uint16_t setTime = 0x2D00;
constexpr std::uint16_t openForWriting = 0x3D01;
constexpr std::uint16_t writeHandle = 0x4000;
constexpr std::uint16_t deviceInformation = 0x4400;
constexpr std::uint16_t terminate = 0x4C00;
constexpr std::uint16_t readKeyWithoutEcho = 0x0800;
constexpr std::uint16_t biosReadKey = 0x0000;
// What the BIOS keyboard buffer holds for Ctrl-Break: no character, no
// scan code.
constexpr std::uint16_t controlBreak = 0x0000;
constexpr std::uint8_t refusedSetting = 0xFF;

constexpr std::uint16_t standardInput = 0;
constexpr std::uint16_t standardOutput = 1;
constexpr std::uint16_t standardError = 2;
// DOS's device information: a character device, the console's input.
constexpr std::uint16_t isDevice = 0x80;
constexpr std::uint16_t isConsoleInput = 0x01;

constexpr char controlC = 0x03;
constexpr int interruptedExitCode = 255;

// Set once a write to standard output wrote less than it was given (a
// full disk).
bool outputLost = false;

void writeTo(std::uint16_t handle, const char* text, std::size_t length) {
    while (length > 0) {
        const Registers done = callDos(
            {.ax = writeHandle, .bx = handle, .cx = std::uint16_t(length), .dx = offsetOf(text)});
        if (done.carry || done.ax == 0) {
            if (handle == standardOutput) outputLost = true;
            return;
        }
        text += done.ax;
        length -= done.ax;
    }
}

// The CON device, opened once: the screen, whatever standard output is.
struct Console {
    bool opened = false;
    std::uint16_t handle = standardError;
};
Console console;

std::uint16_t consoleHandle() {
    if (!console.opened) {
        console.opened = true;
        const Registers done = callDos({.ax = openForWriting, .dx = offsetOf("CON")});
        if (!done.carry) console.handle = done.ax;
    }
    return console.handle;
}

void writeToHandle(void* handle, const char* text, std::size_t length) {
    writeTo(*static_cast<std::uint16_t*>(handle), text, length);
}

// Text mode, as DOS C runtimes write: each LF leaves as CR LF.
void writeInTextMode(void* handle, const char* text, std::size_t length) {
    const std::uint16_t to = *static_cast<std::uint16_t*>(handle);
    std::size_t start = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] != '\n') continue;
        writeTo(to, text + start, i - start);
        writeTo(to, "\r\n", 2);
        start = i + 1;
    }
    writeTo(to, text + start, length - start);
}

void printInTextMode(std::uint16_t handle, const char* format, std::va_list args) {
    formatText({.write = writeInTextMode, .context = &handle}, format, args);
}

bool standardInputIsTheConsole() {
    const Registers info = callDos({.ax = deviceInformation, .bx = standardInput});
    return !info.carry && (info.dx & isDevice) != 0 && (info.dx & isConsoleInput) != 0;
}

[[noreturn]] void endWith(int code) {
    callDos({.ax = std::uint16_t(terminate | std::uint8_t(code))});
    __builtin_unreachable();
}

// One key through DOS, which checks for Ctrl-C where it is set to; an
// extended key (an arrow, a function key) comes as 0 and its scan code.
char readKeyThroughDos() {
    const char key = char(low(callDos({.ax = readKeyWithoutEcho}).ax));
    if (key == '\0') callDos({.ax = readKeyWithoutEcho});
    return key;
}

// Waits until the keyboard holds a key; true when it is Ctrl-Break, which
// DOS reads as an ordinary key where it does not check for it (DOSBox).
// The buffer is read in place: DOSBox drops a Ctrl-Break from it on the
// BIOS's check for a key (16h/01h) and on the device information of CON
// (21h/4400h).
bool nextKeyIsControlBreak() {
    using toolkit::dos::biosDataSegment;
    using toolkit::dos::farWord;
    std::uint16_t head = 0;
    do head = farWord(biosDataSegment, toolkit::dos::keyboardBufferHead);
    while (head == farWord(biosDataSegment, toolkit::dos::keyboardBufferTail));
    return farWord(biosDataSegment, head) == controlBreak;
}

// One key from the keyboard itself, never from redirected input. Ctrl-Break
// gives no character and no scan code.
bool readKeyFromBios(char& key) {
    const std::uint16_t got = callKeyboard({.ax = biosReadKey}).ax;
    key = char(low(got));
    return got != 0;
}

// What DOS handed the program, copied at start-up.
constexpr std::size_t environmentCapacity = 4096;
struct Process {
    char environment[environmentCapacity] = {};
    std::size_t environmentSize = 0;
    dos::Arguments arguments;
};
Process process;

dos::EnvironmentBlock environmentBlock() {
    return {.bytes = process.environment, .size = process.environmentSize};
}

}  // namespace

const char* readWallClock(ClockDate& date, ClockTime& time) {
    Registers day = callDos({.ax = getDate});
    Registers now = callDos({.ax = getTime});
    // Midnight between the two: the time belongs to the later date.
    const Registers again = callDos({.ax = getDate});
    if (again.cx != day.cx || again.dx != day.dx) {
        day = again;
        now = callDos({.ax = getTime});
    }
    date = {.year = std::int16_t(day.cx),
            .day = std::int8_t(low(day.dx)),
            .month = std::int8_t(high(day.dx))};
    time = {.minutes = low(now.cx),
            .hours = high(now.cx),
            .hundredths = low(now.dx),
            .seconds = high(now.dx)};
    return nullptr;
}

SetClockOutcome setWallClock(const ClockDate& date, const ClockTime& time) {
    const Registers dateSet =
        callDos({.ax = setDate,
                 .cx = std::uint16_t(date.year),
                 .dx = word(std::uint8_t(date.month), std::uint8_t(date.day))});
    if (low(dateSet.ax) == refusedSetting)
        return {.setting = ClockSetting::refused, .reason = "DOS refused the date"};
    const Registers timeSet = callDos({.ax = setTime,
                                       .cx = word(time.hours, time.minutes),
                                       .dx = word(time.seconds, time.hundredths)});
    if (low(timeSet.ax) == refusedSetting)
        return {.setting = ClockSetting::refused,
                .reason = "DOS refused the time, after it took the date"};
    return {.setting = ClockSetting::taken};
}

void consoleVprintf(const char* format, std::va_list args) {
    std::uint16_t handle = consoleHandle();
    formatText({.write = writeToHandle, .context = &handle}, format, args);
}

void outputVprintf(const char* format, std::va_list args) {
    printInTextMode(standardOutput, format, args);
}

void errorVprintf(const char* format, std::va_list args) {
    printInTextMode(standardError, format, args);
}

// Nothing is held back: each text goes to DOS as it is formatted.
bool flushOutput() { return !outputLost; }

// Where DOS handles Ctrl-C (interrupt 23h) it ends the program, and a
// batch file asks whether to end too; where it does not, as DOSBox, the
// key arrives and ends the program here, as it would have.
void readOneKey([[maybe_unused]] const char* prompt) {
    char key = '\0';
    // Looked for before DOS is asked about its input, which would drop it.
    if (nextKeyIsControlBreak()) {
        readKeyFromBios(key);
        endWith(interruptedExitCode);
    }
    if (standardInputIsTheConsole())
        key = readKeyThroughDos();
    else if (!readKeyFromBios(key))
        endWith(interruptedExitCode);
    if (key == controlC) endWith(interruptedExitCode);
}

// DOS has no signals: a write that fails, fails.
void ignoreClosedOutput() {}

const char* environmentValue(const char* name) {
    return dos::environmentValue(environmentBlock(), name);
}

// One byte a character, in the code page of the machine.
std::size_t characterLength([[maybe_unused]] const char* text) { return 1; }

std::size_t namePlaces([[maybe_unused]] const char* text) { return 1; }

}  // namespace toolkit::platform

// What the start-up code asks of the layer: the program segment prefix at
// offset 0 of the program's segment, the environment block in a segment
// of its own.
extern "C" {
extern const unsigned char __psp[256];  // NOLINT(bugprone-reserved-identifier): the linker's
}

namespace toolkit::platform::dos {
namespace {

constexpr std::size_t commandTailOffset = 0x80;
constexpr std::size_t environmentSegmentOffset = 0x2C;

// Copies the environment block as far as the program's path, or as much
// of it as the copy holds: the variables and the empty string that closes
// them, the count word, the path.
void copyEnvironment() {
    const auto segment = std::uint16_t(__psp[environmentSegmentOffset] |
                                       (unsigned(__psp[environmentSegmentOffset + 1]) << 8U));
    if (segment == 0) return;
    char* copy = process.environment;
    std::size_t size = 0;
    const auto next = [&] {
        const char c = char(toolkit::dos::farByte(segment, std::uint16_t(size)));
        copy[size++] = c;
        return c;
    };
    bool atStringStart = true;
    while (size < environmentCapacity) {
        const char c = next();
        if (c == '\0' && atStringStart) break;
        atStringStart = c == '\0';
    }
    for (int countByte = 0; countByte < 2 && size < environmentCapacity; ++countByte) next();
    while (size < environmentCapacity && next() != '\0') {
    }
    process.environmentSize = size;
}

// argv: the program's path, then the tail's arguments.
char* argumentVector[toolkit::dos::argumentCapacity + 2] = {};

}  // namespace

int readProcess(char**& argv) {
    copyEnvironment();
    toolkit::dos::splitCommandTail(__psp + commandTailOffset, process.arguments);
    // The copy is the program's own, so its path may be handed out as argv[0].
    argumentVector[0] = const_cast<char*>(toolkit::dos::programPath(environmentBlock()));
    for (int i = 0; i < process.arguments.count; ++i)
        argumentVector[i + 1] = process.arguments.vector[i];
    argv = argumentVector;
    return process.arguments.count + 1;
}

void endProgram(int code) { endWith(code); }

}  // namespace toolkit::platform::dos

// The few C library functions that the compiler and the portable code call.
extern "C" {

void* memcpy(void* to, const void* from, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    while (count-- > 0) *out++ = *in++;
    return to;
}

void* memmove(void* to, const void* from, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    if (out < in) return memcpy(to, from, count);
    while (count-- > 0) out[count] = in[count];
    return to;
}

void* memset(void* to, int value, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    while (count-- > 0) *out++ = static_cast<unsigned char>(value);
    return to;
}

int memcmp(const void* a, const void* b, std::size_t count) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (; count > 0; --count, ++x, ++y)
        if (*x != *y) return *x < *y ? -1 : 1;
    return 0;
}

std::size_t strlen(const char* text) {
    std::size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

char* strchr(const char* text, int c) {
    for (;; ++text) {
        if (*text == char(c)) return const_cast<char*>(text);
        if (*text == '\0') return nullptr;
    }
}

int strcmp(const char* a, const char* b) {
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

int strncmp(const char* a, const char* b, std::size_t count) {
    for (; count > 0; --count, ++a, ++b) {
        const auto x = static_cast<unsigned char>(*a);
        const auto y = static_cast<unsigned char>(*b);
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
    return 0;
}
}
