/* The DOS and BIOS services the DOS programs call, and the places of the
   BIOS data area they read: one name each, for the tools' DOS layer and
   the DOS test helpers, C++ and assembly alike (hence macros). A function
   number goes into AH. */
#pragma once

/* Interrupts. */
#define DOS_SERVICES 0x21
#define BIOS_KEYBOARD_SERVICES 0x16
#define BIOS_VIDEO_SERVICES 0x10
#define BIOS_CONTROL_BREAK 0x1B /* called by the BIOS on Ctrl-Break */
#define DOS_CONTROL_C 0x23      /* called by DOS on Ctrl-C */
#define MULTIPLEX_SERVICES 0x2F

/* DOS, interrupt 21h. */
#define DOS_DISPLAY_CHARACTER 0x02
#define DOS_DISPLAY_STRING 0x09 /* up to a $ */
#define DOS_READ_KEY_WITHOUT_ECHO 0x08
#define DOS_SET_VECTOR 0x25
#define DOS_GET_DATE 0x2A
#define DOS_SET_DATE 0x2B
#define DOS_GET_TIME 0x2C
#define DOS_SET_TIME 0x2D
#define DOS_KEEP_RESIDENT 0x31
#define DOS_GET_VECTOR 0x35
#define DOS_CREATE_FILE 0x3C
#define DOS_OPEN_FILE 0x3D
#define DOS_CLOSE_FILE 0x3E
#define DOS_WRITE_HANDLE 0x40
#define DOS_DEVICE_CONTROL 0x44
#define DOS_ALLOCATE_BLOCK 0x48
#define DOS_RESIZE_BLOCK 0x4A
#define DOS_TERMINATE 0x4C
/* Multiplex, interrupt 2Fh: AX gives the whole function. A multitasker
   (Windows, OS/2, DESQview) takes the rest of the time slice back. */
#define MULTIPLEX_RELEASE_TIME_SLICE 0x1680

/* What set date and set time answer in AL when they refuse. */
#define DOS_REFUSED 0xFF

/* What a program says on standard error, before any of its own code
   runs, when DOS gave it too little memory, and on a processor before
   the 386. */
#define DOS_NOT_ENOUGH_MEMORY "not enough memory\r\n"
#define DOS_NEEDS_386 "needs a 386 or later\r\n"

/* The program segment prefix: the offset of its word that names the
   segment past the block DOS gave the program. */
#define DOS_PSP_MEMORY_END 0x02

/* BIOS keyboard, interrupt 16h. */
#define BIOS_READ_KEY 0x00
#define BIOS_PEEK_KEY 0x01
#define BIOS_PUSH_KEY 0x05

/* BIOS video, interrupt 10h. */
#define BIOS_SET_VIDEO_MODE 0x00
#define BIOS_CHARACTER_GENERATOR 0x11

/* The BIOS data area: its segment, and the offsets in it. */
#define BIOS_DATA_SEGMENT 0x40
#define BIOS_KEYBOARD_HEAD 0x1A /* the offset of the next key */
#define BIOS_KEYBOARD_TAIL 0x1C /* the offset of the free place after the last */
#define BIOS_SCREEN_COLUMNS 0x4A
#define BIOS_SCREEN_LAST_ROW 0x84
