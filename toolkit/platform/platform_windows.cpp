// The platform layer on Windows. The system clock is read and set as local
// time, as Windows itself shows it; TZ is only the tools' own zone. Console
// texts go to the console itself, never through standard output.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
// getenv: the tools read TZ and never keep it.
#define _CRT_SECURE_NO_WARNINGS  // NOLINT(bugprone-reserved-identifier): the C runtime's name
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "format.h"
#include "platform.h"

#ifdef __MINGW32__
// Arguments such as "*" reach the tools as typed, as the C runtime of
// Microsoft's compiler passes them by default.
extern "C" {
int _dowildcard = 0;  // NOLINT(bugprone-reserved-identifier): the C runtime's name
}
#endif

namespace toolkit::platform {
namespace {

constexpr WORD millisecondsPerHundredth = 10;
constexpr DWORD noAttributes = 0;
#ifndef ENABLE_VIRTUAL_TERMINAL_INPUT
constexpr DWORD ENABLE_VIRTUAL_TERMINAL_INPUT = 0x0200;
#endif

// Console text is converted a chunk at a time, each cut at a character's
// end; console writes of older systems fail beyond about 64 KiB.
constexpr std::size_t consoleChunk = 4096;

// A console that somebody can see. One without a window (a program
// started with CREATE_NO_WINDOW, as CI agents and service wrappers do)
// counts as none: nobody reads its screen or types into it.
HANDLE openConsole(const wchar_t* name) {
    if (GetConsoleWindow() == nullptr) return nullptr;
    const HANDLE handle =
        CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, noAttributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode) == 0) {
        CloseHandle(handle);
        return nullptr;
    }
    return handle;
}

// Where console texts go: the console, or standard error without one;
// opened once. (A function-local static would bring in the C++ runtime's
// thread-safe initialisation, and with it most of its size.)
struct ConsoleOutput {
    bool opened = false;
    HANDLE handle = nullptr;
};
ConsoleOutput consoleOutput{.opened = false, .handle = nullptr};

HANDLE consoleHandle() {
    if (consoleOutput.opened) return consoleOutput.handle;
    consoleOutput.opened = true;
    const HANDLE console = openConsole(L"CONOUT$");
    consoleOutput.handle = console != nullptr ? console : GetStdHandle(STD_ERROR_HANDLE);
    return consoleOutput.handle;
}

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// The text is in the ANSI code page, as the arguments, the program's own
// name and the system's messages come. A console reads bytes in its own
// (OEM) code page, so it gets the text as UTF-16 and shows what was typed;
// its code pages stay as they are. A file or a pipe gets the bytes.
struct ConsoleText {
    HANDLE handle = nullptr;
    char pending[consoleChunk] = {};
    std::size_t used = 0;
};

// The first byte of a character of two in the ANSI code page (932, 936,
// 949, 950).
bool isLeadByte(char c) { return IsDBCSLeadByte(BYTE(c)) != 0; }

// Where the last whole character of the bytes ends: a lead byte of a
// double-byte code page waits for its trail byte.
std::size_t wholeCharacters(const char* text, std::size_t length) {
    std::size_t end = 0;
    while (end < length) {
        const std::size_t next = end + (isLeadByte(text[end]) ? 2 : 1);
        if (next > length) break;
        end = next;
    }
    return end;
}

void writeWide(HANDLE handle, const char* text, std::size_t length) {
    wchar_t wide[consoleChunk];
    const int count = MultiByteToWideChar(CP_ACP, 0, text, int(length), wide, int(consoleChunk));
    DWORD written = 0;
    for (DWORD done = 0; done < DWORD(count); done += written)
        if (WriteConsoleW(handle, wide + done, DWORD(count) - done, &written, nullptr) == 0 ||
            written == 0)
            return;
}

// Writes the whole characters held, or with all every byte, and keeps the
// rest for the next piece.
void flushConsoleText(ConsoleText& text, bool all) {
    const std::size_t end = all ? text.used : wholeCharacters(text.pending, text.used);
    writeWide(text.handle, text.pending, end);
    for (std::size_t i = end; i < text.used; ++i) text.pending[i - end] = text.pending[i];
    text.used -= end;
}

