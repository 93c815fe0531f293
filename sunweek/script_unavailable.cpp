// DOS's sunweek reads no scripts: SUNWEEK.COM's one 64 KB segment holds
// the report and no more.

#include "script.h"

namespace sunweek {

bool readsScripts() { return false; }

Shell scriptShellOf([[maybe_unused]] const char* word) { return Shell::none; }

ScriptFindings checkScript([[maybe_unused]] const ScriptSource& source,
                           [[maybe_unused]] Shell shell,
                           [[maybe_unused]] const toolkit::ZoneSettings& zone,
                           [[maybe_unused]] const toolkit::LocalTime& now) {
    return {};
}

}  // namespace sunweek
