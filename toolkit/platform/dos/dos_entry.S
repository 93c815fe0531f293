/* The entry of a DOS .COM program. DOS enters it at offset 100h with
   every segment register at the program's one segment and the stack at
   the segment's top, which lies past the memory DOS gave when the free
   block is small: before anything is pushed, the block is checked to hold
   the program and its stack (dos-com.ld) and the stack moves into
   it. Up to there, and through the check of the processor that follows,
   the code is the 8086's. Then the block is shrunk to the program, and
   the compiler's code runs: prepareProgram (dos_start.cpp), main, and
   endProgram with main's answer. The code the compiler makes with -m16
   addresses through the 32-bit registers, whose upper halves DOS does not
   clear. */
#include "dos_refuse.inc"

        .code16
        .section .text.start, "ax"
        .globl _start
_start:
        /* The block's end (a word of the PSP) less its start: its size
           in paragraphs, unsigned. */
        movw    %cs:DOS_PSP_MEMORY_END, %ax
        movw    %cs, %dx
        subw    %dx, %ax
        cmpw    $__program_paragraphs, %ax
        jae     1f
        refuse  message, messageEnd
1:      movw    $__stack_top, %sp
        refuse_older_processors
        /* Resize the block: ES is the program's segment. */
        movw    $__program_paragraphs, %bx
        movb    $DOS_RESIZE_BLOCK, %ah
        int     $DOS_SERVICES
        movzwl  %sp, %esp
        xorl    %ebp, %ebp
        calll   prepareProgram
        pushl   startArgv
        pushl   startArgc
        calll   main
        pushl   %eax
        calll   endProgram

message:
        .ascii  TOOL_NAME ": " DOS_NOT_ENOUGH_MEMORY
messageEnd:
