// What the DOS start-up code (dos_start.cpp) asks of the DOS platform
// layer; the tools themselves see platform.h alone.
#pragma once

namespace toolkit::platform::dos {

// Reads what DOS handed the program (its environment, its path and its
// command tail); returns argc and sets argv, the path first.
int readProcess(char**& argv);

// Ends the program; DOS hands the code's low 8 bits to the batch file.
[[noreturn]] void endProgram(int code);

}  // namespace toolkit::platform::dos
