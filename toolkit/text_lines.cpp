/*
 * Splits a text into lines, with one TextLines carrying the state from call to call. After
 * openLines, nextLine is called until it returns false, then closeLines gives the file back. Bytes
 * come from memory or from blocks of the file, and the splitting is the same for both.
 */
#include "text_lines.h"

#include "platform.h"

namespace toolkit {
namespace {

constexpr char endOfTextMark = 0x1A;  // what DOS editors end a text with

// The next byte, or -1 at the end.
int nextByte(TextLines& lines) {
    // The cast keeps bytes from 0x80 up positive, so 0xFF is not taken for the -1 of the end.
    if (lines.text != nullptr) return *lines.text == '\0' ? -1 : (unsigned char)*lines.text++;
    if (lines.next == lines.filled) {
        if (lines.ended) return -1;
        const long got = platform::readFrom(lines.file, lines.block, textBlockSize);
        if (got <= 0) {
            lines.failed = got < 0;
            lines.ended = true;
            return -1;
        }
        lines.filled = int(got);
        lines.next = 0;
    }
    return (unsigned char)lines.block[lines.next++];
}

}  // namespace

bool openLines(TextLines& lines) {
    if (lines.text != nullptr) return true;
    lines.file = platform::openForReading(lines.path);
    return lines.file != platform::noFile;
}

void closeLines(TextLines& lines) {
    if (lines.file != platform::noFile) platform::closeFile(lines.file);
    lines.file = platform::noFile;
}

bool nextLine(TextLines& lines) {
    // The held line is still in lines.line, so its number stays too.
    if (lines.held) {
        lines.held = false;
        return true;
    }
    int byte = nextByte(lines);
    if (byte < 0 || byte == endOfTextMark) return false;
    int length = 0;
    lines.tooLong = false;
    for (; byte >= 0 && byte != '\n' && byte != endOfTextMark; byte = nextByte(lines)) {
        // One place is kept for the closing zero: of 1030 characters 1023 stay, and the rest are
        // read and dropped.
        if (length < textLineCapacity - 1)
            lines.line[length++] = char(byte);
        else
            lines.tooLong = true;
    }
    if (byte == endOfTextMark) lines.ended = true;
    if (length > 0 && lines.line[length - 1] == '\r') --length;
    lines.line[length] = '\0';
    ++lines.number;
    return true;
}

}  // namespace toolkit
