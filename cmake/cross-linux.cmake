# Cross-compiles for another Debian architecture with Debian's cross
# toolchain for it; the including file sets cross_deb_arch first, and the
# rest comes from that architecture's line in architectures.tsv. Programs,
# unit tests and end-to-end suites of the target run under qemu-user, whose
# -L gives them the cross toolchain's own C library tree.
include(${CMAKE_CURRENT_LIST_DIR}/table.cmake)
read_table(${CMAKE_CURRENT_LIST_DIR}/architectures.tsv arch)
if(NOT cross_deb_arch IN_LIST arch_keys)
  message(FATAL_ERROR "${cross_deb_arch} has no line in architectures.tsv")
endif()
set(cross_triplet ${arch_${cross_deb_arch}_triplet})
set(cross_multiarch ${arch_${cross_deb_arch}_multiarch})
set(cross_qemu ${arch_${cross_deb_arch}_qemu})
# The processor is the triplet's first part: aarch64, arm, i686, s390x.
string(REGEX REPLACE "-.*" "" cross_processor ${cross_triplet})
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${cross_processor})
set(CMAKE_LIBRARY_ARCHITECTURE ${cross_multiarch})

set(CMAKE_C_COMPILER ${cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${cross_triplet}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR ${cross_qemu} -L /usr/${cross_triplet})
# The Debian architecture, for dpkg-buildflags, dpkg-shlibdeps and the
# package's name.
set(SUNDIAL_DEB_ARCH ${cross_deb_arch})

set(CMAKE_FIND_ROOT_PATH /usr/${cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
