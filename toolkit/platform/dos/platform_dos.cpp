// The platform layer on DOS: a .COM program whose code, data and stack
// share one segment with its program segment prefix. The clock is DOS's
// own local wall clock (interrupt 21h); TZ is only the tools' zone. Console
// texts go to the CON device, never through standard output; standard
// output and standard error are DOS's handles 1 and 2, written in text
// mode. What DOS handed the program comes from the start-up code
// (dos_start.h); the few C library functions are in dos_libc.cpp.

#include <cstddef>
#include <cstdint>

#include "dos_machine.h"
#include "dos_process.h"
#include "dos_start.h"
#include "exit_codes.h"
#include "format.h"
#include "platform.h"

// The key wait's handlers of Ctrl-Break and Ctrl-C (dos_break.S).
extern "C" {
void hookBreakKeys();
void unhookBreakKeys();
extern volatile std::uint8_t breakPressed;
}

namespace toolkit::platform {
namespace {

using dos::callDos;
using dos::callKeyboard;
using dos::farByte;
using dos::farWord;
using dos::function;
using dos::high;
using dos::low;
using dos::offsetOf;
using dos::Registers;

constexpr std::uint16_t word(std::uint8_t highByte, std::uint8_t lowByte) {
    return std::uint16_t((unsigned(highByte) << 8U) | lowByte);
}

constexpr std::uint16_t getDate = function(DOS_GET_DATE);
constexpr std::uint16_t setDate = function(DOS_SET_DATE);
constexpr std::uint16_t getTime = function(DOS_GET_TIME);
constexpr std::uint16_t setTime = function(DOS_SET_TIME);
constexpr std::uint16_t openForWriting = function(DOS_OPEN_FILE, 1);
constexpr std::uint16_t writeHandle = function(DOS_WRITE_HANDLE);
constexpr std::uint16_t deviceInformation = function(DOS_DEVICE_CONTROL, 0);
constexpr std::uint16_t readKeyWithoutEcho = function(DOS_READ_KEY_WITHOUT_ECHO);
constexpr std::uint16_t biosReadKey = function(BIOS_READ_KEY);
constexpr std::uint16_t biosPeekKey = function(BIOS_PEEK_KEY);
// What the BIOS keyboard buffer holds for Ctrl-Break: no character, no
// scan code.
constexpr std::uint16_t controlBreak = 0x0000;
constexpr std::uint8_t refusedSetting = DOS_REFUSED;

constexpr std::uint16_t standardInput = 0;
constexpr std::uint16_t standardOutput = 1;
constexpr std::uint16_t standardError = 2;
// DOS's device information: a character device, the console's input.
constexpr std::uint16_t isDevice = 0x80;
constexpr std::uint16_t isConsoleInput = 0x01;
constexpr std::uint16_t isConsoleOutput = 0x02;
// A BIOS before the EGA keeps no row count: its text modes have 25.
constexpr int fixedRows = 25;

constexpr char controlC = 0x03;
constexpr int interruptedExitCode = noAnswerExitCode;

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

// What is shown on the screen, the console's texts and standard error,
// breaks between words before the screen's last column: a row that filled
// all 80 would move the cursor on, and its line end would leave a row
// empty. A word held back goes out when its text ends.
constexpr std::size_t screenColumns = 79;
struct ScreenLine {
    bool textMode = false;  // each LF leaves as CR LF
    std::size_t column = 0;
    char word[screenColumns] = {};
    std::size_t wordLength = 0;
};

struct ScreenText {
    std::uint16_t handle = 0;
    ScreenLine* line = nullptr;
};

void endRow(const ScreenText& to) {
    writeTo(to.handle, "\r\n", 2);
    to.line->column = 0;
}

void putWord(const ScreenText& to) {
    ScreenLine& line = *to.line;
    if (line.wordLength == 0) return;
    if (line.column > 0 && line.column + line.wordLength > screenColumns) endRow(to);
    writeTo(to.handle, line.word, line.wordLength);
    line.column += line.wordLength;
    line.wordLength = 0;
}

void putCharacter(const ScreenText& to, char c) {
    ScreenLine& line = *to.line;
    if (c == '\r' || c == '\n') {
        putWord(to);
        if (c == '\n' && line.textMode)
            writeTo(to.handle, "\r\n", 2);
        else
            writeTo(to.handle, &c, 1);
        line.column = 0;
    } else if (c == ' ') {
        putWord(to);
        // A blank where the row ends is where it breaks.
        if (line.column >= screenColumns) return endRow(to);
        writeTo(to.handle, &c, 1);
        ++line.column;
    } else {
        // A word longer than a row breaks where the row ends.
        if (line.wordLength == screenColumns) putWord(to);
        line.word[line.wordLength++] = c;
    }
}

void writeToScreen(void* context, const char* text, std::size_t length) {
    const ScreenText& to = *static_cast<const ScreenText*>(context);
    for (std::size_t i = 0; i < length; ++i) putCharacter(to, text[i]);
}

void printToScreen(const ScreenText& to, const char* format, std::va_list args) {
    ScreenText context = to;
    formatText({.write = writeToScreen, .context = &context}, format, args);
    putWord(to);
}

ScreenLine consoleLine;
ScreenLine errorLine{.textMode = true};

// Set once a Ctrl-Break typed ahead was found in the keyboard buffer
// before a call that may take it away: the next key wait ends on it.
bool breakTypedAhead = false;

// A handle's device information. DOSBox's CON device takes a Ctrl-Break
// (0000h) away from the head of the BIOS keyboard buffer when it is asked,
// so one found there is noted first.
Registers deviceInformationOf(std::uint16_t handle) {
    const Registers peek = callKeyboard({.ax = biosPeekKey});
    if (!peek.zero && peek.ax == controlBreak) breakTypedAhead = true;
    return callDos({.ax = deviceInformation, .bx = handle});
}

bool standardInputIsTheConsole() {
    const Registers info = deviceInformationOf(standardInput);
    return !info.carry && (info.dx & isDevice) != 0 && (info.dx & isConsoleInput) != 0;
}

// One key through DOS, which checks for Ctrl-C where it is set to; an
// extended key (an arrow, a function key) comes as 0 and its scan code.
char readKeyThroughDos() {
    const char key = char(low(callDos({.ax = readKeyWithoutEcho}).ax));
    if (key == '\0') callDos({.ax = readKeyWithoutEcho});
    return key;
}

// The rest of the time slice back to a multitasker, which cannot tell
// otherwise that the program only waits; plain DOS ignores it.
void releaseTimeSlice() { dos::callMultiplex({.ax = MULTIPLEX_RELEASE_TIME_SLICE}); }

// Waits until the keyboard holds a key, asking BIOS each turn, so that a
// key that a resident program hands over through interrupt 16h counts;
// false when Ctrl-Break ends the wait: noted by the handler of interrupt
// 1Bh, found in the buffer as no character and no scan code, or found
// there before and taken away since.
bool keyArrives() {
    for (;;) {
        if (breakPressed != 0 || breakTypedAhead) return false;
        const Registers peek = callKeyboard({.ax = biosPeekKey});
        if (!peek.zero) return peek.ax != controlBreak;
        releaseTimeSlice();
    }
}

// A Ctrl-Break that the BIOS also left in the buffer is no key for the
// next program.
void discardControlBreak() {
    const Registers peek = callKeyboard({.ax = biosPeekKey});
    if (!peek.zero && peek.ax == controlBreak) callKeyboard({.ax = biosReadKey});
}

// One key from the keyboard itself, never from redirected input. Ctrl-Break
// gives no character and no scan code.
bool readKeyFromBios(char& key) {
    const std::uint16_t got = callKeyboard({.ax = biosReadKey}).ax;
    key = char(low(got));
    return got != 0;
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

// Whether the clock now reads the setting, within the seconds that the
// setting may take and the tick that a reading may lie below it.
bool showsSetting(const ClockDate& date, const ClockTime& time) {
    constexpr CalendarSeconds tickBelow = -1;
    constexpr CalendarSeconds settingTakes = 2;
    ClockDate nowDate{};
    ClockTime nowTime{};
    readWallClock(nowDate, nowTime);
    // Plain seconds: no zone applies between two readings of one clock.
    const CalendarSeconds off =
        clockToCalendarSeconds(nowDate, nowTime, {}) - clockToCalendarSeconds(date, time, {});
    return off >= tickBelow && off <= settingTakes;
}

// DOS sets the date and the time in two calls, and may take the first and
// refuse the second: the date then goes back to the one the clock had, so
// that a refusal leaves the clock as it was. DOS may also answer that it
// took a time it did not (DOSBox ignores a set time, as other emulators
// may), so the clock is read back, and a time it does not show is a
// refusal too.
SetClockOutcome setWallClock(const ClockDate& date, const ClockTime& time) {
    const Registers before = callDos({.ax = getDate});
    const std::uint16_t monthAndDay = word(std::uint8_t(date.month), std::uint8_t(date.day));
    const Registers dateSet =
        callDos({.ax = setDate, .cx = std::uint16_t(date.year), .dx = monthAndDay});
    if (low(dateSet.ax) == refusedSetting)
        return {.setting = ClockSetting::refused, .reason = "DOS refused the date"};
    const Registers timeSet = callDos({.ax = setTime,
                                       .cx = word(time.hours, time.minutes),
                                       .dx = word(time.seconds, time.hundredths)});
    const bool timeRefused = low(timeSet.ax) == refusedSetting;
    if (!timeRefused && showsSetting(date, time)) return {.setting = ClockSetting::taken};
    const char* refusal = timeRefused ? "DOS refused the time" : "the system did not take the time";
    if (before.cx == std::uint16_t(date.year) && before.dx == monthAndDay)
        return {.setting = ClockSetting::refused, .reason = refusal};
    const Registers dateBack = callDos({.ax = setDate, .cx = before.cx, .dx = before.dx});
    if (low(dateBack.ax) == refusedSetting)
        return {.setting = ClockSetting::dateOnly,
                .reason = timeRefused ? "DOS refused the time after it took the date, and then "
                                        "refused the date it had"
                                      : "the system did not take the time after it took the "
                                        "date, and then refused the date it had"};
    return {.setting = ClockSetting::refused,
            .reason = timeRefused ? "DOS refused the time, and the date it had taken was set back"
                                  : "the system did not take the time, and the date it had "
                                    "taken was set back"};
}

void consoleVprintf(const char* format, std::va_list args) {
    printToScreen({.handle = consoleHandle(), .line = &consoleLine}, format, args);
}

void outputVprintf(const char* format, std::va_list args) {
    printInTextMode(standardOutput, format, args);
}

void errorVprintf(const char* format, std::va_list args) {
    printToScreen({.handle = standardError, .line = &errorLine}, format, args);
}

// Nothing is held back: each text goes to DOS as it is formatted.
bool flushOutput() { return !outputLost; }

// Where DOS handles Ctrl-C (interrupt 23h) it ends the program, and a
// batch file asks whether to end too; where it does not, as DOSBox, the
// key arrives and ends the program here, as it would have. Ctrl-Break
// ends it here everywhere. The handlers stay only while the wait lasts.
void readOneKey([[maybe_unused]] const char* prompt) {
    hookBreakKeys();
    char key = '\0';
    bool read = keyArrives();
    if (read) {
        if (standardInputIsTheConsole())
            key = readKeyThroughDos();
        else
            read = readKeyFromBios(key);
    }
    const bool broken = !read || breakPressed != 0;
    unhookBreakKeys();
    if (broken) discardControlBreak();
    if (broken || key == controlC) dos::endProgram(interruptedExitCode);
}

ConsoleSize outputConsoleSize() {
    const Registers info = deviceInformationOf(standardOutput);
    if (info.carry || (info.dx & isDevice) == 0 || (info.dx & isConsoleOutput) == 0) return {};
    const int lastRow = farByte(BIOS_DATA_SEGMENT, BIOS_SCREEN_LAST_ROW);
    return {.rows = lastRow == 0 ? fixedRows : lastRow + 1,
            .columns = farWord(BIOS_DATA_SEGMENT, BIOS_SCREEN_COLUMNS)};
}

// DOS has no signals: a write that fails, fails.
void ignoreClosedOutput() {}

CommandLineCompleteness commandLineCompleteness() { return dos::commandLineCompleteness(); }

const char* environmentValue(const char* name) {
    return dos::environmentValue(dos::programEnvironment(), name);
}

// One byte a character, in the code page of the machine.
std::size_t characterLength([[maybe_unused]] const char* text) { return 1; }

std::size_t namePlaces([[maybe_unused]] const char* text) { return 1; }

}  // namespace toolkit::platform
