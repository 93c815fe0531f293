// sunweek /B: a script's errorlevel tests, read after each call of sundial
// or dstflag that it makes for every errorlevel the call can give: which
// branch each takes, and the tests that lose, miss or misread a level.
#pragma once

#include "clock.h"
#include "exit_codes.h"
#include "ladder.h"

namespace sunweek {

// Whether this build reads scripts: DOS's has no room for it.
bool readsScripts();

// The shell of a /B switch: /B:CMD, /B:DOS or /B:SH, none for /B alone,
// whose script is read by its name and its first line.
Shell scriptShellOf(const char* word);

// What a script's reading found.
struct ScriptFindings {
    bool opened = false;
    bool read = false;  // false: the script could not be opened, or read to its end
    int calls = 0;
    int warnings = 0;
    int unread = 0;  // parts it could not read, and so did not judge
};

// sunweek /B's exit code: 0, 1 for warnings or parts not read, which a
// check must not pass, and 255 for a script not read to its end.
constexpr int exitCodeOf(const ScriptFindings& found) {
    if (!found.read) return toolkit::noAnswerExitCode;
    return found.warnings + found.unread > 0 ? 1 : 0;
}

// Where the script comes from: a file by its path, or the text pasted into
// the week page.
struct ScriptSource {
    const char* name = nullptr;  // as its warnings name it
    const char* text = nullptr;  // the whole script, or nullptr for the file
};

// Reads the script for the shell given and reports each call, its week
// by branch and its warnings as NAME:LINE: text, with "now" from the
// reading given.
ScriptFindings checkScript(const ScriptSource& source, Shell shell,
                           const toolkit::ZoneSettings& zone, const toolkit::LocalTime& now);

}  // namespace sunweek
