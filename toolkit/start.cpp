/*
 * Turns the command line into a tool's starting state.
 */
#include "start.h"

#include "clock.h"

namespace toolkit {

ToolStart startTool(int argc, char** argv) {
    ignoreClosedOutput();
    // With argc 0, invocationName gets nullptr.
    return {.name = invocationName(argc > 0 ? argv[0] : nullptr), .zone = loadZone()};
}

}  // namespace toolkit
