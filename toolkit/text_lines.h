// A text read a line at a time, from a file or from memory (the week
// page's pasted text): each line without its end (LF or CR LF), as far as
// DOS's end-of-text mark.
#pragma once

namespace toolkit {

constexpr int textLineCapacity = 1024;
constexpr int textBlockSize = 512;

struct TextLines {
    const char* path = nullptr;  // the file, when text is nullptr
    const char* text = nullptr;
    long file = -1;
    char block[textBlockSize] = {};
    int filled = 0;
    int next = 0;
    bool ended = false;
    bool failed = false;  // the system could not read the file
    int number = 0;       // of the line last read, from 1
    char line[textLineCapacity] = {};
    bool tooLong = false;  // the line was cut to the capacity
    bool held = false;     // the line last read is given once more
};

// False when the file cannot be opened.
bool openLines(TextLines& lines);
void closeLines(TextLines& lines);
// Reads the next line into lines.line; false past the last.
bool nextLine(TextLines& lines);

}  // namespace toolkit
