/* A benchmark's helper: TICKS prints the BIOS tick count (0040:006C, 18.2
   ticks a second) in hexadecimal ("0012A3F0"), so that a batch file can
   time a program by the ticks before and after it. */
#include "dos_services.h"

        .code16
        .section .text.start, "ax"
        .globl _start
_start:
        movw    $0x40, %ax
        movw    %ax, %es
        movw    %es:0x6E, %ax
        call    hexword
        movw    %es:0x6C, %ax
        call    hexword
        movw    $(DOS_TERMINATE * 256), %ax
        int     $DOS_SERVICES

#include "hex.inc"
