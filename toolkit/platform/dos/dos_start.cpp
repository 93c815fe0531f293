// What a DOS .COM program does before main: the entry (dos_entry.S) has
// checked the block and the processor and moved the stack into the
// program's own memory; here the uninitialised data is zeroed, the static
// initialisers run, and the environment block and the command tail are
// read from the program segment prefix.

#include "dos_start.h"

#include <cstddef>
#include <cstdint>

#include "dos_machine.h"

// The program segment prefix, at offset 0 of the program's segment (the
// linker's __psp), as DOS lays it out.
struct ProgramSegmentPrefix {
    std::uint8_t exitCall[2];      // INT 20h
    std::uint16_t memoryEnd;       // the segment past the block DOS gave
    std::uint8_t dosReserved[40];  // vectors, handles and the parent's PSP
    std::uint16_t environment;     // the environment block's segment, or 0
    std::uint8_t dosWorkArea[82];
    std::uint8_t commandTail[128];  // its length, the text, a CR
};
static_assert(offsetof(ProgramSegmentPrefix, memoryEnd) == DOS_PSP_MEMORY_END);
static_assert(offsetof(ProgramSegmentPrefix, environment) == 0x2C);
static_assert(offsetof(ProgramSegmentPrefix, commandTail) == 0x80);
static_assert(sizeof(ProgramSegmentPrefix) == 0x100);

int main(int argc, char** argv);

extern "C" {
extern const ProgramSegmentPrefix __psp;  // NOLINT(bugprone-reserved-identifier): the linker's
extern char __bss_start[];                // NOLINT(bugprone-reserved-identifier)
extern char __bss_end[];                  // NOLINT(bugprone-reserved-identifier)
using Initialiser = void (*)();
extern Initialiser __init_array_start[];  // NOLINT(bugprone-reserved-identifier)
extern Initialiser __init_array_end[];    // NOLINT(bugprone-reserved-identifier)
}

namespace toolkit::dos {
namespace {

// What DOS handed the program, copied at start-up.
constexpr std::size_t environmentCapacity = 4096;
struct Process {
    char environment[environmentCapacity] = {};
    std::size_t environmentSize = 0;
    Arguments arguments;
    CommandLineCompleteness completeness;
};
Process process;

// argv: the program's path, then the tail's arguments.
char* argumentVector[argumentCapacity + 2] = {};

// Copies the byte at size of the block in segment, and counts it.
char copyByte(std::uint16_t segment, std::size_t& size) {
    const char c = char(farByte(segment, std::uint16_t(size)));
    process.environment[size++] = c;
    return c;
}

// Copies the environment block as far as the program's path, or as much
// of it as the copy holds: the variables and the empty string that closes
// them, the count word, the path.
void copyEnvironment() {
    const std::uint16_t segment = __psp.environment;
    if (segment == 0) return;
    std::size_t size = 0;
    bool atStringStart = true;
    while (size < environmentCapacity) {
        const char c = copyByte(segment, size);
        if (c == '\0' && atStringStart) break;
        atStringStart = c == '\0';
    }
    for (int countByte = 0; countByte < 2 && size < environmentCapacity; ++countByte)
        copyByte(segment, size);
    while (size < environmentCapacity && copyByte(segment, size) != '\0') {
    }
    process.environmentSize = size;
}

// Reads what DOS handed the program; returns argc and sets argv, the path
// first.
int readProcess(char**& argv) {
    copyEnvironment();
    const char* path = programPath(programEnvironment());
    // A full tail may be a longer line cut short; FreeDOS's shell and 4DOS
    // give the whole line in CMDLINE.
    const char* line = environmentValue(programEnvironment(), "CMDLINE");
    const bool full = isFullTail(__psp.commandTail);
    const ShellLine shellLine =
        full && line != nullptr ? splitShellLine(line, path, __psp.commandTail, process.arguments)
                                : ShellLine::notTheProgram;
    if (shellLine != ShellLine::thisCall) {
        splitCommandTail(__psp.commandTail, process.arguments);
        process.completeness = {.mayBeCut = full,
                                .otherLineSetAside = shellLine == ShellLine::anotherCall,
                                .kept = fullTail};
    }
    // The copy is the program's own, so its path may be handed out as argv[0].
    argumentVector[0] = const_cast<char*>(path);
    for (int i = 0; i < process.arguments.count; ++i)
        argumentVector[i + 1] = process.arguments.vector[i];
    argv = argumentVector;
    return process.arguments.count + 1;
}

}  // namespace

CommandLineCompleteness commandLineCompleteness() { return process.completeness; }

EnvironmentBlock programEnvironment() {
    return {.bytes = process.environment, .size = process.environmentSize};
}

void endProgram(int code) {
    callDos({.ax = function(DOS_TERMINATE, std::uint8_t(code))});
    __builtin_unreachable();
}

}  // namespace toolkit::dos

// Called from the entry (dos_entry.S): C++ does not let a program call main.
extern "C" {
int startArgc = 0;
char** startArgv = nullptr;

void prepareProgram() {
    for (char* p = __bss_start; p != __bss_end; ++p) *p = '\0';
    for (Initialiser* run = __init_array_start; run != __init_array_end; ++run) (*run)();
    startArgc = toolkit::dos::readProcess(startArgv);
}
}
