/* Ctrl-Break and Ctrl-C while the key wait runs (platform_dos.cpp). The
   BIOS calls interrupt 1Bh on Ctrl-Break: the wait hooks it, and the
   handler only notes the key, which the wait then reads as the end of the
   run. DOS calls interrupt 23h on Ctrl-C where it checks for it, and ends
   the program there: the wait hooks it too, so that the BIOS's vector is
   put back first, before DOS's own handler ends the program. Both are
   restored when the wait ends. Called from the compiler's code, which
   calls with 32-bit return addresses and keeps EBX, ESI, EDI, EBP and the
   segment registers. */
#include "dos_services.h"

        .code16
        .text
        .globl  hookBreakKeys, unhookBreakKeys, breakPressed

/* Sets vector AL to CS:DX. */
setOwnVector:
        movb    $DOS_SET_VECTOR, %ah
        int     $DOS_SERVICES
        ret

/* Sets vector AL to the far pointer at DS:SI. */
setSavedVector:
        pushw   %ds
        movb    $DOS_SET_VECTOR, %ah
        ldsw    (%si), %dx
        int     $DOS_SERVICES
        popw    %ds
        ret

/* Saves vector AL at DI. */
saveVector:
        pushw   %es
        movb    $DOS_GET_VECTOR, %ah
        int     $DOS_SERVICES
        movw    %bx, (%di)
        movw    %es, 2(%di)
        popw    %es
        ret

hookBreakKeys:
        pushl   %ebx
        pushl   %edi
        movb    $0, breakPressed
        movb    $BIOS_CONTROL_BREAK, %al
        movw    $savedBreak, %di
        call    saveVector
        movb    $DOS_CONTROL_C, %al
        movw    $savedControlC, %di
        call    saveVector
        movb    $BIOS_CONTROL_BREAK, %al
        movw    $onControlBreak, %dx
        call    setOwnVector
        movb    $DOS_CONTROL_C, %al
        movw    $onControlC, %dx
        call    setOwnVector
        popl    %edi
        popl    %ebx
        retl

unhookBreakKeys:
        pushl   %esi
        movb    $BIOS_CONTROL_BREAK, %al
        movw    $savedBreak, %si
        call    setSavedVector
        movb    $DOS_CONTROL_C, %al
        movw    $savedControlC, %si
        call    setSavedVector
        popl    %esi
        retl

onControlBreak:
        movb    $1, %cs:breakPressed
        iretw

/* DOS's own handler ends the program: the BIOS's vector goes back first.
   DOS's data segment is not the program's. */
onControlC:
        pushw   %ax
        pushw   %dx
        pushw   %si
        pushw   %ds
        pushw   %cs
        popw    %ds
        movb    $BIOS_CONTROL_BREAK, %al
        movw    $savedBreak, %si
        call    setSavedVector
        popw    %ds
        popw    %si
        popw    %dx
        popw    %ax
        ljmpw   *%cs:savedControlC

        .data
breakPressed:
        .byte   0
        .balign 2
savedBreak:
        .word   0, 0            /* offset, segment */
savedControlC:
        .word   0, 0
