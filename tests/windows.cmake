# The Windows programs' tests, run under Wine in a prefix of the build's own
# that the first test makes and the last one stops, of the target's
# architecture and with its loader (windows-targets.tsv).
include(${PROJECT_SOURCE_DIR}/cmake/table.cmake)
read_table(${PROJECT_SOURCE_DIR}/cmake/windows-targets.tsv windows)
read_table(${PROJECT_SOURCE_DIR}/cmake/architectures.tsv arch)
set(winearch ${windows_${SUNDIAL_WINDOWS_TARGET}_winearch})
set(wine_loader ${windows_${SUNDIAL_WINDOWS_TARGET}_loader})
set(wine_prefix ${CMAKE_BINARY_DIR}/wine/prefix)
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/wine/settings wine_settings REGEX "^[A-Z]")
set(wine_environment
  "WINEPREFIX=${wine_prefix};WINEARCH=${winearch};WINE_LOADER=${wine_loader};${wine_settings};PYTHONDONTWRITEBYTECODE=1")

add_test(NAME wine_prefix_start COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/wine/prefix start)
add_test(NAME wine_prefix_stop COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/wine/prefix stop)
set_tests_properties(wine_prefix_start PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${wine_environment}")
set_tests_properties(wine_prefix_stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${wine_environment}")

add_test(NAME unit_tests COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/wine/run $<TARGET_FILE:unit_tests>)
set_tests_properties(unit_tests PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "${wine_environment}")

# Starts a command line in the console and reports its whole exit code.
add_executable(launch wine/launch.c)

# Reads a program's version resource back.
add_executable(version_reader wine/version.c)
target_link_libraries(version_reader PRIVATE version)

# The set-clock stand-in is a library of the loader's architecture, loaded
# into Wine itself. Where that is one of the cross architectures (32-bit
# Wine on amd64), the clock is pinned by the tests' own pin built for it:
# that architecture's libfaketime misses the 64-bit time calls of its Wine.
set(wine_linux ${windows_${SUNDIAL_WINDOWS_TARGET}_linux})
if(wine_linux IN_LIST arch_keys)
  set(host_standin_architecture ${wine_linux})
endif()
include(host-standin.cmake)
if(host_standin_architecture)
  set(FAKETIME_LIB ${standin_pin})
endif()

write_test_helpers(windows LAUNCH_EXE=$<TARGET_FILE:launch>
  VERSION_READER_EXE=$<TARGET_FILE:version_reader> FAKETIME_LIB=${FAKETIME_LIB}
  STANDIN_LIB=${standin} WINE_SCRATCH=${CMAKE_BINARY_DIR}/wine WINEPREFIX=${wine_prefix}
  WINEARCH=${winearch} WINE_LOADER=${wine_loader} WINDOWS_TARGET=${SUNDIAL_WINDOWS_TARGET})
# Each suite has a clockshift prefix of its own, since the suites may run at once.
foreach(suite sundial dstflag clockshift sunweek batch pretend version japanese)
  add_e2e_suite(windows_${suite} ENVIRONMENT ${wine_environment}
    WINE_CLOCKSHIFT_PREFIX=${CMAKE_BINARY_DIR}/wine/clockshift-${suite}
    PROPERTIES FIXTURES_REQUIRED wine)
endforeach()
# A second prefix started as the same user slows the first one's runs, so
# the code page 932 suite, which has a prefix of its own, runs last.
set_tests_properties(e2e_windows_japanese PROPERTIES DEPENDS
  "e2e_windows_sundial;e2e_windows_dstflag;e2e_windows_clockshift;e2e_windows_sunweek;e2e_windows_batch;e2e_windows_pretend;e2e_windows_version")
