# Debian's armhf, from its line in architectures.tsv.
set(cross_deb_arch armhf)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
