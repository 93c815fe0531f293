// The platform layer on POSIX systems. The system clock counts UTC; the
// local wall-clock reading is what the system itself shows as local time
// (TZ and the system's zone file), so users see the clock they see
// everywhere else.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "characters.h"
#include "format.h"
#include "platform.h"

namespace toolkit::platform {
namespace {

constexpr long nanosecondsPerHundredth = 10'000'000;
// The last year a ClockDate holds.
constexpr int maxYearsSince1900 = 32767 - 1900;
// How long the further bytes of one key (an arrow's escape sequence, a
// multi-byte character) may take to arrive after its first byte.
constexpr int keySequenceMilliseconds = 50;
constexpr unsigned char escape = 0x1b;

constexpr int noTerminal = -1;
constexpr int notOpened = -2;
int terminal = notOpened;

int openTerminal() {
    const int descriptor = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return noTerminal;
    // A process outside the terminal's foreground group (a background job,
    // a command under timeout(1)) would be stopped by the terminal at its
    // key wait: it has no terminal to use.
    if (isatty(descriptor) == 0 || tcgetpgrp(descriptor) != getpgrp()) {
        close(descriptor);
        return noTerminal;
    }
    return descriptor;
}

// The controlling terminal, or noTerminal for a process without one or
// outside its foreground group.
int terminalDescriptor() {
    if (terminal == notOpened) terminal = openTerminal();
    return terminal;
}

// What a key wait must put back on every way out, signals included.
struct KeyWait {
    int descriptor = -1;
    termios saved = {};
    const char* prompt = nullptr;
};
KeyWait keyWait{};

// Every signal whose default action ends the process, so that none leaves
// the terminal without echo; the real-time signals are added at run time.
constexpr int endingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
// One saved action per signal number.
struct sigaction previousEnding[NSIG];
struct sigaction previousStop;
struct sigaction previousContinue;

void enterNoEcho() {
    termios raw = keyWait.saved;
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(keyWait.descriptor, TCSANOW, &raw);
}

void restoreTerminal() { tcsetattr(keyWait.descriptor, TCSANOW, &keyWait.saved); }

void writeAll(int descriptor, const char* text, std::size_t left) {
    while (left > 0) {
        const ssize_t written = write(descriptor, text, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text += written;
        left -= std::size_t(written);
    }
}

// Raises the signal again with its default action, which takes effect as
// soon as the handler returns.
void raiseWithDefault(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

extern "C" void onEndingSignal(int signal) {
    const int savedErrno = errno;
    restoreTerminal();
    raiseWithDefault(signal);
    errno = savedErrno;
}

void installHandler(int signal, void (*handler)(int), struct sigaction* previous);

// Ctrl-Z: hand the terminal back as it was, stop, and on resumption show
// the prompt again and go on waiting in no-echo mode.
extern "C" void onStopSignal([[maybe_unused]] int signal) {
    const int savedErrno = errno;
    restoreTerminal();
    raiseWithDefault(SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the stop happens here
    installHandler(SIGTSTP, onStopSignal, nullptr);
    enterNoEcho();
    writeAll(keyWait.descriptor, keyWait.prompt, std::strlen(keyWait.prompt));
    errno = savedErrno;
}

// A resumption after a stop this process did not see coming (SIGSTOP).
extern "C" void onContinueSignal([[maybe_unused]] int signal) {
    const int savedErrno = errno;
    enterNoEcho();
    errno = savedErrno;
}

void installHandler(int signal, void (*handler)(int), struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, previous);
}

// A signal the caller chose to ignore stays ignored. Asked before any
// handler is installed: a hang-up under nohup that came between installing
// one and putting SIG_IGN back would end the run.
void installEndingHandler(int signal) {
    sigaction(signal, nullptr, &previousEnding[signal]);
    if (previousEnding[signal].sa_handler != SIG_IGN)
        installHandler(signal, onEndingSignal, nullptr);
}

void restoreEndingAction(int signal) { sigaction(signal, &previousEnding[signal], nullptr); }

// The listed signals and the real-time ones, whose numbers glibc knows only
// at run time.
void forEachEndingSignal(void (*apply)(int)) {
    for (const int signal : endingSignals) apply(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) apply(signal);
}

void installKeyWaitHandlers() {
    forEachEndingSignal(installEndingHandler);
    installHandler(SIGTSTP, onStopSignal, &previousStop);
    installHandler(SIGCONT, onContinueSignal, &previousContinue);
}

void removeKeyWaitHandlers() {
    forEachEndingSignal(restoreEndingAction);
    sigaction(SIGTSTP, &previousStop, nullptr);
    sigaction(SIGCONT, &previousContinue, nullptr);
}

// Reads one byte; false at end of input or on an error other than a
// signal's interruption.
bool readByte(int descriptor, unsigned char& byte) {
    for (;;) {
        const ssize_t got = read(descriptor, &byte, 1);
        if (got == 1) return true;
        if (got < 0 && errno == EINTR) continue;
        return false;
    }
}

// Consumes the rest of a key that sends several bytes.
void drainKeySequence(int descriptor) {
    pollfd waiting{descriptor, POLLIN, 0};
    unsigned char byte = 0;
    while (poll(&waiting, 1, keySequenceMilliseconds) == 1 && (waiting.revents & POLLIN) != 0)
        if (!readByte(descriptor, byte)) return;
}

void writeToTerminal(void* descriptor, const char* text, std::size_t length) {
    writeAll(*static_cast<int*>(descriptor), text, length);
}

// Console text on standard error, for a process without a terminal: its
// lines end in LF, as every other line a script or a log reads does. A CR
// that ends one piece waits for the next to learn whether an LF follows.
struct LineEnds {
    bool carriageReturnHeld = false;
};

void writeWithLineFeeds(void* context, const char* text, std::size_t length) {
    LineEnds& lineEnds = *static_cast<LineEnds*>(context);
    if (lineEnds.carriageReturnHeld && text[0] != '\n') writeAll(STDERR_FILENO, "\r", 1);
    lineEnds.carriageReturnHeld = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] != '\r' || (i + 1 < length && text[i + 1] != '\n')) continue;
        writeAll(STDERR_FILENO, text + start, i - start);
        start = i + 1;
        lineEnds.carriageReturnHeld = i + 1 == length;
    }
    writeAll(STDERR_FILENO, text + start, length - start);
}

SetClockOutcome refusal(int error) {
    const bool lacksRights = error == EPERM || error == EACCES;
    return {.setting = lacksRights ? ClockSetting::refusedForRights : ClockSetting::refused,
            .reason = std::strerror(error)};
}

tm brokenDown(const ClockDate& date, const ClockTime& time) {
    tm local{};
    local.tm_year = date.year - 1900;
    local.tm_mon = date.month - 1;
    local.tm_mday = date.day;
    local.tm_hour = time.hours;
    local.tm_min = time.minutes;
    local.tm_sec = time.seconds;
    return local;
}

// Whether the instant reads in the system's zone as the reading asked for.
bool givesBack(const tm& asked, time_t seconds) {
    tm back{};
    if (localtime_r(&seconds, &back) == nullptr) return false;
    return back.tm_year == asked.tm_year && back.tm_mon == asked.tm_mon &&
           back.tm_mday == asked.tm_mday && back.tm_hour == asked.tm_hour &&
           back.tm_min == asked.tm_min && back.tm_sec == asked.tm_sec;
}

// The zone's offset from UTC at an instant, in seconds east.
long offsetAt(time_t seconds) {
    tm local{};
    return localtime_r(&seconds, &local) == nullptr ? 0 : local.tm_gmtoff;
}

// Whether the clock shows daylight time now: 1, 0, or -1 when unknown.
int daylightNow() {
    timespec now{};
    tm local{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0 || localtime_r(&now.tv_sec, &local) == nullptr)
        return -1;
    return local.tm_isdst;
}

// Set once a write to standard output failed for another reason than a
// reader that has gone, which only ends the report early.
bool outputLost = false;

void noteOutputError() {
    if (errno != EPIPE) outputLost = true;
}

}  // namespace

