# Debian's armhf (arm-linux-gnueabihf), run under qemu-arm-static.
set(cross_deb_arch armhf)
set(cross_triplet arm-linux-gnueabihf)
set(cross_multiarch arm-linux-gnueabihf)
set(cross_processor arm)
set(cross_qemu qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
