# 64-bit Windows, from its line in windows-targets.tsv.
set(windows_target x64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
