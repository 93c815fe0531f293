/* A test helper, the DOS counterpart of the set-clock stand-in: RECORD
   stays resident and answers interrupt 21h's set date (2Bh) and set time
   (2Dh) itself, recording each request and never passing it on; with
   RECORD R it refuses every date (AL = FFh), with RECORD T every time,
   with RECORD B every time and every date after the first.
   With RECORD M it also answers get date (2Ah) and get time (2Ch), as if
   midnight passed between a program's first two readings: the first date
   is 2026-12-22 and the time read with it 23:59:59.99, every later date
   2026-12-23 and every later time 00:00:00.05. A date or time that it
   takes is what get date and get time answer from then on, as a real DOS
   shows a setting. RECORD P passes every request on to DOS once it is
   recorded, so that DOS answers it, and reads, itself. RECORD Fn answers every
   write to handle n (40h) as a full disk does, nothing written, and
   RECORD En as a failing device does, with the carry flag and error 5;
   either way nothing reaches the handle. RECORD D prints
   the requests
   of the resident copy, one a line: the function, CX and DX in
   hexadecimal ("2B 07EA 0C16"). Everything else goes on to DOS. */
#include "dos_services.h"

        .code16
        .section .text.start, "ax"
        .globl _start
_start:
        jmp     install

        .set    capacity, 32
        .set    identify, 0xDB00
old21:  .long   0
count:  .word   0
refuse: .byte   0
refuseTime:
        .byte   0
refuseLater:
        .byte   0
datesSet:
        .word   0
midnight:
        .byte   0
dates:  .word   0                       /* get date calls answered */
pass:   .byte   0
dateTaken:
        .byte   0
takenDate:
        .word   0, 0                    /* CX and DX of the date taken */
timeTaken:
        .byte   0
takenTime:
        .word   0, 0
failHandle:
        .word   0xFFFF                  /* the handle whose writes fail */
failMode:
        .byte   0                       /* 'F' full or 'E' error */
/* Five bytes a request: the function, then CX and DX. */
requests:
        .space  5 * capacity

handler:
        cmpw    $identify, %ax
        je      1f
        cmpb    $DOS_WRITE_HANDLE, %ah
        je      write
        cmpb    $DOS_SET_DATE, %ah
        je      2f
        cmpb    $DOS_SET_TIME, %ah
        je      3f
        cmpb    $0, %cs:midnight
        jne     4f
        cmpb    $DOS_GET_DATE, %ah
        je      11f
        cmpb    $DOS_GET_TIME, %ah
        je      12f
chain:  ljmp    *%cs:old21
4:      cmpb    $DOS_GET_DATE, %ah
        je      5f
        cmpb    $DOS_GET_TIME, %ah
        je      6f
        jmp     chain
11:     cmpb    $0, %cs:dateTaken
        je      chain
        movw    %cs:takenDate, %cx
        movw    %cs:takenDate+2, %dx
        xorb    %al, %al                /* the weekday, which the tools ignore */
        iret
12:     cmpb    $0, %cs:timeTaken
        je      chain
        movw    %cs:takenTime, %cx
        movw    %cs:takenTime+2, %dx
        iret
1:      movw    %cs, %ax                /* the resident copy's segment */
        iret
2:      call    keep
        cmpb    $0, %cs:pass
        jne     chain
        movb    %cs:refuse, %al
        cmpb    $0, %cs:refuseLater
        je      9f
        cmpw    $0, %cs:datesSet
        je      9f
        movb    $DOS_REFUSED, %al
9:      incw    %cs:datesSet
        cmpb    $0, %al
        jne     13f
        movw    %cx, %cs:takenDate
        movw    %dx, %cs:takenDate+2
        movb    $1, %cs:dateTaken
13:     iret
3:      call    keep
        cmpb    $0, %cs:pass
        jne     chain
        movb    %cs:refuseTime, %al
        cmpb    $0, %al
        jne     14f
        movw    %cx, %cs:takenTime
        movw    %dx, %cs:takenTime+2
        movb    $1, %cs:timeTaken
