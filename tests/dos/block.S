/* A test helper: BLOCK prints the paragraphs of the block DOS gave it, in
   hexadecimal ("04C8"): a program of another name copied as BLOCK.COM
   gets the block that program would get. */
#include "dos_services.h"

        .code16
        .section .text.start, "ax"
        .globl _start
_start:
        movw    DOS_PSP_MEMORY_END, %ax
        movw    %cs, %dx
        subw    %dx, %ax
        call    hexword
        movw    $(DOS_TERMINATE * 256), %ax
        int     $DOS_SERVICES

#include "hex.inc"
