# The set-clock stand-in as a library of the build machine's, for a build
# whose programs run in an emulator of the host's (Wine, DOSBox): the
# stand-in is loaded into the emulator itself. Sets standin to its path.
find_program(HOST_CC NAMES cc gcc REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(standin ${CMAKE_CURRENT_BINARY_DIR}/setclock_standin.so)
add_custom_command(OUTPUT ${standin}
  COMMAND ${HOST_CC} -shared -fPIC -O2 -o ${standin} ${CMAKE_CURRENT_SOURCE_DIR}/standin/setclock_standin.c
  DEPENDS standin/setclock_standin.c)
add_custom_target(setclock_standin ALL DEPENDS ${standin})