void appendConsoleText(void* context, const char* piece, std::size_t length) {
    ConsoleText& text = *static_cast<ConsoleText*>(context);
    for (std::size_t i = 0; i < length; ++i) {
        if (text.used == consoleChunk) flushConsoleText(text, false);
        text.pending[text.used++] = piece[i];
    }
}

void writeBytes(void* handle, const char* text, std::size_t length) {
    DWORD written = 0;
    for (; length > 0; text += written, length -= written)
        if (WriteFile(static_cast<HANDLE>(handle), text, DWORD(length), &written, nullptr) == 0 ||
            written == 0)
            return;
}

void writeFormatted(HANDLE handle, const char* format, std::va_list args) {
    if (!isConsole(handle)) {
        formatText({.write = writeBytes, .context = handle}, format, args);
        return;
    }
    static ConsoleText text;
    text.handle = handle;
    text.used = 0;
    formatText({.write = appendConsoleText, .context = &text}, format, args);
    flushConsoleText(text, true);
}

// Set once a write to standard output failed for another reason than a
// reader that has gone, which only ends the report early.
bool outputLost = false;

void noteOutputError(const std::FILE* stream) {
    if (stream == stdout && errno != EPIPE) outputLost = true;
}

// Standard output or error: a console gets the text as above; a file or a
// pipe gets it through the C runtime, in its text mode, so that lines end
// in CR LF as every Windows program's do.
void writeStandard(DWORD which, std::FILE* stream, const char* format, std::va_list args) {
    const HANDLE handle = GetStdHandle(which);
    if (isConsole(handle))
        writeFormatted(handle, format, args);
    else if (std::vfprintf(stream, format, args) < 0)
        noteOutputError(stream);
}

// The prompt is not answered: the next text starts a line of its own, so
// that a log's next entry does not run on from it.
void endUnansweredPrompt() {
    const HANDLE handle = consoleHandle();
    if (isConsole(handle))
        writeWide(handle, "\r\n", 2);
    else
        writeBytes(handle, "\r\n", 2);
}

// What a key wait must put back on every way out, Ctrl-C included: the
// console mode is shared with cmd and outlives the tool.
struct KeyWait {
    HANDLE input = nullptr;
    DWORD savedMode = 0;
};
KeyWait keyWait{.input = nullptr, .savedMode = 0};

void restoreConsoleMode() { SetConsoleMode(keyWait.input, keyWait.savedMode); }

// Runs on a thread of its own; FALSE lets the default handler end the
// process as before.
BOOL WINAPI onConsoleControl([[maybe_unused]] DWORD event) {
    restoreConsoleMode();
    return FALSE;
}

bool isModifierOrLock(WORD key) {
    switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL: return true;
    default: return false;
    }
}

// A key going down, one that gives a character or is a key of its own
// (an arrow, a function key); Shift, Ctrl or Alt alone and releases are not.
bool isKeyPress(const INPUT_RECORD& record) {
    if (record.EventType != KEY_EVENT) return false;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    return key.bKeyDown != 0 && !isModifierOrLock(key.wVirtualKeyCode);
}

// The system's message for an error, without its closing ".\r\n".
const char* systemMessage(DWORD error) {
    static char message[512];
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                        message, DWORD(sizeof message), nullptr);
    if (length == 0) {
        std::snprintf(message, sizeof message, "error %lu", static_cast<unsigned long>(error));
        return message;
    }
    std::size_t end = length;
    while (end > 0 && (message[end - 1] == '\r' || message[end - 1] == '\n' ||
                       message[end - 1] == ' ' || message[end - 1] == '.'))
        --end;
    message[end] = '\0';
    return message;
}

bool isSameReading(const SYSTEMTIME& asked, const SYSTEMTIME& back) {
    return back.wYear == asked.wYear && back.wMonth == asked.wMonth && back.wDay == asked.wDay &&
           back.wHour == asked.wHour && back.wMinute == asked.wMinute &&
           back.wSecond == asked.wSecond;
}

