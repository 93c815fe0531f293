# Debian's i386 (i686-linux-gnu), run under qemu-i386-static.
set(cross_deb_arch i386)
set(cross_triplet i686-linux-gnu)
set(cross_multiarch i386-linux-gnu)
set(cross_processor i686)
set(cross_qemu qemu-i386-static)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