14:     iret
5:      movw    $2026, %cx
        movw    $0x0C16, %dx            /* December 22, then 23 */
        cmpw    $0, %cs:dates
        je      7f
        movw    $0x0C17, %dx
7:      incw    %cs:dates
        movb    $2, %al                 /* the weekday, which the tools ignore */
        iret
6:      movw    $0x173B, %cx            /* 23:59, then 00:00 */
        movw    $0x3B63, %dx            /* 59.99 s, then 0.05 s */
        cmpw    $1, %cs:dates
        jbe     8f
        movw    $0x0000, %cx
        movw    $0x0005, %dx
8:      iret
write:  cmpw    %cs:failHandle, %bx
        jne     chain
        cmpb    $'E', %cs:failMode
        je      10f
        xorw    %ax, %ax                /* nothing written */
        clc
        sti
        lret    $2                      /* with these flags */
10:     movw    $5, %ax                 /* access denied */
        stc
        sti
        lret    $2

keep:   pushw   %bx
        movw    %cs:count, %bx
        cmpw    $capacity, %bx
        jae     1f
        imulw   $5, %bx, %bx
        movb    %ah, %cs:requests(%bx)
        movw    %cx, %cs:requests+1(%bx)
        movw    %dx, %cs:requests+3(%bx)
        incw    %cs:count
1:      popw    %bx
        ret
resident_end:

/* The command tail's first letter, past blanks, in upper case. */
option: movw    $0x81, %si
1:      movb    (%si), %al
        cmpb    $' ', %al
        jne     2f
        incw    %si
        jmp     1b
2:      andb    $0xDF, %al
        ret

install:
        call    option
        cmpb    $'D', %al
        je      dump
        cmpb    $'F', %al
        je      11f
        cmpb    $'E', %al
        jne     12f
11:     movb    %al, failMode
        movb    1(%si), %al             /* the handle's digit */
        subb    $'0', %al
        cbtw
        movw    %ax, failHandle
        jmp     1f
12:
        cmpb    $'P', %al
        jne     15f
        movb    $1, pass
15:     cmpb    $'M', %al
        jne     2f
        movb    $1, midnight
2:      cmpb    $'R', %al
        jne     3f
        movb    $DOS_REFUSED, refuse
3:      cmpb    $'B', %al
        jne     3f
        movb    $1, refuseLater
        movb    $'T', %al
3:      cmpb    $'T', %al
        jne     1f
        movb    $DOS_REFUSED, refuseTime
1:      movw    $(DOS_GET_VECTOR * 256 + DOS_SERVICES), %ax /* the old handler, ES:BX */
        int     $DOS_SERVICES
        movw    %bx, old21
        movw    %es, old21+2
        movw    $(DOS_SET_VECTOR * 256 + DOS_SERVICES), %ax
        movw    $handler, %dx
        int     $DOS_SERVICES
        movw    $resident_end + 15, %dx /* keep the prefix and the handler */
        shrw    $4, %dx
        movw    $(DOS_KEEP_RESIDENT * 256), %ax
        int     $DOS_SERVICES

dump:   movw    $identify, %ax
        int     $DOS_SERVICES
        cmpw    $identify, %ax
        je      none
        movw    %ax, %es
        movw    %es:count, %cx
        movw    $requests, %si
1:      jcxz    done
        movb    %es:(%si), %al
        call    hexbyte
        call    blank
        movw    %es:1(%si), %ax
        call    hexword
        call    blank
        movw    %es:3(%si), %ax
        call    hexword
        movb    $'\r', %dl
        call    putc
        movb    $'\n', %dl
        call    putc
        addw    $5, %si
        decw    %cx
        jmp     1b
done:   movw    $(DOS_TERMINATE * 256), %ax
        int     $DOS_SERVICES
none:   movw    $(DOS_TERMINATE * 256 + 1), %ax
        int     $DOS_SERVICES

blank:  movb    $' ', %dl
putc:   pushw   %ax
        movb    $DOS_DISPLAY_CHARACTER, %ah
        int     $DOS_SERVICES
        popw    %ax
        ret

#include "hex.inc"
