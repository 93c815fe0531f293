# Debian's arm64 (aarch64-linux-gnu), run under qemu-aarch64-static.
set(cross_deb_arch arm64)
set(cross_triplet aarch64-linux-gnu)
set(cross_multiarch aarch64-linux-gnu)
set(cross_processor aarch64)
set(cross_qemu qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
