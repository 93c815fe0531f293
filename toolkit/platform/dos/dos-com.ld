/* A DOS .COM program: one flat image loaded at offset 100h of its segment,
   after the program segment prefix, which __psp names. DOS gives it the
   whole of a free block, which may hold less than the segment: the stack
   lies right above the data, and the program keeps only the paragraphs up
   to its top (__program_paragraphs), which the start-up code checks the
   block holds. */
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
  __stack_top = ALIGN(__bss_end, 16) + 2048;
  __program_paragraphs = __stack_top / 16;
  ASSERT(__stack_top <= 0xFFF0, "a .COM program must fit one segment")
  /* What a program ends with when it finds too little memory or a
     processor before the 386; a tool that ends its refusals otherwise
     says so at its link (tool_program). */
  PROVIDE(__refusal_exit_code = 255);
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.got*) *(.rel*) }
}
