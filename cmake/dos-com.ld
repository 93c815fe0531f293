/* A DOS .COM program: one flat image loaded at offset 100h of its segment,
   after the program segment prefix, which __psp names. The stack is the
   rest of the segment, below 64 KB. */
OUTPUT_FORMAT(binary)
ENTRY(_start)
SECTIONS
{
  __psp = 0;
  . = 0x100;
  .text : { *(.text.start) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .init_array : {
    __init_array_start = .;
    KEEP(*(SORT(.init_array.*) .init_array))
    __init_array_end = .;
  }
  .data : { *(.data .data.*) }
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*) *(COMMON)
    __bss_end = .;
  }
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.got*) *(.rel*) }
}
