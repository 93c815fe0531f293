# Debian's i386, from its line in architectures.tsv.
set(cross_deb_arch i386)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
