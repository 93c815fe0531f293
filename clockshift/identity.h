// clockshift's name, version and build date, as its banner and the version
// resource of its Windows program show them. Macros, since the resource
// compiler reads them too.
#pragma once

#define TOOL_NAME "clockshift"
#define TOOL_VERSION "1.0"
#define TOOL_BUILD_DATE "Jun 16 1991"
#define TOOL_DESCRIPTION "Moves the system clock by whole hours"
#define TOOL_FILE_NAME "clockshift.exe"
