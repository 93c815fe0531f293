// How whole the command line that the program got is: the platform
// layer's answer, which the console services hand on.
#pragma once

namespace toolkit {

// mayBeCut: the system may have cut the line short (DOS's command tail
// holds 126 characters). otherLineSetAside: a whole line that a shell
// leaves in CMDLINE was found but is another call's, so the tail was read.
// kept: the most characters of a line that the system hands over.
struct CommandLineCompleteness {
    bool mayBeCut = false;
    bool otherLineSetAside = false;
    int kept = 0;
};

}  // namespace toolkit
