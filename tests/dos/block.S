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

hexword:
        pushw   %ax
        movb    %ah, %al
        call    hexbyte
        popw    %ax
hexbyte:
        pushw   %ax
        shrb    $4, %al
        call    hexdigit
        popw    %ax
hexdigit:
        pushw   %ax
        andb    $0x0F, %al
        addb    $'0', %al
        cmpb    $'9', %al
        jbe     1f
        addb    $'A' - '9' - 1, %al
1:      movb    %al, %dl
        movb    $DOS_DISPLAY_CHARACTER, %ah
        int     $DOS_SERVICES
        popw    %ax
        ret
