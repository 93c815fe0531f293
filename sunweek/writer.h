// How the report reaches standard output: every line within 79 columns,
// a long one broken at a blank and carried on indented, and every byte of
// the line under test shown as printable ASCII.
#pragma once

#include "console_size.h"

namespace sunweek {

// One less than a screen's 80: a row that filled the screen would move the
// cursor on, and its line end would leave an empty row under it.
constexpr int reportColumns = 79;

// Formats into the report (the tools' own printf-style texts).
[[gnu::format(printf, 1, 2)]] void say(const char* format, ...);
// Formats whole lines that need no breaking (the list's) straight into the
// report, the quicker.
[[gnu::format(printf, 1, 2)]] void sayUnbroken(const char* format, ...);
// Formats onto the row being written, unbroken however long it grows (a
// script's line).
[[gnu::format(printf, 1, 2)]] void sayOn(const char* format, ...);
// A text of the line under test, length bytes of it: a byte that is no
// printable ASCII as \xHH, a backslash as \\, an empty text as "". With a
// limit, at most that many columns, a longer text cut and ended with "...".
constexpr int noLimit = -1;
void sayText(const char* text, int length, int limit);
// On a console or terminal of that size the report stops before each row
// that would scroll the screen's first row out of sight, until a key is
// pressed, as DIR /P does; with no rows it never stops.
void pauseAtEachScreen(toolkit::ConsoleSize console);
// The row being written is not broken, up to its end: a warning that
// editors and CI read as FILE:LINE: text stays one line.
void keepRowWhole();
// What a broken row is carried on with: four blanks, or the text given
// (a script's comment mark, so that a comment stays one).
void continueRowsWith(const char* prefix);
// Hands what the report holds to standard output: before the program ends
// and before the page reads the output.
void flushReport();

}  // namespace sunweek