const char* readWallClock(ClockDate& date, ClockTime& time) {
    timespec now{};
    // A 32-bit time_t past 2038 fails here with EOVERFLOW; the build asks
    // for a 64-bit one.
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return std::strerror(errno);
    tm local{};
    if (localtime_r(&now.tv_sec, &local) == nullptr) return std::strerror(errno);
    if (local.tm_year > maxYearsSince1900) return std::strerror(EOVERFLOW);
    date.year = std::int16_t(local.tm_year + 1900);
    date.month = std::int8_t(local.tm_mon + 1);
    date.day = std::int8_t(local.tm_mday);
    time.hours = std::uint8_t(local.tm_hour);
    time.minutes = std::uint8_t(local.tm_min);
    // A leap second shows as the last second of its minute.
    time.seconds = std::uint8_t(local.tm_sec > 59 ? 59 : local.tm_sec);
    time.hundredths = std::uint8_t(now.tv_nsec / nanosecondsPerHundredth);
    return nullptr;
}

SetClockOutcome setWallClock(const ClockDate& date, const ClockTime& time) {
    const tm asked = brokenDown(date, time);
    const int daylight = daylightNow();
    // mktime moves a reading that the zone skips to another hour, and of
    // one that it holds twice takes the state its tm_isdst names: the state
    // the clock is in now comes first, and a reading that no state gives
    // back is one the zone skips.
    for (const int isDaylight : {daylight, daylight > 0 ? 0 : 1, -1}) {
        tm local = asked;
        local.tm_isdst = isDaylight;
        errno = 0;
        const time_t seconds = mktime(&local);
        if (seconds == time_t(-1) && errno != 0) return refusal(errno);
        if (!givesBack(asked, seconds)) continue;
        const timespec instant{seconds, long(time.hundredths) * nanosecondsPerHundredth};
        if (clock_settime(CLOCK_REALTIME, &instant) != 0) return refusal(errno);
        return {.setting = ClockSetting::taken};
    }
    return {.setting = ClockSetting::skipped};
}

