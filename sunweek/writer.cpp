#include "writer.h"

#include <cstdarg>
#include <cstddef>

#include "console.h"
#include "format.h"

namespace sunweek {
namespace {

constexpr int continuationIndent = 4;
constexpr const char* cutMark = "...";
constexpr int cutMarkLength = 3;
constexpr const char* hexDigits = "0123456789ABCDEF";

struct Row {
    char text[reportColumns + 1] = {};
    int used = 0;
};
Row row;

void writeRow(int length) { toolkit::outputPrintf("%.*s\n", length, row.text); }

// Breaks the row before the character that would pass the last column:
// at its last blank past the indent, else where it is full.
void breakRow() {
    int cut = row.used;
    while (cut > continuationIndent && row.text[cut - 1] != ' ') --cut;
    if (cut <= continuationIndent) cut = row.used;
    int end = cut;
    while (end > 0 && row.text[end - 1] == ' ') --end;
    writeRow(end);
    int kept = 0;
    char rest[reportColumns] = {};
    for (int i = cut; i < row.used; ++i) rest[kept++] = row.text[i];
    row.used = 0;
    while (row.used < continuationIndent) row.text[row.used++] = ' ';
    for (int i = 0; i < kept; ++i) row.text[row.used++] = rest[i];
}

void put(char c) {
    if (c == '\n') {
        writeRow(row.used);
        row.used = 0;
        return;
    }
    if (row.used == reportColumns) breakRow();
    row.text[row.used++] = c;
}

void putPiece(void*, const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) put(text[i]);
}

bool printable(char c) { return c >= ' ' && c <= '~'; }

// The columns a byte takes when shown.
int shownWidth(char c) {
    if (c == '\\') return 2;
    return printable(c) ? 1 : 4;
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

}  // namespace

void say(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    toolkit::formatText({.write = putPiece, .context = nullptr}, format, args);
    va_end(args);
}

void sayText(const char* text, int length, int limit) {
    if (length == 0) {
        say("\"\"");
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

void endLine() {
    if (row.used > 0) put('\n');
}

}  // namespace sunweek
