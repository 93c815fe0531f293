// The start-up code of a DOS .COM program. DOS enters it at offset 100h
// with every segment register at the program's one segment and the stack
// at its top; the code the compiler makes with -m16 addresses through the
// 32-bit registers, whose upper halves DOS does not clear.

#include "platform_dos.h"

int main(int argc, char** argv);

extern "C" {
extern char __bss_start[];  // NOLINT(bugprone-reserved-identifier): the linker's
extern char __bss_end[];    // NOLINT(bugprone-reserved-identifier)
using Initialiser = void (*)();
extern Initialiser __init_array_start[];  // NOLINT(bugprone-reserved-identifier)
extern Initialiser __init_array_end[];    // NOLINT(bugprone-reserved-identifier)

// Zeroes the uninitialised data, runs the static initialisers, reads the
// arguments, runs main and ends with its code. main is called from the
// assembly below: C++ does not let a program call it.
int startArgc = 0;
char** startArgv = nullptr;

void prepareProgram() {
    for (char* p = __bss_start; p != __bss_end; ++p) *p = '\0';
    for (Initialiser* run = __init_array_start; run != __init_array_end; ++run) (*run)();
    startArgc = toolkit::platform::dos::readProcess(startArgv);
}

[[noreturn]] void endProgram(int code) { toolkit::platform::dos::endProgram(code); }
}

asm(".section .text.start,\"ax\"\n"
    ".globl _start\n"
    "_start:\n"
    "  movzwl %sp, %esp\n"
    "  xorl %ebp, %ebp\n"
    "  calll prepareProgram\n"
    "  pushl startArgv\n"
    "  pushl startArgc\n"
    "  calll main\n"
    "  pushl %eax\n"
    "  calll endProgram\n");
