/* The start of a packed .COM program (dos-pack-com.py): DOS loads
   this code at 100h with the program's image after it, packed; it
   unpacks the image to 100h, where it was linked to run, and jumps there,
   so that the program starts as DOS would have started it. A program too
   large for the 12 KB of a .COM of these tools ships so.

   The packer fills the header. The packed image is a run of groups: a
   control byte, then eight items, its bits from the lowest saying which:
   1, a byte as it stands; 0, a word whose low 12 bits are the distance
   back less 1 and whose high 4 bits the length less 3 of a copy of what
   was unpacked already.

   The unpacking runs from above the image: the packed bytes are moved up
   to end at the unpacked image's end (plus the margin the packer found,
   so that the output never overtakes the input), the unpacking loop is
   copied above them, and the image is written over this code.
   Like the program's own entry, it is 8086 code up to its check of the
   processor, and the unpacking loop is 8086 code too. */
#include "dos_refuse.inc"

        .code16
        .section .text.start, "ax"
        .globl _start
_start:
        /* A short jump over the header, which the packer finds at 102h. */
        .byte   0xEB, start - packedSize
packedSize:
        .word   0       /* bytes of packed image after this code */
packedEnd:
        .word   0       /* where the moved packed image ends */
neededParagraphs:
        .word   0       /* of memory from the PSP up, for all of it */

start:
        /* The block's end (a word of the PSP) less its start: its size
           in paragraphs, unsigned. */
        movw    DOS_PSP_MEMORY_END, %ax
        movw    %cs, %dx
        subw    %dx, %ax
        cmpw    neededParagraphs, %ax
        jae     1f
        refuse  message, messageEnd
1:      refuse_older_processors

        /* The packed image up to end at packedEnd, from its end down,
           since the two places overlap. */
        std
        movw    $packed, %si
        addw    packedSize, %si
        decw    %si
        movw    packedEnd, %di
        decw    %di
        movw    packedSize, %cx
        rep movsb
        cld
        /* The loop above it, and the registers it takes: SI the packed
           image, BP its end, DI the image's place. */
        movw    $unpack, %si
        movw    packedEnd, %di
        movw    $(unpackEnd - unpack), %cx
        rep movsb
        movw    packedEnd, %bp
        movw    %bp, %si
        subw    packedSize, %si
        movw    %bp, %ax
        movw    $0x100, %di
        pushw   %ax
        ret

/* Position-independent: it runs where it was copied to. */
unpack:
        cmpw    %bp, %si
        jae     3f
        lodsb
        movb    %al, %dl
        movb    $8, %dh
1:      cmpw    %bp, %si
        jae     3f
        shrb    $1, %dl
        jnc     2f
        movsb
        jmp     4f
2:      lodsw
        movw    %ax, %bx
        movb    $12, %cl
        shrw    %cl, %bx
        movw    %bx, %cx
        addw    $3, %cx
        andw    $0x0FFF, %ax
        incw    %ax
        pushw   %si
        movw    %di, %si
        subw    %ax, %si
        rep movsb
        popw    %si
4:      decb    %dh
        jnz     1b
        jmp     unpack
        /* Unpacked: the program starts at 100h as DOS starts it. */
3:      movw    $0x100, %ax
        pushw   %ax
        ret
unpackEnd:


message:
        .ascii  TOOL_NAME ": " DOS_NOT_ENOUGH_MEMORY
messageEnd:
packed:
