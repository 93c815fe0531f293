// sundial's name, version and build date, as its banner and the version
// resource of its Windows program show them. Macros, since the resource
// compiler reads them too.
#pragma once

#define TOOL_NAME "sundial"
#define TOOL_VERSION "2.1a"
#define TOOL_BUILD_DATE "Oct 04 1992"
#define TOOL_DESCRIPTION "An errorlevel from the local date and time of day"
#define TOOL_FILE_NAME "sundial.exe"
