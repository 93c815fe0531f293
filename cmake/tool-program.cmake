# What a tool's program needs beyond its sources on each platform: its
# identity.h (cmake/tools.cmake) everywhere; on DOS its DOS name from
# cmake/tools.tsv and the exit code it ends with when
# DOS gives it too little memory or the processor is older than the 386,
# that of its refusals (REFUSAL_EXIT_CODE, 255 unless given), and its
# packing when it is larger than a .COM of these tools may be
# (its dos_limit in cmake/tools.tsv, toolkit/platform/dos); on Windows its version
# resource.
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
    add_dos_entry(${tool})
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