// A reading that the system's zone skips converts to an instant that
// reads as another hour.
bool isSkipped(const SYSTEMTIME& local) {
    SYSTEMTIME universal{};
    SYSTEMTIME back{};
    return TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal) != 0 &&
           SystemTimeToTzSpecificLocalTime(nullptr, &universal, &back) != 0 &&
           !isSameReading(local, back);
}

constexpr long long ticksPerSecond = 10'000'000;  // FILETIME's 100 ns
constexpr long long ticksPerMinute = 60 * ticksPerSecond;
constexpr long long ticksPerDay = ticksPerMinute * 24 * 60;

long long ticksOf(const SYSTEMTIME& time) {
    FILETIME file{};
    SystemTimeToFileTime(&time, &file);
    return static_cast<long long>(ULONGLONG(file.dwHighDateTime) << 32U | file.dwLowDateTime);
}

SYSTEMTIME systemTimeOf(long long ticks) {
    const auto bits = ULONGLONG(ticks);
    const FILETIME file{.dwLowDateTime = DWORD(bits), .dwHighDateTime = DWORD(bits >> 32U)};
    SYSTEMTIME time{};
    FileTimeToSystemTime(&file, &time);
    return time;
}

// The system zone's reading of a UTC instant, in ticks.
long long localTicksAt(long long universal) {
    const SYSTEMTIME asked = systemTimeOf(universal);
    SYSTEMTIME local{};
    SystemTimeToTzSpecificLocalTime(nullptr, &asked, &local);
    return ticksOf(local);
}

long offsetMinutesAt(long long universal) {
    return long((localTicksAt(universal) - universal) / ticksPerMinute);
}

// The clock's move within a day's ticks, from its midnight on.
WallClockShift shiftWithin(long long from, long long to) {
    const long before = offsetMinutesAt(from);
    const long after = offsetMinutesAt(to);
    if (before == after) return {};
    while (to - from > ticksPerSecond) {
        const long long middle = from + (to - from) / 2;
        (offsetMinutesAt(middle) == before ? from : to) = middle;
    }
    const SYSTEMTIME moved = systemTimeOf(localTicksAt(to));
    const long minutes = after - before;
    return {.atMinute = std::int16_t(moved.wHour * 60 + moved.wMinute - minutes),
            .minutes = std::int16_t(minutes)};
}

SetClockOutcome refusal(DWORD error) {
    const bool lacksRights = error == ERROR_PRIVILEGE_NOT_HELD || error == ERROR_ACCESS_DENIED;
    return {.setting = lacksRights ? ClockSetting::refusedForRights : ClockSetting::refused,
            .reason = systemMessage(error)};
}

}  // namespace

// GetLocalTime cannot fail.
const char* readWallClock(ClockDate& date, ClockTime& time) {
    SYSTEMTIME now{};
    GetLocalTime(&now);  // one call: date and time of one instant
    date.year = std::int16_t(now.wYear);
    date.month = std::int8_t(now.wMonth);
    date.day = std::int8_t(now.wDay);
    time.hours = std::uint8_t(now.wHour);
    time.minutes = std::uint8_t(now.wMinute);
    time.seconds = std::uint8_t(now.wSecond);
    time.hundredths = std::uint8_t(now.wMilliseconds / millisecondsPerHundredth);
    return nullptr;
}

SetClockOutcome setWallClock(const ClockDate& date, const ClockTime& time) {
    SYSTEMTIME local{};
    local.wYear = WORD(date.year);
    local.wMonth = WORD(date.month);
    local.wDay = WORD(date.day);
    local.wHour = time.hours;
    local.wMinute = time.minutes;
    local.wSecond = time.seconds;
    local.wMilliseconds = WORD(time.hundredths * millisecondsPerHundredth);
    if (isSkipped(local)) return {.setting = ClockSetting::skipped};
    // SetLocalTime enables the system-time privilege itself when the token
    // holds it. It converts with the daylight setting in force before the
    // change, so a second call is needed when the change crosses one.
    if (SetLocalTime(&local) == 0) return refusal(GetLastError());
    if (SetLocalTime(&local) == 0)
        return {.setting = ClockSetting::unsettled, .reason = systemMessage(GetLastError())};
    return {.setting = ClockSetting::taken};
}

