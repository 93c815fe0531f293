// dstflag's name, version and build date, as its banner and the version
// resource of its Windows program show them. Macros, since the resource
// compiler reads them too.
#pragma once

#define TOOL_NAME "dstflag"
#define TOOL_VERSION "1.1"
#define TOOL_BUILD_DATE "Oct 04 1992"
#define TOOL_DESCRIPTION "Errorlevel 1 while daylight-saving time is in effect"
#define TOOL_FILE_NAME "dstflag.exe"
