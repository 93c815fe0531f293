# The set-clock stand-in and the clock pin for the build machine, for a
# build whose programs run in an emulator of the machine's (Wine, DOSBox):
# tests/standin built as a project of its own, with the machine's compiler,
# or for the Debian architecture host_standin_architecture names where set
# and the emulator is that architecture's (32-bit Wine), with that
# architecture's cross toolchain. Sets standin and standin_pin to their
# paths.
include(ExternalProject)
set(host_standin ${CMAKE_CURRENT_BINARY_DIR}/host-standin)
set(standin ${host_standin}/libsetclock_standin.so)
set(standin_pin ${host_standin}/libclock_pin.so)
set(host_standin_arguments -DCMAKE_BUILD_TYPE=Release)
if(host_standin_architecture)
  list(APPEND host_standin_arguments
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/cross-${host_standin_architecture}.cmake)
endif()
ExternalProject_Add(host_standin
  SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/standin
  BINARY_DIR ${host_standin}
  CMAKE_ARGS ${host_standin_arguments}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${standin} ${standin_pin})
