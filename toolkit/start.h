// How every tool opens.
#pragma once

#include "calendar.h"
#include "console.h"

namespace toolkit {

struct ToolStart {
    InvocationName name;  // from the program's path
    ZoneSettings zone;    // the tools' zone, from TZ
};

// The tool's name and zone; from here on a write to an output whose
// reader has gone fails instead of ending the run, which must still end
// with its answer.
ToolStart startTool(int argc, char** argv);

}  // namespace toolkit
