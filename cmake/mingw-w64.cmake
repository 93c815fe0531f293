# Cross-compiles native Windows programs with Debian's mingw-w64; the
# including file sets windows_target first, and the rest comes from that
# target's line in windows-targets.tsv. The posix thread model gives
# GoogleTest its std::mutex; -static links the C++, GCC and winpthread
# runtimes in, so that each program imports only Windows' own DLLs and runs
# on a bare Windows.
include(${CMAKE_CURRENT_LIST_DIR}/table.cmake)
read_table(${CMAKE_CURRENT_LIST_DIR}/windows-targets.tsv windows)
if(NOT windows_target IN_LIST windows_keys)
  message(FATAL_ERROR "${windows_target} has no line in windows-targets.tsv")
endif()
set(windows_triplet ${windows_${windows_target}_triplet})
string(REGEX REPLACE "-.*" "" windows_processor ${windows_triplet})
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${windows_processor})
# The target's name (x64, x86), for the tests and the packages.
set(SUNDIAL_WINDOWS_TARGET ${windows_target})

set(CMAKE_C_COMPILER ${windows_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${windows_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${windows_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${windows_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No link time in the PE header, so that a rebuild is bit for bit the same.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
