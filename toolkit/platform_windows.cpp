// The platform layer on Windows. The system clock is read and set as local
// time, as Windows itself shows it; TZ is only the tools' own zone. Console
// texts go to the console itself, never through standard output.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
// getenv: the tools read TZ and never keep it.
#define _CRT_SECURE_NO_WARNINGS  // NOLINT(bugprone-reserved-identifier): the C runtime's name
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The console's output, opened once: nullptr when the process has none.
struct ConsoleOutput {
    bool opened;
    std::FILE* stream;
};
ConsoleOutput consoleOutput{false, nullptr};

HANDLE openConsole(const wchar_t* name) {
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

// The console as a binary stream, so that CR LF goes out as written;
// without a console, standard error, also binary (text mode would make CR
// LF into CR CR LF).
std::FILE* consoleStream() {
    if (consoleOutput.opened) return consoleOutput.stream;
    consoleOutput.opened = true;
    const HANDLE handle = openConsole(L"CONOUT$");
    if (handle != nullptr) {
        const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
        if (descriptor >= 0) consoleOutput.stream = _fdopen(descriptor, "wb");
    }
    if (consoleOutput.stream == nullptr) {
        _setmode(_fileno(stderr), _O_BINARY);
        consoleOutput.stream = stderr;
    }
    return consoleOutput.stream;
}

// What a key wait must put back on every way out, Ctrl-C included: the
// console mode is shared with cmd and outlives the tool.
struct KeyWait {
    HANDLE input;
    DWORD savedMode;
};
KeyWait keyWait{nullptr, 0};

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

SetClockOutcome refusal(DWORD error) {
    const bool lacksRights = error == ERROR_PRIVILEGE_NOT_HELD || error == ERROR_ACCESS_DENIED;
    return {false, lacksRights, systemMessage(error)};
}

}  // namespace

void readWallClock(ClockDate& date, ClockTime& time) {
    SYSTEMTIME now{};
    GetLocalTime(&now);  // one call: date and time of one instant
    date.year = std::int16_t(now.wYear);
    date.month = std::int8_t(now.wMonth);
    date.day = std::int8_t(now.wDay);
    time.hours = std::uint8_t(now.wHour);
    time.minutes = std::uint8_t(now.wMinute);
    time.seconds = std::uint8_t(now.wSecond);
    time.hundredths = std::uint8_t(now.wMilliseconds / millisecondsPerHundredth);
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
    // SetLocalTime enables the system-time privilege itself when the token
    // holds it. It converts with the daylight setting in force before the
    // change, so a second call is needed when the change crosses one.
    if (SetLocalTime(&local) == 0) return refusal(GetLastError());
    if (SetLocalTime(&local) == 0) return refusal(GetLastError());
    return {true, false, nullptr};
}

void consoleVprintf(const char* format, std::va_list args) {
    std::FILE* stream = consoleStream();
    std::vfprintf(stream, format, args);
    std::fflush(stream);
}

void readOneKey([[maybe_unused]] const char* prompt) {
    const HANDLE input = openConsole(L"CONIN$");
    if (input == nullptr) return;
    DWORD saved = 0;
    GetConsoleMode(input, &saved);
    keyWait = KeyWait{input, saved};
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
    // Keys one at a time and unechoed; Ctrl-C still reaches the handler.
    SetConsoleMode(
        input, (saved | ENABLE_PROCESSED_INPUT) & ~DWORD(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
    INPUT_RECORD record{};
    DWORD got = 0;
    while (ReadConsoleInputW(input, &record, 1, &got) != 0 && got == 1)
        if (isKeyPress(record)) break;
    restoreConsoleMode();
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
    CloseHandle(input);
}

// Windows has no SIGPIPE: a write to a pipe whose reader has gone fails.
void ignoreClosedOutput() {}

const char* environmentValue(const char* name) { return std::getenv(name); }

}  // namespace toolkit::platform
