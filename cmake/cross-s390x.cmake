# Debian's s390x (s390x-linux-gnu), run under qemu-s390x-static.
set(cross_deb_arch s390x)
set(cross_triplet s390x-linux-gnu)
set(cross_multiarch s390x-linux-gnu)
set(cross_processor s390x)
set(cross_qemu qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
