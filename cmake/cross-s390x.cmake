# Debian's s390x, from its line in architectures.tsv.
set(cross_deb_arch s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
