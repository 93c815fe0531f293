// sunweek's name, version and build date, as the version resource of its
// Windows program shows them. Macros, since the resource compiler reads
// them too.
#pragma once

#define TOOL_NAME "sunweek"
#define TOOL_VERSION "1.0"
#define TOOL_BUILD_DATE "Dec 25 2026"
#define TOOL_DESCRIPTION "A week of sundial's range windows, minute by minute"
#define TOOL_FILE_NAME "sunweek.exe"
