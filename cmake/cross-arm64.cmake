# Debian's arm64, from its line in architectures.tsv.
set(cross_deb_arch arm64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
