// The start-up code of a DOS .COM program. DOS enters it at offset 100h
// with every segment register at the program's one segment and the stack
// at the segment's top, which lies past the memory DOS gave when the free
// block is small: before anything is pushed the stack moves to its place
// in the program's own memory (cmake/dos-com.ld), the block is checked to
// hold it and is shrunk to it. The code the compiler makes with -m16
// addresses through the 32-bit registers, whose upper halves DOS does not
// clear.

#include <cstdint>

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

// Said by the assembly below, which runs before any C++ may; extern, so
// that the constants keep their names.
extern const char notEnoughMemory[];
extern const std::uint16_t notEnoughMemoryLength;
const char notEnoughMemory[] = "not enough memory\r\n";
const std::uint16_t notEnoughMemoryLength = sizeof notEnoughMemory - 1;
}

asm(".section .text.start,\"ax\"\n"
    ".globl _start\n"
    "_start:\n"
    // The block's end (the PSP's word at 02h) less its start: its size in
    // paragraphs, unsigned.
    "  movw %cs:2, %ax\n"
    "  movw %cs, %dx\n"
    "  subw %dx, %ax\n"
    "  cmpw $__program_paragraphs, %ax\n"
    "  jb .Lno_memory\n"
    // Resize memory block (21h/4Ah): ES is the program's segment.
    "  movw $__program_paragraphs, %bx\n"
    "  movb $0x4a, %ah\n"
    "  int $0x21\n"
    "  movw $__stack_top, %sp\n"
    "  movzwl %sp, %esp\n"
    "  xorl %ebp, %ebp\n"
    "  calll prepareProgram\n"
    "  pushl startArgv\n"
    "  pushl startArgc\n"
    "  calll main\n"
    "  pushl %eax\n"
    "  calll endProgram\n"
    // Write to standard error (21h/40h), then terminate (21h/4Ch).
    ".Lno_memory:\n"
    "  movw $0x4000, %ax\n"
    "  movw $2, %bx\n"
    "  movw notEnoughMemoryLength, %cx\n"
    "  movw $notEnoughMemory, %dx\n"
    "  int $0x21\n"
    "  movw $(0x4c00 + __no_memory_exit_code), %ax\n"
    "  int $0x21\n");
