/* What a DOS program says and ends with before any of its own code may
   run: on a processor older than the 386, whose instructions the
   compiler's code uses, and in a block too small for it. Assembly macros
   for the two start-ups (dos_entry.S, dos_unpack.S), written in 8086 code
   alone, since they run before anything has checked the processor, and
   with short jumps alone (the 386 brought the long conditional ones).
   Each ends the program with the exit code of its refusals
   (__refusal_exit_code, cmake/dos-com.ld). */
#pragma once

#include "dos_services.h"

/* Writes the text from label to labelEnd to standard error and ends. */
.macro  refuse text, textEnd
        movb    $DOS_WRITE_HANDLE, %ah
        movw    $2, %bx
        movw    $(\textEnd - \text), %cx
        movw    $\text, %dx
        int     $DOS_SERVICES
        movw    $(DOS_TERMINATE * 256 + __refusal_exit_code), %ax
        int     $DOS_SERVICES
.endm

/* Goes on at the next instruction on a 386 or later, and refuses on an
   older one, tested as Intel describes it by the flags' top four bits: an
   8086 or 80186 cannot clear them, a 286 in real mode cannot set them.
   The flags are left as they were. */
.macro  refuse_older_processors
        pushfw
        popw    %dx                     /* the flags as they were */
        movw    %dx, %ax
        andw    $0x0FFF, %ax
        pushw   %ax
        popfw
        pushfw
        popw    %ax
        andw    $0xF000, %ax
        cmpw    $0xF000, %ax
        je      .Lolder\@
        movw    %dx, %ax
        orw     $0xF000, %ax
        pushw   %ax
        popfw
        pushfw
        popw    %ax
        testw   $0xF000, %ax
        jnz     .Lmodern\@
.Lolder\@:
        refuse  .Lneeds\@, .LneedsEnd\@
.Lneeds\@:
        .ascii  DOS_NEEDS_386
.LneedsEnd\@:
.Lmodern\@:
        pushw   %dx
        popfw
.endm
