// What DOS hands a program, read from copies of it: the environment block
// (NAME=value strings, an empty string, a count word and the program's own
// path) and the command tail of the program segment prefix. Pure, so that
// the host's tests read fixtures with them.
#pragma once

#include <cstddef>

namespace toolkit::dos {

// A copy of an environment block; size bytes, which need not hold it all.
struct EnvironmentBlock {
    const char* bytes = nullptr;
    std::size_t size = 0;
};

// The value of the variable named exactly name (DOS's SET writes names in
// upper case), or nullptr when it is not set.
const char* environmentValue(EnvironmentBlock block, const char* name);

// The program's path, which DOS 3 and later put after the block's empty
// string and a count word of 1; empty when it is absent.
const char* programPath(EnvironmentBlock block);

// The command tail's most characters: its length byte says how many of
// the 127 after it hold text, and a CR ends it. DOS itself passes at most
// 126, and a tail that long may be a longer line cut short.
constexpr int tailCapacity = 127;
constexpr int fullTail = 126;
// The most characters of a command line that a shell hands over in the
// environment variable CMDLINE, as FreeDOS's shell and 4DOS do when it
// is longer than the tail; a longer one is read from the tail.
constexpr int lineCapacity = 512;
constexpr int argumentCapacity = lineCapacity / 2 + 1;

// The arguments of a command line, split at blanks and tabs as DOS C
// compilers' start-up code splits them; a double-quoted run is part of one
// argument, without its quotes.
struct Arguments {
    char text[lineCapacity + argumentCapacity] = {};
    char* vector[argumentCapacity + 1] = {};
    int count = 0;
};

// tail: the bytes from offset 80h of the program segment prefix, the
// length byte first.
void splitCommandTail(const unsigned char* tail, Arguments& arguments);
bool isFullTail(const unsigned char* tail);

// What CMDLINE's text is to this call. A shell sets it for the line it
// runs, but the variable is inherited and may be set by hand, so a line
// that names the program is this call's only when its words begin with the
// whole tail that DOS gave: another is a line of an earlier call.
enum class ShellLine { thisCall, notTheProgram, anotherCall };

// The arguments of CMDLINE's text, the words after its first, when it is
// this call's line (its first word names the program at path, without
// folder or extension, in any case, and the text fits); nothing read when
// not.
ShellLine splitShellLine(const char* line, const char* path, const unsigned char* tail,
                         Arguments& arguments);

}  // namespace toolkit::dos
