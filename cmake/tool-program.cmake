# What a tool's program needs beyond its sources on each platform: its
# identity.h (cmake/tools.cmake) everywhere; on DOS its DOS name from
# cmake/tools.tsv and the exit code it ends with when
# DOS gives it too little memory or the processor is older than the 386,
# that of its refusals (REFUSAL_EXIT_CODE, 255 unless given), and its
# packing when it is larger than a .COM of these tools may be
# (SUNDIAL_DOS_COM_LIMIT); on Windows its version resource.
function(tool_program tool)
  cmake_parse_arguments(PARSE_ARGV 1 tool "" "REFUSAL_EXIT_CODE" "")
  target_include_directories(${tool} PRIVATE ${PROJECT_BINARY_DIR}/identity/${tool})
  if(SUNDIAL_DOS)
    string(TOLOWER ${tool_${tool}_dos_name} dos_name)
    set_target_properties(${tool} PROPERTIES OUTPUT_NAME ${dos_name} SUFFIX .com)
    if(DEFINED tool_REFUSAL_EXIT_CODE)
      target_link_options(${tool} PRIVATE
                          "LINKER:--defsym=__refusal_exit_code=${tool_REFUSAL_EXIT_CODE}")
    endif()
    pack_dos_program(${tool})
  endif()
  if(WIN32)
    add_version_resource(${tool})
  endif()
endfunction()

# The version resource of a Windows program (toolkit/versioninfo.rc): the
# tool's own identity.h, the project's version from here,
# written as a header since windres mangles quoted definitions.
function(add_version_resource tool)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/resource/product_version.h CONTENT
"#define PRODUCT_VERSION \"@PROJECT_VERSION@\"
#define PRODUCT_VERSION_MAJOR @PROJECT_VERSION_MAJOR@
#define PRODUCT_VERSION_MINOR @PROJECT_VERSION_MINOR@
" @ONLY)
  target_sources(${tool} PRIVATE ${PROJECT_SOURCE_DIR}/toolkit/versioninfo.rc)
  target_include_directories(${tool} PRIVATE ${PROJECT_BINARY_DIR}/resource)
endfunction()

# Packs a DOS program after its link when it is over the limit
# (cmake/dos-pack-com.py), and fails the build when it is over it still:
# its image then follows the code that unpacks it (toolkit/dos_unpack.S),
# which says the program's own words and exit code when memory is too
# little.
function(pack_dos_program tool)
  add_executable(${tool}_unpack ${PROJECT_SOURCE_DIR}/toolkit/dos_unpack.S)
  set_target_properties(${tool}_unpack PROPERTIES SUFFIX .com LINKER_LANGUAGE C)
  target_include_directories(${tool}_unpack PRIVATE ${PROJECT_SOURCE_DIR}/toolkit)
  get_target_property(options ${tool} LINK_OPTIONS)
  if(options)
    target_link_options(${tool}_unpack PRIVATE ${options})
  endif()
  add_dependencies(${tool} ${tool}_unpack)
  # Packing follows the link: a new unpacker or packer links the program
  # again, so that it is packed again.
  set_property(TARGET ${tool} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${tool}_unpack>
                                                         ${PROJECT_SOURCE_DIR}/cmake/dos-pack-com.py)
  add_custom_command(TARGET ${tool} POST_BUILD
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/dos-pack-com.py
            ${SUNDIAL_DOS_COM_LIMIT} $<TARGET_FILE:${tool}_unpack> $<TARGET_FILE:${tool}>
    VERBATIM)
endfunction()
