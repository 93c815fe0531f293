# Debian's hardening flags (fortify, stack protector, relro), as
# dpkg-buildflags gives them for a package build, and bind-now: full relro
# costs about 16,000 instructions a run (139k against 155k for
# sundial /Q /H, most of it the loader's), and clockshift is meant to run
# with root rights through sudo, where a read-only GOT matters.
# A cross build asks for its target architecture's flags.
if(NOT SUNDIAL_DEB_ARCH)
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE SUNDIAL_DEB_ARCH
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=${SUNDIAL_DEB_ARCH}
    dpkg-buildflags --get ${kind} OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(debian_${kind} "${flags}")
endforeach()
string(APPEND CMAKE_CXX_FLAGS " ${debian_CPPFLAGS} ${debian_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_LDFLAGS} -Wl,-z,now")
# The debug information, which the build ID covers before the install
# strips it, names no folder of the build: the same commit gives the same
# programs wherever it is built.
# Options rather than flags text: the folders may hold blanks.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
                    "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
