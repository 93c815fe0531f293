// sunweek's report of a line of range windows, printed to standard output:
// the week as a picture and its legend, the intervals in words or as the
// list for scripts, the warnings and the answer now. The program and the
// week page print it from the same code.
#pragma once

#include "calendar.h"
#include "week.h"

namespace sunweek {

// Ranges a line may hold: a DOS command line holds fewer.
constexpr int rangeCapacity = 128;

// Reads the line at every minute of the week for the printing below;
// false, with nothing to print, when it holds no range or more than
// rangeCapacity.
bool readWeek(const Line& line);

// The marks of the week, a quarter hour each, a line an hour.
void printPicture();
// What each mark of the picture stands for.
void printLegend();
// Every interval in words.
void printIntervals();
// Every interval as a tab-separated line.
void printList();
// The number of warnings; each printed when shown is set, and "No
// warnings." when there is none.
int reviewRanges(bool shown);
// The answer now and when it next changes, or why the clock gives none.
void printNow(const toolkit::ZoneSettings& zone);

}  // namespace sunweek
