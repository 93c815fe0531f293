// What the start-up code of a DOS .COM program (dos_start.cpp) keeps of
// what DOS handed the program, for the DOS platform layer; the tools
// themselves see platform.h alone.
#pragma once

#include "command_line.h"
#include "dos_process.h"

namespace toolkit::dos {

// The program's copy of its environment block, made at start-up.
EnvironmentBlock programEnvironment();
// Whether the arguments came from a full command tail, with no CMDLINE
// that held this call's whole line.
CommandLineCompleteness commandLineCompleteness();

// Ends the program; DOS hands the code's low 8 bits to the batch file.
// With C linkage, so that the start-up's assembly ends main's run with it.
extern "C" [[noreturn]] void endProgram(int code);

}  // namespace toolkit::dos
