#include "writer.h"

#include <cstdarg>
#include <cstddef>
#include <cstring>

#include "console.h"
#include "format.h"

namespace sunweek {
namespace {

constexpr const char* indent = "    ";
constexpr const char* cutMark = "...";
constexpr int cutMarkLength = 3;
constexpr const char* hexDigits = "0123456789ABCDEF";
constexpr char pausePrompt[] = "Press any key to continue . . .";
constexpr int pausePromptLength = sizeof pausePrompt - 1;
// The prompt's row is the screen's last.
constexpr int promptRows = 1;

// The report goes out a block at a time, rows and all: a printf for each
// row would cost more than the week's whole reading. The row being written
// is the block's end, from rowStart.
constexpr int blockSize = 1024;
constexpr std::size_t shortRun = 16;
struct Block {
    char text[blockSize] = {};
    int used = 0;
    int rowStart = 0;
};
Block block;

// The screen being filled, when the report pauses at each.
struct Screen {
    int rows = 0;  // none: the report never pauses
    int columns = 0;
    int filled = 0;
};
Screen screen;
const char* continuation = indent;
bool rowWhole = false;
int continuationIndent = 4;

// Hands the whole rows over, and keeps the row being written.
void flushRows() {
    if (block.rowStart > 0) toolkit::outputPrintf("%.*s", block.rowStart, block.text);
    int kept = 0;
    for (int i = block.rowStart; i < block.used; ++i) block.text[kept++] = block.text[i];
    block.used = kept;
    block.rowStart = 0;
}

// A row as wide as the screen or wider runs on into the next: a console
// that has written its last column moves on at once.
int screenRowsOf(int width) { return width / screen.columns + 1; }

// Hands over the rows before the one being ended, waits for a key and
// takes the prompt away again.
void pauseForKey() {
    flushRows();
    toolkit::flushOutput();
    toolkit::waitForKey(pausePrompt);
    toolkit::consolePrintf("\r%*s\r", pausePromptLength, "");
    screen.filled = 0;
}

void countRow(int width) {
    const int rows = screenRowsOf(width);
    if (screen.filled > 0 && screen.filled + rows > screen.rows - promptRows) pauseForKey();
    screen.filled += rows;
}

void endRow() {
    if (screen.rows > 0) countRow(block.used - block.rowStart);
    block.text[block.used++] = '\n';
    block.rowStart = block.used;
    if (block.used + reportColumns + continuationIndent + 2 > blockSize) flushRows();
}

// Breaks the full row at its last blank past the indent, else where it is
// full, and carries the rest on indented.
void breakRow() {
    int cut = block.used;
    while (cut > block.rowStart + continuationIndent && block.text[cut - 1] != ' ') --cut;
    if (cut <= block.rowStart + continuationIndent) cut = block.used;
    char rest[reportColumns] = {};
    int kept = 0;
    for (int i = cut; i < block.used; ++i) rest[kept++] = block.text[i];
    block.used = cut;
    while (block.used > block.rowStart && block.text[block.used - 1] == ' ') --block.used;
    endRow();
    for (int i = 0; i < continuationIndent; ++i) block.text[block.used++] = continuation[i];
    for (int i = 0; i < kept; ++i) block.text[block.used++] = rest[i];
}

void put(char c) {
    if (c == '\n') {
        endRow();
        return;
    }
    if (block.used - block.rowStart == reportColumns) breakRow();
    block.text[block.used++] = c;
}

// Copies what of a piece fits the row being written, up to a line's end;
// returns how much.
std::size_t copyInRow(const char* text, std::size_t length) {
    const std::size_t room = std::size_t(block.rowStart + reportColumns - block.used);
    const std::size_t most = length < room ? length : room;
    char* into = block.text + block.used;
    std::size_t copied = 0;
    if (most >= shortRun) {  // the C library's, the quicker for a long run
        const void* lineEnd = std::memchr(text, '\n', most);
        copied = lineEnd != nullptr ? std::size_t(static_cast<const char*>(lineEnd) - text) : most;
        std::memcpy(into, text, copied);
    } else {
        for (; copied < most && text[copied] != '\n'; ++copied) into[copied] = text[copied];
    }
    block.used += int(copied);
    return copied;
}

// A run at a time within the row; a line's end or a full row the long way.
void putUnbroken(void* context, const char* text, std::size_t length);

void putPiece(void* context, const char* text, std::size_t length) {
    if (rowWhole) {
        const void* end = std::memchr(text, '\n', length);
        const std::size_t whole =
            end == nullptr ? length : std::size_t(static_cast<const char*>(end) - text) + 1;
        putUnbroken(context, text, whole);
        if (end == nullptr) return;
        rowWhole = false;
        text += whole;
        length -= whole;
    }
    while (length > 0) {
        std::size_t done = copyInRow(text, length);
        if (done == 0) {
            put(*text);
            done = 1;
        }
        text += done;
        length -= done;
    }
}

void putUnbroken(void* /*context*/, const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '\n') {
            endRow();
            continue;
        }
        if (block.used == blockSize) flushRows();
        block.text[block.used++] = text[i];
    }
}

