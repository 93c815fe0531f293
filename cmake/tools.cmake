# The tools' facts, from cmake/tools.tsv: the list `tools`, and for each
# tool <name> the variables tool_<name>_dos_name, _version, _build_date,
# _description and _dos_limit; each tool's identity.h is written into the build tree,
# where its program and its version resource read it.
include(${CMAKE_CURRENT_LIST_DIR}/table.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tools.tsv)
read_table(${CMAKE_CURRENT_LIST_DIR}/tools.tsv tool)
set(tools ${tool_keys})
foreach(name IN LISTS tools)
  # Its messages name it as its users type it: on DOS by its DOS name.
  set(message_name ${name})
  if(SUNDIAL_DOS)
    set(message_name ${tool_${name}_dos_name})
  endif()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/identity/${name}/identity.h CONTENT
"// ${name}'s name, as its messages give it, version and build date, as its
// banner and the version resource of its Windows program show them, from
// cmake/tools.tsv.
// Macros, since the resource compiler reads them too.
#pragma once

#define TOOL_NAME \"${message_name}\"
#define TOOL_VERSION \"${tool_${name}_version}\"
#define TOOL_BUILD_DATE \"${tool_${name}_build_date}\"
#define TOOL_DESCRIPTION \"${tool_${name}_description}\"
#define TOOL_FILE_NAME \"${name}.exe\"
")
endforeach()

# Every tool's names, its own and its DOS name, for the programs that must
# tell a tool's name typed in a line (sunweek: a call pasted whole).
set(tool_name_list "")
set(tool_names_each "")
foreach(name IN LISTS tools)
  string(TOUPPER "${name}" upper)
  string(APPEND tool_name_list "\"${upper}\", \"${tool_${name}_dos_name}\", ")
  string(APPEND tool_names_each "#define TOOL_NAMES_${upper} \"${upper}\", \"${tool_${name}_dos_name}\"\n")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/identity/tool_names.h CONTENT
"// The tools' names in upper case, their own and their DOS names, from
// cmake/tools.tsv.
#pragma once

#define TOOL_NAMES ${tool_name_list}
// Each tool's own, TOOL_NAMES_SUNDIAL for sundial.
${tool_names_each}")
