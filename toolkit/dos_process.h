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
// the 127 after it hold text, and a CR ends it.
constexpr int tailCapacity = 127;
constexpr int argumentCapacity = tailCapacity / 2 + 1;

// The arguments of a command tail, split at blanks and tabs as DOS C
// compilers' start-up code splits them; a double-quoted run is part of one
// argument, without its quotes.
struct Arguments {
    char text[tailCapacity + argumentCapacity] = {};
    char* vector[argumentCapacity + 1] = {};
    int count = 0;
};

// tail: the bytes from offset 80h of the program segment prefix, the
// length byte first.
void splitCommandTail(const unsigned char* tail, Arguments& arguments);

}  // namespace toolkit::dos