// Where a format's first conversion begins, or its end: by hand, for the
// formats are short.
const char* conversionOrEnd(const char* format) {
    while (*format != '\0' && *format != '%') ++format;
    return format;
}

bool printable(char c) { return c >= ' ' && c <= '~'; }

// The columns a byte takes when shown.
int shownWidth(char c) {
    if (c == '\\') return 2;
    return printable(c) ? 1 : 4;
}

// Every byte shown as itself, one column each, as most texts are.
bool standsAsItIs(const char* text, int length) {
    for (int i = 0; i < length; ++i)
        if (shownWidth(text[i]) != 1) return false;
    return true;
}

void putShown(char c) {
    if (c == '\\') {
        put('\\');
        put('\\');
    } else if (printable(c)) {
        put(c);
    } else {
        const unsigned byte = static_cast<unsigned char>(c);
        put('\\');
        put('x');
        put(hexDigits[byte >> 4U]);
        put(hexDigits[byte & 15U]);
    }
}

// Ends the row being written, if one is.
void endLine() {
    if (block.used > block.rowStart) endRow();
}

}  // namespace

void say(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // Most of the report is constant texts said whole, alone or with a
    // few characters around: they need no formatting.
    const char* conversion = conversionOrEnd(format);
    if (*conversion == '\0') {
        putPiece(nullptr, format, std::size_t(conversion - format));
    } else if (conversion[1] == 's' && *conversionOrEnd(conversion + 2) == '\0') {
        if (conversion > format) putPiece(nullptr, format, std::size_t(conversion - format));
        // clang's analyzer loses the va_start above in this branch.
        // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
        const char* text = va_arg(args, const char*);
        putPiece(nullptr, text, std::strlen(text));
        const char* after = conversion + 2;
        if (*after != '\0') putPiece(nullptr, after, std::size_t(conversionOrEnd(after) - after));
    } else {
        toolkit::formatText({.write = putPiece, .context = nullptr}, format, args);
    }
    va_end(args);
}

void sayUnbroken(const char* format, ...) {
    endLine();
    std::va_list args;
    va_start(args, format);
    toolkit::formatText({.write = putUnbroken, .context = nullptr}, format, args);
    va_end(args);
}

void sayOn(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    toolkit::formatText({.write = putUnbroken, .context = nullptr}, format, args);
    va_end(args);
}

void keepRowWhole() { rowWhole = true; }

void sayText(const char* text, int length, int limit) {
    if (length == 0) {
        say("\"\"");
        return;
    }
    if (standsAsItIs(text, length) && (limit == noLimit || length <= limit)) {
        putPiece(nullptr, text, std::size_t(length));
        return;
    }
    int width = 0;
    for (int i = 0; i < length; ++i) width += shownWidth(text[i]);
    const bool cut = limit != noLimit && width > limit;
    int room = cut ? limit - cutMarkLength : width;
    for (int i = 0; i < length && shownWidth(text[i]) <= room; ++i) {
        room -= shownWidth(text[i]);
        putShown(text[i]);
    }
    if (cut) say("%s", cutMark);
}

void pauseAtEachScreen(toolkit::ConsoleSize console) {
    // A screen of one row holds the prompt alone.
    if (console.rows <= promptRows) return;
    screen = {.rows = console.rows,
              .columns = console.columns > 0 ? console.columns : reportColumns};
}

void continueRowsWith(const char* prefix) {
    continuation = prefix != nullptr ? prefix : indent;
    continuationIndent = int(std::strlen(continuation));
}

void flushReport() {
    endLine();
    flushRows();
}

}  // namespace sunweek
