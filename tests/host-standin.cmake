# The set-clock stand-in and the clock pin for the build machine, for a
# build whose programs run in an emulator of the machine's (Wine, DOSBox):
# tests/standin built as a project of its own with the machine's compiler.
# Sets standin to the stand-in's path.
include(ExternalProject)
set(host_standin ${CMAKE_CURRENT_BINARY_DIR}/host-standin)
set(standin ${host_standin}/libsetclock_standin.so)
ExternalProject_Add(host_standin
  SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/standin
  BINARY_DIR ${host_standin}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${standin})