void wallClockShiftsFrom(const ClockDate& first, WallClockShift* shifts, int count) {
    for (int i = 0; i < count; ++i) shifts[i] = {};
    SYSTEMTIME midnight{};
    midnight.wYear = WORD(first.year);
    midnight.wMonth = WORD(first.month);
    midnight.wDay = WORD(first.day);
    SYSTEMTIME universal{};
    if (TzSpecificLocalTimeToSystemTime(nullptr, &midnight, &universal) == 0) return;
    const long long start = ticksOf(universal);
    const long startOffset = offsetMinutesAt(start);
    // A week at a time: only a week whose offset differs at its ends is
    // looked at a day at a time, each from its own midnight.
    for (int week = 0; week < count; week += daysPerWeek) {
        const int end = week + daysPerWeek < count ? week + daysPerWeek : count;
        if (offsetMinutesAt(start + week * ticksPerDay) ==
            offsetMinutesAt(start + end * ticksPerDay))
            continue;
        for (int i = week; i < end; ++i) {
            const long long around = start + i * ticksPerDay;
            const long long from =
                around + (startOffset - offsetMinutesAt(around)) * ticksPerMinute;
            shifts[i] = shiftWithin(from, from + ticksPerDay);
        }
    }
}

void consoleVprintf(const char* format, std::va_list args) {
    writeFormatted(consoleHandle(), format, args);
}

void outputVprintf(const char* format, std::va_list args) {
    writeStandard(STD_OUTPUT_HANDLE, stdout, format, args);
}

void errorVprintf(const char* format, std::va_list args) {
    writeStandard(STD_ERROR_HANDLE, stderr, format, args);
}

bool flushOutput() {
    if (std::fflush(stdout) != 0) noteOutputError(stdout);
    return !outputLost;
}

void readOneKey([[maybe_unused]] const char* prompt) {
    const HANDLE input = openConsole(L"CONIN$");
    if (input == nullptr) {
        endUnansweredPrompt();
        return;
    }
    DWORD saved = 0;
    GetConsoleMode(input, &saved);
    keyWait = KeyWait{.input = input, .savedMode = saved};
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
    // Keys one at a time and unechoed; Ctrl-C still reaches the handler.
    // Virtual-terminal input would turn an arrow into three characters,
    // the last of them left for cmd.
    SetConsoleMode(
        input, (saved | ENABLE_PROCESSED_INPUT) &
                   ~DWORD(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT));
    INPUT_RECORD record{};
    DWORD got = 0;
    while (ReadConsoleInputW(input, &record, 1, &got) != 0 && got == 1)
        if (isKeyPress(record)) break;
    restoreConsoleMode();
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
    CloseHandle(input);
}

// A row wraps at the buffer's width; the window shows its rows.
ConsoleSize outputConsoleSize() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) == 0) return {};
    return {.rows = info.srWindow.Bottom - info.srWindow.Top + 1, .columns = info.dwSize.X};
}

// Windows has no SIGPIPE: a write to a pipe whose reader has gone fails.
void ignoreClosedOutput() {}

CommandLineCompleteness commandLineCompleteness() { return {}; }

// The C runtime's descriptors, whose paths are in the ANSI code page as
// the arguments are.
FileHandle openForReading(const char* path) {
    const int descriptor = _open(path, _O_RDONLY | _O_BINARY);
    return descriptor < 0 ? noFile : descriptor;
}

long readFrom(FileHandle file, char* buffer, std::size_t size) {
    return _read(int(file), buffer, unsigned(size));
}

void closeFile(FileHandle file) { _close(int(file)); }

const char* environmentValue(const char* name) { return std::getenv(name); }

// The ANSI code page's characters: one byte, or a lead byte and its trail.
std::size_t characterLength(const char* text) {
    return isLeadByte(text[0]) && text[1] != '\0' ? 2 : 1;
}

std::size_t namePlaces(const char* text) { return characterLength(text); }

}  // namespace toolkit::platform
