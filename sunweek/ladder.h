// A ladder for a line: the script that branches on each errorlevel the
// line gives, to paste into a batch file or an sh script, written from the
// week that report.h read.
#pragma once

#include "week.h"

namespace sunweek {

// The shells a ladder is written for: cmd, COMMAND.COM and sh.
enum class Shell { none, cmd, dos, sh };

// The shell of its name, CMD, DOS or SH (upper-cased), none for another.
Shell shellNamed(const char* word);
// The shell of a /G:shell switch (upper-cased), none for another word.
Shell shellOf(const char* word);

// The ladder of the line, the highest errorlevel first, as "if errorlevel
// n" holds for n and more, each branch with its minutes in words.
void printLadder(Shell shell, const Line& line);

}  // namespace sunweek