// The clock's move within a day's seconds, from its midnight on.
WallClockShift shiftWithin(time_t from, time_t to) {
    const long before = offsetAt(from);
    const long after = offsetAt(to);
    if (before == after) return {};
    // The first second of the new offset, which is where the clock moves.
    while (to - from > 1) {
        const time_t middle = from + (to - from) / 2;
        (offsetAt(middle) == before ? from : to) = middle;
    }
    tm moved{};
    if (localtime_r(&to, &moved) == nullptr) return {};
    const long minutes = (after - before) / 60;
    return {.atMinute = std::int16_t(moved.tm_hour * 60 + moved.tm_min - minutes),
            .minutes = std::int16_t(minutes)};
}

void wallClockShiftsFrom(const ClockDate& first, WallClockShift* shifts, int count) {
    constexpr time_t day = time_t(24) * 60 * 60;
    for (int i = 0; i < count; ++i) shifts[i] = {};
    tm midnight = brokenDown(first, {});
    midnight.tm_isdst = -1;
    const time_t start = mktime(&midnight);
    if (start == time_t(-1)) return;
    const long startOffset = offsetAt(start);
    // A week at a time: only a week whose offset differs at its ends is
    // looked at a day at a time, each from its own midnight.
    for (int week = 0; week < count; week += daysPerWeek) {
        const int end = week + daysPerWeek < count ? week + daysPerWeek : count;
        if (offsetAt(start + week * day) == offsetAt(start + end * day)) continue;
        for (int i = week; i < end; ++i) {
            const time_t around = start + i * day;
            const time_t from = around + (startOffset - offsetAt(around));
            shifts[i] = shiftWithin(from, from + day);
        }
    }
}

void consoleVprintf(const char* format, std::va_list args) {
    int descriptor = terminalDescriptor();
    if (descriptor != noTerminal) {
        formatText({.write = writeToTerminal, .context = &descriptor}, format, args);
        return;
    }
    LineEnds lineEnds;
    formatText({.write = writeWithLineFeeds, .context = &lineEnds}, format, args);
    if (lineEnds.carriageReturnHeld) writeAll(STDERR_FILENO, "\r", 1);
}

void outputVprintf(const char* format, std::va_list args) {
    if (std::vprintf(format, args) < 0) noteOutputError();
}

void errorVprintf(const char* format, std::va_list args) { std::vfprintf(stderr, format, args); }

bool flushOutput() {
    if (std::fflush(stdout) != 0) noteOutputError();
    return !outputLost;
}

void readOneKey(const char* prompt) {
    const int descriptor = terminalDescriptor();
    // The prompt is not answered: the next text starts a line of its own.
    if (descriptor == noTerminal) {
        writeAll(STDERR_FILENO, "\n", 1);
        return;
    }
    termios saved{};
    if (tcgetattr(descriptor, &saved) != 0) return;
    keyWait = KeyWait{.descriptor = descriptor, .saved = saved, .prompt = prompt};
    installKeyWaitHandlers();
    enterNoEcho();
    unsigned char byte = 0;
    if (readByte(descriptor, byte) && (byte == escape || byte >= 0x80))
        drainKeySequence(descriptor);
    restoreTerminal();
    removeKeyWaitHandlers();
}

ConsoleSize outputConsoleSize() {
    winsize size{};
    if (isatty(STDOUT_FILENO) == 0 || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
    return {.rows = size.ws_row, .columns = size.ws_col};
}

void ignoreClosedOutput() {
    std::signal(SIGPIPE, SIG_IGN);
    // A standard output that was closed before the start (>&-) takes
    // nothing: it counts as lost, and /dev/null holds its place, so that no
    // file the process opens later is written in its stead.
    if (fcntl(STDOUT_FILENO, F_GETFD) >= 0 || errno != EBADF) return;
    outputLost = true;
    const int held = open("/dev/null", O_WRONLY);
    if (held > STDOUT_FILENO) {
        dup2(held, STDOUT_FILENO);
        close(held);
    }
}

CommandLineCompleteness commandLineCompleteness() { return {}; }

FileHandle openForReading(const char* path) {
    const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    return descriptor < 0 ? noFile : descriptor;
}

long readFrom(FileHandle file, char* buffer, std::size_t size) {
    ssize_t done = 0;
    do {
        done = read(int(file), buffer, size);
    } while (done < 0 && errno == EINTR);
    return long(done);
}

void closeFile(FileHandle file) { close(int(file)); }

const char* environmentValue(const char* name) { return std::getenv(name); }

std::size_t namePlaces([[maybe_unused]] const char* text) { return 1; }

// Arguments and paths are in UTF-8.
std::size_t characterLength(const char* text) { return utf8CharacterLength(text); }

}  // namespace toolkit::platform
