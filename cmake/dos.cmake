# Builds DOS .COM programs with Debian's i686 cross compiler: -m16 makes
# real-mode code with 32-bit operand prefixes (so a 386 or later), and the
# linker script (toolkit/platform/dos/dos-com.ld) lays code, data and
# stack out in one 64 KB segment from offset 100h, after the program
# segment prefix. No C library: toolkit/platform/dos/dos_libc.cpp holds
# the few functions the code needs.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(SUNDIAL_DOS ON)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
# A program cannot be linked without the start-up code: the compiler
# checks build a library instead.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Debian's compilers default to position-independent code, the stack
# protector and CET's endbr32, none of which a .COM program can use; GCC
# would turn the C library's own loops into calls of themselves.
set(dos_flags "-m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti \
-fno-asynchronous-unwind-tables -fno-threadsafe-statics -fno-pic -fno-pie -fno-stack-protector \
-fcf-protection=none -fno-tree-loop-distribute-patterns -mpreferred-stack-boundary=2")
set(CMAKE_C_FLAGS_INIT "${dos_flags}")
set(CMAKE_CXX_FLAGS_INIT "${dos_flags}")
# The linker script comes from CMakeLists.txt, where a path with blanks
# stays one argument.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m16 -nostdlib -no-pie -static -Wl,--no-warn-rwx-segments")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
