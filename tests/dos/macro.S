/* A test helper that hands keys over as keyboard macro programs and
   screen readers do: through interrupt 16h, never through the BIOS's
   buffer. MACRO word ... stays resident (or, when it is already, gives
   its resident copy these keys instead of the ones it had) and answers
   interrupt 16h's check for a key (01h, 11h) and read (00h, 10h) with the
   keys, hexadecimal words with the scan code above the character (1E61
   for "a"), each once DELAY checks have found none; FFFF stands for
   Ctrl-Break, which it presses as the BIOS does, through interrupt 1Bh.
   With no keys of its own it passes every call on to the BIOS. It also
   counts the time slices given back (interrupt 2Fh, AX=1680h). MACRO
   alone prints the resident copy's counts and whether interrupt 1Bh
   points where it did at the install:
   "keys left 0002 slices 0013 break vector same". */
#include "dos_services.h"

        .code16
        .section .text.start, "ax"
        .globl _start
_start:
        jmp     install

        .set    capacity, 16
        .set    delay, 4
        .set    identify, 0xDB16
        .set    pressBreak, 0xFFFF
old16:  .long   0
old2F:  .long   0
breakAtInstall:
        .long   0
count:  .word   0
head:   .word   0
wait:   .word   delay
slices: .word   0
keys:   .space  2 * capacity

handler16:
        cmpw    $identify, %ax
        je      1f
        cmpb    $BIOS_PEEK_KEY, %ah
        je      2f
        cmpb    $0x11, %ah              /* the enhanced keyboard's check */
        je      2f
        cmpb    $BIOS_READ_KEY, %ah
        je      3f
        cmpb    $0x10, %ah              /* the enhanced keyboard's read */
        je      3f
4:      ljmp    *%cs:old16
1:      movw    %cs, %ax                /* the resident copy's segment */
        iret
2:      call    front
        jc      4b
        sti
        lret    $2                      /* with the flags front left */
3:      call    front
        jc      4b
        jz      3b
        call    advance
        iret

/* The key at the queue's head once its wait is over: in AX with ZF and
   CF clear; ZF set while it waits and after a Ctrl-Break; CF set when
   the queue is empty. */
front:  pushw   %bx
        movw    %cs:head, %bx
        cmpw    %cs:count, %bx
        jae     1f
        cmpw    $0, %cs:wait
        je      2f
        decw    %cs:wait
        popw    %bx
        cmpw    %ax, %ax
        ret
1:      popw    %bx
        stc
        ret
2:      shlw    $1, %bx
        movw    %cs:keys(%bx), %ax
        popw    %bx
        cmpw    $pressBreak, %ax
        je      3f
        testw   %sp, %sp                /* never zero: ZF and CF clear */
        ret
3:      call    advance
        int     $BIOS_CONTROL_BREAK
        cmpw    %ax, %ax
        ret

advance:
        incw    %cs:head
        movw    $delay, %cs:wait
        ret

handler2F:
        cmpw    $MULTIPLEX_RELEASE_TIME_SLICE, %ax
        jne     1f
        incw    %cs:slices
        movb    $0, %al                 /* given back, as a multitasker says */
        iret
1:      ljmp    *%cs:old2F
resident_end:

/* The keys of the command tail into the queue at ES:keys. */
readKeys:
        movw    $0, %es:count
        movw    $0, %es:head
        movw    $delay, %es:wait
        movw    $0, %es:slices
        movw    $0x81, %si
        movw    $keys, %di
1:      lodsb
        cmpb    $' ', %al
        je      1b
        cmpb    $'\r', %al
        je      2f
        decw    %si
        call    readhex
        movw    %dx, %es:(%di)
        addw    $2, %di
        incw    %es:count
        jmp     1b
2:      ret

install:
        cmpb    $0, 0x80
        je      dump
        movw    $identify, %ax
        int     $BIOS_KEYBOARD_SERVICES
        cmpw    $identify, %ax
        je      1f
        movw    %ax, %es                /* resident already: new keys */
        call    readKeys
        movw    $(DOS_TERMINATE * 256), %ax
        int     $DOS_SERVICES
1:      pushw   %ds
        popw    %es
        call    readKeys
        movw    $(DOS_GET_VECTOR * 256 + BIOS_CONTROL_BREAK), %ax
        int     $DOS_SERVICES
        movw    %bx, breakAtInstall
        movw    %es, breakAtInstall+2
        movw    $(DOS_GET_VECTOR * 256 + BIOS_KEYBOARD_SERVICES), %ax
        int     $DOS_SERVICES
        movw    %bx, old16
        movw    %es, old16+2
        movw    $(DOS_GET_VECTOR * 256 + MULTIPLEX_SERVICES), %ax
        int     $DOS_SERVICES
        movw    %bx, old2F
        movw    %es, old2F+2
        movw    $(DOS_SET_VECTOR * 256 + BIOS_KEYBOARD_SERVICES), %ax
        movw    $handler16, %dx
        int     $DOS_SERVICES
        movw    $(DOS_SET_VECTOR * 256 + MULTIPLEX_SERVICES), %ax
        movw    $handler2F, %dx
        int     $DOS_SERVICES
        movw    $resident_end + 15, %dx /* keep the prefix and the handlers */
        shrw    $4, %dx
        movw    $(DOS_KEEP_RESIDENT * 256), %ax
        int     $DOS_SERVICES

dump:   movw    $identify, %ax
        int     $BIOS_KEYBOARD_SERVICES
        cmpw    $identify, %ax
        je      none
        movw    %ax, %fs
        movw    $keysLeft, %dx
        call    print
        movw    %fs:count, %ax
        subw    %fs:head, %ax
        call    hexword
        movw    $slicesText, %dx
        call    print
        movw    %fs:slices, %ax
        call    hexword
        movw    $(DOS_GET_VECTOR * 256 + BIOS_CONTROL_BREAK), %ax
        int     $DOS_SERVICES
        movw    $same, %dx
        cmpw    %fs:breakAtInstall, %bx
        jne     1f
        movw    %es, %ax
        cmpw    %fs:breakAtInstall+2, %ax
        je      2f
1:      movw    $moved, %dx
2:      call    print
        movw    $(DOS_TERMINATE * 256), %ax
        int     $DOS_SERVICES
none:   movw    $(DOS_TERMINATE * 256 + 1), %ax
        int     $DOS_SERVICES

keysLeft:
        .ascii  "keys left $"
slicesText:
        .ascii  " slices $"
same:   .ascii  " break vector same\r\n$"
moved:  .ascii  " break vector moved\r\n$"

/* The $-ended text at DX, to standard output. */
print:  movb    $DOS_DISPLAY_STRING, %ah
        int     $DOS_SERVICES
        ret

#include "hex.inc"
