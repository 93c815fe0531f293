#include "script.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "check.h"
#include "report.h"
#include "script_tests.h"
#include "text_lines.h"
#include "tool_names.h"
#include "writer.h"

namespace sunweek {
namespace {

using toolkit::nextLine;
using Reader = toolkit::TextLines;
using script::Arm;
using script::Tests;

// The most words of a call's line, its program among them.
constexpr int maxWords = 64;
constexpr int maxLabels = 256;
constexpr int shownCall = 60;
constexpr int lastLevel = 254;
constexpr int noAnswerLevel = 255;
// cmd's errorlevel for a command it cannot find.
constexpr int notFoundLevel = 9009;

constexpr const char* sundialNames[] = {TOOL_NAMES_SUNDIAL};
constexpr const char* dstflagNames[] = {TOOL_NAMES_DSTFLAG};

constexpr const char* shellWords[] = {"", "a cmd batch file", "a COMMAND.COM batch file",
                                      "an sh script"};
constexpr const char* headingFormat = "%s, read as %s:\n";
constexpr const char* summaryFormat = "%d call%s of sundial or dstflag read, %d warning%s";
constexpr const char* unreadSummaryFormat = ", %d part%s not read";
constexpr const char* exitFormat = ": exit code %d.\n";
constexpr const char* untestedText = "    no test of its errorlevel follows\n";
constexpr const char* lineWarningsFormat =
    "the line itself has %d warning%s: sunweek with the line alone shows %s\n";

// A label's name, upper-cased, as a number: two labels whose numbers are
// equal are taken for one.
std::uint32_t labelKey(const char* name, int length) {
    std::uint32_t key = 2166136261U;
    for (int i = 0; i < length; ++i) {
        key ^= std::uint32_t(upperCase(name[i]));
        key *= 16777619U;
    }
    return key;
}

struct Labels {
    int count = 0;
    bool full = false;
    std::uint32_t keys[maxLabels] = {};
};

// What the script holds before any call is read: its labels, and whether
// it turns on delayed expansion.
struct ScriptFacts {
    Labels labels;
    bool delayedExpansion = false;
};

void collectFacts(Reader& reader, Shell shell, ScriptFacts& facts) {
    if (shell == Shell::sh) return;  // sh has no labels to go to
    while (nextLine(reader)) {
        const char* text = script::skipBlanks(reader.line);
        if (script::startsWord(text, "SETLOCAL") &&
            script::findWord(text, "ENABLEDELAYEDEXPANSION") != nullptr)
            facts.delayedExpansion = true;
        const script::Span label = script::labelOf(text);
        if (label.length == 0) continue;
        if (facts.labels.count == maxLabels) {
            facts.labels.full = true;
            continue;
        }
        facts.labels.keys[facts.labels.count++] = labelKey(label.text, label.length);
    }
}

bool hasLabel(const ScriptFacts& facts, const char* name, int length) {
    if (facts.labels.full) return true;  // unknown: never a false alarm
    const std::uint32_t key = labelKey(name, length);
    for (int i = 0; i < facts.labels.count; ++i)
        if (facts.labels.keys[i] == key) return true;
    return false;
}

// Which tool a command's word runs.
enum class Tool { none, sundial, dstflag };
Tool toolOf(script::Span word) {
    if (namesTool(word.text, word.length, sundialNames, int(std::size(sundialNames))))
        return Tool::sundial;
    if (namesTool(word.text, word.length, dstflagNames, int(std::size(dstflagNames))))
        return Tool::dstflag;
    return Tool::none;
}

// A call's line as the program gets it: its words, quotes taken away.
struct CallLine {
    Tool tool = Tool::none;
    int line = 0;
    char text[toolkit::textLineCapacity] = {};
    char* words[maxWords] = {};
    int count = 0;
    int kind = sundial::noKind;  // as sundial reads the words
};

// The levels a call can give: those of the line, the tools' no-answer and
// the shell's own for a program it cannot find.
struct Levels {
    bool line[lastLevel + 1] = {};
    bool ordinal = false;  // each level a count (an hour, a day), not a window's mark
    int notFound = -1;
};

bool weekKind(const CallLine& call) { return call.tool == Tool::sundial && weekShows(call.kind); }

Levels levelsOf(const CallLine& call, Shell shell) {
    Levels levels;
    if (shell == Shell::cmd) levels.notFound = notFoundLevel;
    if (call.tool == Tool::dstflag) {
        levels.line[0] = levels.line[1] = true;
        return levels;
    }
    const int kind = call.kind;
    levels.ordinal = kind != sundial::range;
    if (weekShows(kind)) {
        for (int level = 0; level <= lastLevel; ++level) levels.line[level] = weekGives(level);
        return levels;
    }
    // The answers of the date: the day, the month, the year of the century.
    const int low = kind == sundial::year ? 0 : 1;
    const int high = kind == sundial::dayOfMonth ? 31 : kind == sundial::monthOfYear ? 12 : 99;
    for (int level = low; level <= high; ++level) levels.line[level] = true;
    return levels;
}

// Where a level goes: the arms that run for it, the one that leaves the
// tests, or none (it goes on past them).
struct Outcome {
    std::uint64_t ran = 0;
    int first = -1;
};

Outcome outcomeOf(const Tests& tests, int level) {
    Outcome outcome;
    int group = -1;
    bool taken = false;
    for (int i = 0; i < tests.count; ++i) {
        const Arm& arm = tests.arms[i];
        if (arm.group != group) {
            group = arm.group;
            taken = false;
        }
        if (taken || !script::holds(arm, level)) continue;
        taken = true;
        outcome.ran |= std::uint64_t(1) << unsigned(i);
        if (outcome.first < 0) outcome.first = i;
        if (arm.leaves) break;
    }
    return outcome;
}

// A call's levels and where each goes, found once for the week by branch
// and every review.
struct Verdict {
    Levels levels;
    Outcome routes[noAnswerLevel + 1] = {};  // each level's up to 255, given or not
    Outcome notFoundRoute = {};
};

Verdict verdictOf(const Levels& levels, const Tests& tests) {
    Verdict verdict{.levels = levels};
    for (int level = 0; level <= noAnswerLevel; ++level)
        verdict.routes[level] = outcomeOf(tests, level);
    if (levels.notFound >= 0) verdict.notFoundRoute = outcomeOf(tests, levels.notFound);
    return verdict;
}

const Outcome& routeOf(const Verdict& verdict, int level) {
    return level > noAnswerLevel ? verdict.notFoundRoute : verdict.routes[level];
}

bool sameOutcome(const Outcome& a, const Outcome& b) {
    return a.ran == b.ran && a.first == b.first;
}

bool runs(const Outcome& outcome, int arm) { return (outcome.ran >> unsigned(arm) & 1U) != 0; }

// The report's state for one script: its name, shell and counts.
struct Checking {
    const char* name = nullptr;
    Shell shell = Shell::none;
    // A tool whose missing program an earlier call's tests caught: cmd
    // found it then, and finds it for the calls after.
    bool foundBefore[3] = {};
    ScriptFacts facts = {};
    ScriptFindings findings = {};
};

void startWarning(Checking& checking, int line) {
    ++checking.findings.warnings;
    keepRowWhole();
    say("%s:%d: ", checking.name, line);
}

void sayLevelList(const bool* wanted) {
    bool any = false;
    for (int level = 0; level <= lastLevel; ++level) {
        if (!wanted[level]) continue;
        int last = level;
        while (last < lastLevel && wanted[last + 1]) ++last;
        say(any ? ", %d" : "%d", level);
        if (last > level) say("-%d", last);
        any = true;
        level = last;
    }
}

void sayArm(const Arm& arm, int level) {
    sayText(arm.action, int(std::strlen(arm.action)), shownCall);
    if (arm.perLevel) say("%d", level);
    say(" (line %d)", arm.line);
}

void sayBranch(const Tests& tests, const Verdict& verdict, int level) {
    const Outcome& outcome = routeOf(verdict, level);
    if (outcome.first < 0) {
        say("on past the tests, line %d", tests.after);
        return;
    }
    bool any = false;
    for (int i = 0; i < tests.count; ++i) {
        if (!runs(outcome, i)) continue;
        if (any) say(", then ");
        sayArm(tests.arms[i], level);
        any = true;
    }
}

constexpr const char* ordinalWords[sundial::kindCount] = {
    "",     "Quarter hour", "Day of the month", "Weekday", "Month", "Year of the century", "",
    "Hour", "Minute"};

void printWeekByBranch(const CallLine& call, const Verdict& verdict, const Tests& tests) {
    const Levels& levels = verdict.levels;
    const bool week = weekKind(call);
    for (int level = 0; level <= lastLevel; ++level) {
        if (!levels.line[level]) continue;
        // A date's levels in a row that go the same way are shown once.
        int last = level;
        if (!week && call.tool == Tool::sundial)
            while (last < lastLevel && levels.line[last + 1] &&
                   sameOutcome(verdict.routes[last + 1], verdict.routes[level]))
                ++last;
        say("    ");
        if (call.tool == Tool::dstflag)
            say(level == 1 ? "Daylight-saving time" : "Standard time");
        else if (week)
            sayMinutesOf(level);
        else
            say(last > level ? "%s %d-%d" : "%s %d", ordinalWords[call.kind], level, last);
        say(": ");
        sayBranch(tests, verdict, level);
        say(last > level ? ", errorlevel %d-%d\n" : ", errorlevel %d\n", level, last);
        level = last;
    }
    say("    No answer: ");
    sayBranch(tests, verdict, noAnswerLevel);
    say(", errorlevel %d\n", noAnswerLevel);
    if (levels.notFound < 0) return;
    say("    Not found: ");
    sayBranch(tests, verdict, levels.notFound);
    say(", errorlevel %d\n", levels.notFound);
}

// An arm that some level of the line passes, yet none reaches: earlier
// tests take them all.
void reviewCaughtFirst(Checking& checking, const Verdict& verdict, const Tests& tests, int i) {
    const Levels& levels = verdict.levels;
    const Arm& arm = tests.arms[i];
    if (arm.isElse) return;  // what is left, by its nature
    bool lost[lastLevel + 1] = {};
    int taker = -1;
    for (int level = 0; level <= lastLevel; ++level) {
        if (!levels.line[level] || !script::holds(arm, level)) continue;
        const Outcome& outcome = verdict.routes[level];
        if (runs(outcome, i)) return;
        lost[level] = true;
        if (taker < 0) taker = outcome.first;
    }
    if (taker < 0) return;
    const int count = int(std::count(std::begin(lost), std::end(lost), true));
    startWarning(checking, arm.line);
    say("errorlevel ");
    sayLevelList(lost);
    say(count == 1 ? " never reaches \"" : " never reach \"");
    sayText(arm.test, int(std::strlen(arm.test)), shownCall);
    say("\": \"");
    sayText(tests.arms[taker].test, int(std::strlen(tests.arms[taker].test)), shownCall);
    say("\" (line %d) takes %s first; test the highest errorlevel first\n", tests.arms[taker].line,
        count == 1 ? "it" : "them");
}

bool passesAny(const Levels& levels, const Arm& arm, Shell shell) {
    // COMMAND.COM leaves the errorlevel as it was when it finds no
    // program, so any level may come.
    const int top = shell == Shell::dos ? noAnswerLevel : lastLevel;
    for (int level = 0; level <= top; ++level)
        if ((shell == Shell::dos || levels.line[level]) && script::holds(arm, level)) return true;
    return script::holds(arm, noAnswerLevel) ||
           (levels.notFound >= 0 && script::holds(arm, levels.notFound));
}

void reviewNeverReached(Checking& checking, const Levels& levels, const Arm& arm) {
    if (arm.isElse || passesAny(levels, arm, checking.shell)) return;
    startWarning(checking, arm.line);
    say("\"");
    sayText(arm.test, int(std::strlen(arm.test)), shownCall);
    say("\" is never reached: the call gives errorlevel ");
    sayLevelList(levels.line);
    say(" or %d; test a level it gives\n", noAnswerLevel);
}

// False when the arm tests no level above a byte's on DOS.
bool reviewByte(Checking& checking, const Arm& arm) {
    if (checking.shell != Shell::dos) return false;
    for (int i = 0; i < arm.count; ++i) {
        if (arm.all[i].value <= noAnswerLevel) continue;
        startWarning(checking, arm.line);
        say("errorlevel %d is no byte: COMMAND.COM's errorlevel goes up to 255\n",
            int(arm.all[i].value));
        return true;
    }
    return false;
}

const char* specialName(int level) {
    return level == noAnswerLevel ? "sundial's no answer" : "cmd found no program";
}

// A level of its own (no answer, not found) that shares a branch with a
// level of the line, or goes on untested.
void reviewSpecial(Checking& checking, const Verdict& verdict, const Tests& tests, int special) {
    const Outcome& outcome = routeOf(verdict, special);
    if (outcome.first < 0) {
        startWarning(checking, tests.call);
        say("errorlevel %d (%s) goes on untested past the tests to line %d; test it first\n",
            special, specialName(special), tests.after);
        return;
    }
    for (int level = 0; level <= lastLevel; ++level) {
        if (!verdict.levels.line[level] || verdict.routes[level].first != outcome.first) continue;
        const Arm& arm = tests.arms[outcome.first];
        startWarning(checking, arm.line);
        say("errorlevel %d (%s) takes the branch of errorlevel %d, ", special, specialName(special),
            level);
        sayArm(arm, level);
        say("; test %d first\n", special);
        return;
    }
}

// Whether a level of its own has a branch that no level of the line takes.
bool catchesAlone(const Verdict& verdict, int special) {
    const int branch = routeOf(verdict, special).first;
    if (branch < 0) return false;
    for (int level = 0; level <= lastLevel; ++level)
        if (verdict.levels.line[level] && verdict.routes[level].first == branch) return false;
    return true;
}

// Levels of the line's windows that no test tells apart.
void reviewUntested(Checking& checking, const Verdict& verdict, const Tests& tests) {
    const Levels& levels = verdict.levels;
    if (levels.ordinal) return;
    bool untested[lastLevel + 1] = {};
    int count = 0;
    for (int level = 0; level <= lastLevel; ++level) {
        untested[level] = levels.line[level] && verdict.routes[level].ran == 0;
        count += untested[level] ? 1 : 0;
    }
    if (count < 2) return;
    startWarning(checking, tests.call);
    say("errorlevel ");
    sayLevelList(untested);
    say(" go on untested past the tests to line %d, together; give each a test\n", tests.after);
}

void reviewLabels(Checking& checking, const Levels& levels, const Tests& tests) {
    if (checking.shell == Shell::sh) return;
    for (int i = 0; i < tests.count; ++i) {
        const Arm& arm = tests.arms[i];
        if (arm.labelLength == 0) continue;
        const char* label = arm.action + arm.labelStart;
        if (!arm.perLevel) {
            if (!hasLabel(checking.facts, label, arm.labelLength)) {
                startWarning(checking, arm.line);
                say("no label :%.*s in the script for ", arm.labelLength, label);
                sayText(arm.action, int(std::strlen(arm.action)), shownCall);
                say("\n");
            }
            continue;
        }
        for (int level = 0; level <= noAnswerLevel; ++level) {
            if (level < noAnswerLevel && !levels.line[level]) continue;
            char name[script::actionCapacity + 4] = {};
            const int length = script::appendLevel(name, label, arm.labelLength, level);
            if (hasLabel(checking.facts, name, length)) continue;
            startWarning(checking, arm.line);
            say("errorlevel %d goes to :%s, which the script lacks\n", level, name);
            break;
        }
    }
}

void reviewTests(Checking& checking, const Verdict& verdict, const Tests& tests) {
    const Levels& levels = verdict.levels;
    for (int i = 0; i < tests.count; ++i) {
        if (reviewByte(checking, tests.arms[i])) continue;
        reviewCaughtFirst(checking, verdict, tests, i);
        reviewNeverReached(checking, levels, tests.arms[i]);
    }
    reviewSpecial(checking, verdict, tests, noAnswerLevel);
    if (levels.notFound >= 0) reviewSpecial(checking, verdict, tests, levels.notFound);
    reviewUntested(checking, verdict, tests);
    reviewLabels(checking, levels, tests);
}

void sayCall(const Checking& checking, const CallLine& call, const char* text) {
    say("%s:%d: ", checking.name, call.line);
    sayText(text, int(std::strlen(text)), noLimit);
    say("\n");
}

// The line's own surprises, as sunweek shows them for the line alone.
void reviewCallLine(Checking& checking, const CallLine& call) {
    if (call.tool != Tool::sundial) return;
    const int warnings = reviewLine(false, {});
    if (warnings == 0) return;
    startWarning(checking, call.line);
    say(lineWarningsFormat, warnings, warnings == 1 ? "" : "s", warnings == 1 ? "it" : "them");
}

void notRead(Checking& checking, int line, const char* why) {
    ++checking.findings.unread;
    keepRowWhole();
    say("%s:%d: not read: %s\n", checking.name, line, why);
}

void readCallWeek(const CallLine& call, const toolkit::ZoneSettings& zone,
                  const toolkit::LocalTime& now) {
    if (call.tool != Tool::sundial) return;
    const Line line{.argc = call.count, .argv = call.words, .kind = call.kind};
    readWeek(weekShows(line.kind) ? line : Line{.argc = call.count, .argv = call.words}, zone, now);
}

// Whether the character names a variable there, whose value only the run
// knows.
bool isVariable(char c, char quote, Shell shell) {
    if (shell == Shell::sh) return c == '$' && quote != '\'';
    return c == '%' || (c == '!' && shell == Shell::cmd);
}

// The word at the text, its quotes taken away in place and ended; the text
// read past it. False when it holds a variable.
bool unquoteWord(char*& at, Shell shell) {
    char* to = at;
    char quote = 0;
    for (; *at != '\0' && (quote != 0 || (*at != ' ' && *at != '\t')); ++at) {
        const bool opens = quote == 0 && (*at == '"' || (shell == Shell::sh && *at == '\''));
        if (opens || (quote != 0 && *at == quote)) {
            quote = opens ? *at : char(0);
            continue;
        }
        if (isVariable(*at, quote, shell)) return false;
        *to++ = *at;
    }
    if (*at != '\0') ++at;
    *to = '\0';
    return true;
}

// The words of the call, split and unquoted in place, upper-cased as
// sundial reads them, and their kind; false, with why, when they hold what
// only the run knows (a variable) or more than the call can be read with.
bool splitCall(CallLine& call, Shell shell, const char** why) {
    char* at = call.text;
    call.count = 0;
    while (true) {
        while (*at == ' ' || *at == '\t') ++at;
        if (*at == '\0') break;
        if (call.count == maxWords) {
            *why = "a call of more words than sunweek reads";
            return false;
        }
        char* word = at;
        if (!unquoteWord(at, shell)) {
            *why = "a call whose line holds a variable, whose value only the run knows";
            return false;
        }
        call.words[call.count++] = word;
    }
    sundial::scanArguments(call.count, call.words);
    call.kind = kindOf(call.count, call.words).kind;
    return true;
}

// A call: its line read, its tests read, and both judged.
void checkCall(Checking& checking, Reader& reader, script::CallText found,
               const toolkit::ZoneSettings& zone, const toolkit::LocalTime& now,
               script::Context& context) {
    ++checking.findings.calls;
    static CallLine call;  // a call's line and tests take some kilobytes: off the stack
    call = CallLine{.tool = toolOf(found.program), .line = reader.number};
    std::memcpy(call.text, found.program.text, std::size_t(found.length));
    call.text[found.length] = '\0';
    sayCall(checking, call, call.text);
    const char* why = nullptr;
    static Tests tests;
    tests = Tests{.call = reader.number};
    script::readTests(
        tests, found, reader.line, checking.shell, context,
        [](void* r, char** line, int* number) {
            auto* from = static_cast<Reader*>(r);
            if (!nextLine(*from)) return false;
            *line = from->line;
            *number = from->number;
            return true;
        },
        &reader);
    if (tests.heldLine) reader.held = true;
    if (!splitCall(call, checking.shell, &why)) {
        notRead(checking, call.line, why);
        return;
    }
    readCallWeek(call, zone, now);
    reviewCallLine(checking, call);
    if (tests.unread != nullptr) {
        notRead(checking, tests.unreadLine, tests.unread);
        return;
    }
    for (int i = 0; i < tests.warningCount; ++i) {
        startWarning(checking, tests.warnings[i].line);
        say(tests.warnings[i].format, tests.warnings[i].value);
        say("\n");
    }
    if (tests.count == 0) {
        if (tests.warningCount == 0) say("%s", untestedText);
        return;
    }
    Levels levels = levelsOf(call, checking.shell);
    bool& foundBefore = checking.foundBefore[int(call.tool)];
    if (foundBefore) levels.notFound = -1;
    static Verdict verdict;  // every level's route: off the stack
    verdict = verdictOf(levels, tests);
    printWeekByBranch(call, verdict, tests);
    reviewTests(checking, verdict, tests);
    if (levels.notFound >= 0 && catchesAlone(verdict, levels.notFound)) foundBefore = true;
}

void readScript(Checking& checking, Reader& reader, const toolkit::ZoneSettings& zone,
                const toolkit::LocalTime& now) {
    script::Context context{.isCall = [](script::Span word) { return toolOf(word) != Tool::none; },
                            .delayedExpansion = checking.facts.delayedExpansion};
    while (nextLine(reader)) {
        if (reader.tooLong) {
            notRead(checking, reader.number, "a line longer than sunweek reads");
            continue;
        }
        script::LineFinding finding =
            script::readLine(reader.line, reader.number, checking.shell, context);
        if (finding.format != nullptr) {
            startWarning(checking, reader.number);
            say(finding.format, finding.value);
            say("\n");
        }
        if (finding.call.length == 0) continue;
        checkCall(checking, reader, finding.call, zone, now, context);
    }
}

Shell shellOfScript(Reader& reader, const char* name) {
    const int length = int(std::strlen(name));
    if (length >= 3 && equalsAnyCase(name + length - 3, ".SH", 3)) return Shell::sh;
    if (length >= 4 && equalsAnyCase(name + length - 4, ".CMD", 4)) return Shell::cmd;
    if (nextLine(reader)) {
        reader.held = true;
        if (reader.line[0] == '#' && reader.line[1] == '!') return Shell::sh;
    }
    return Shell::cmd;  // COMMAND.COM's are named by /B:DOS
}

}  // namespace

bool readsScripts() { return true; }

Shell scriptShellOf(const char* word) {
    return word[1] == scriptSwitch && word[2] == ':' ? shellNamed(word + 3) : Shell::none;
}

ScriptFindings checkScript(const ScriptSource& source, Shell shell,
                           const toolkit::ZoneSettings& zone, const toolkit::LocalTime& now) {
    static Reader reader;  // its line and block: off the stack
    Checking checking{.name = source.name};
    for (int pass = 0; pass < 2; ++pass) {
        reader = Reader{.path = source.name, .text = source.text};
        if (!toolkit::openLines(reader)) return checking.findings;
        checking.findings.opened = true;
        if (checking.shell == Shell::none)
            checking.shell = shell != Shell::none ? shell : shellOfScript(reader, source.name);
        if (pass == 0) {
            collectFacts(reader, checking.shell, checking.facts);
        } else {
            say(headingFormat, source.name, shellWords[int(checking.shell)]);
            readScript(checking, reader, zone, now);
        }
        const bool failed = reader.failed;
        toolkit::closeLines(reader);
        if (failed) return checking.findings;
    }
    checking.findings.read = true;
    const ScriptFindings& found = checking.findings;
    say(summaryFormat, found.calls, found.calls == 1 ? "" : "s", found.warnings,
        found.warnings == 1 ? "" : "s");
    if (found.unread > 0) say(unreadSummaryFormat, found.unread, found.unread == 1 ? "" : "s");
    say(exitFormat, exitCodeOf(found));
    return found;
}

}  // namespace sunweek
