/* A test helper: HOLD n (hexadecimal) stays resident holding all of the
   largest free block but n paragraphs, so that the next program DOS loads
   gets a block of a size the test chooses, to the paragraph (BLOCK.COM
   tells what it got). */
#include "dos_services.h"

        .code16
        .section .text.start, "ax"
        .globl _start
_start:
        jmp     install
resident_end:

install:
        /* n from the command tail. */
        movw    $0x81, %si
1:      lodsb
        cmpb    $' ', %al
        je      1b
        decw    %si
        call    readhex
        movw    %dx, %bp
        /* Only the prefix and this code stay; then the largest block's
           size, all but n paragraphs of it and the next block's header
           held. */
        movw    $resident_end + 15, %bx
        shrw    $4, %bx
        movb    $DOS_RESIZE_BLOCK, %ah
        int     $DOS_SERVICES
        movw    $0xFFFF, %bx
        movb    $DOS_ALLOCATE_BLOCK, %ah
        int     $DOS_SERVICES
        subw    %bp, %bx
        decw    %bx
        movb    $DOS_ALLOCATE_BLOCK, %ah
        int     $DOS_SERVICES
        movw    $resident_end + 15, %dx
        shrw    $4, %dx
        movw    $(DOS_KEEP_RESIDENT * 256), %ax
        int     $DOS_SERVICES

#include "hex.inc"
