# The DOS programs' tests: real batch files under DOSBox, with the test
# helpers of tests/dos built as .COM programs of their own. (The pure parts
# of the DOS layer are unit-tested in the host's build.)
foreach(helper screen keys level)
  add_executable(${helper} dos/${helper}.cpp)
  target_link_libraries(${helper} PRIVATE toolkit)
  string(TOUPPER ${helper} name)
  add_dos_entry(${helper} NAME ${name})
  set_target_properties(${helper} PROPERTIES SUFFIX .com)
endforeach()
# The set-clock recorder, the keyboard macro and the memory holder stay
# resident: assembly, with no start-up code, as are the block prober and
# the benchmark's tick reader.
enable_language(ASM)
foreach(helper record macro hold block ticks)
  add_executable(${helper} dos/${helper}.S)
  set_target_properties(${helper} PROPERTIES SUFFIX .com LINKER_LANGUAGE C)
  target_include_directories(${helper} PRIVATE ${PROJECT_SOURCE_DIR}/toolkit/platform/dos)
endforeach()

find_program(DOSBOX dosbox REQUIRED NO_CMAKE_FIND_ROOT_PATH)
# A suite for each tool, the examples and DOS's limits. The set-clock
# stand-in is a library of the host's, loaded into DOSBox.
include(host-standin.cmake)
write_test_helpers(dos SCREEN_COM=$<TARGET_FILE:screen> KEYS_COM=$<TARGET_FILE:keys>
  RECORD_COM=$<TARGET_FILE:record> MACRO_COM=$<TARGET_FILE:macro> LEVEL_COM=$<TARGET_FILE:level>
  HOLD_COM=$<TARGET_FILE:hold> BLOCK_COM=$<TARGET_FILE:block> TICKS_COM=$<TARGET_FILE:ticks>
  DOSBOX=${DOSBOX} FAKETIME_LIB=${FAKETIME_LIB} DOS_SCRATCH=${CMAKE_BINARY_DIR}/dosbox
  STANDIN_LIB=${standin})
foreach(suite sundial dstflag clockshift sunweek batch pretend limits)
  add_e2e_suite(dos_${suite})
endforeach()

