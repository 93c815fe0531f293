#include "ladder.h"

#include <cstring>

#include "check.h"
#include "report.h"
#include "writer.h"

namespace sunweek {
namespace {

constexpr int lastLevel = 254;
// cmd's errorlevel for a command it cannot find.
constexpr int notFoundLevel = 9009;

struct ShellName {
    const char* word;
    Shell shell;
};
constexpr ShellName shellNames[] = {{"CMD", Shell::cmd}, {"DOS", Shell::dos}, {"SH", Shell::sh}};

// Each shell's texts: the opening, the call's program, a test of a level
// and its branch, the level none tested above gives, the branches of no
// answer and of no program, and the end.
struct LadderTexts {
    const char* opening;
    const char* program;
    const char* comment;  // a comment's start, which a broken row is carried on with
    const char* testFormat;
    const char* branchFormat;
    const char* lastFormat;
    const char* noAnswer;
    const char* notFound;
    const char* end;
};

constexpr LadderTexts batchTexts{
    .opening =
        "@echo off\n"
        "rem What sundial answers with this line, the highest errorlevel first:\n"
        "rem \"if errorlevel n\" holds for n and more.\n",
    .program = "sundial",
    .comment = "rem     ",
    .testFormat = "if errorlevel %d goto level%d\n",
    .branchFormat = ":level%d\n",
    .lastFormat = "echo errorlevel %d\ngoto end\n",
    .noAnswer =
        ":noanswer\n"
        "rem 255: sundial gives no answer (an unknown day, a clock it cannot read).\n"
        "echo sundial could not answer\n",
    .notFound = nullptr,
    .end = "goto end\n:end\n",
};

constexpr LadderTexts cmdTexts{
    .opening = batchTexts.opening,
    .program = batchTexts.program,
    .comment = batchTexts.comment,
    .testFormat = batchTexts.testFormat,
    .branchFormat = batchTexts.branchFormat,
    .lastFormat = batchTexts.lastFormat,
    .noAnswer =
        ":noanswer\n"
        "rem 255: sundial gives no answer (an unknown day, a clock it cannot read).\n"
        ">&2 echo sundial could not answer\n"
        "exit /b 1\n",
    .notFound =
        ":notfound\n"
        "rem 9009: cmd found no sundial.\n"
        ">&2 echo sundial not found\n"
        "exit /b 1\n",
    .end = ":end\n",
};

constexpr const char* shOpening =
    "#!/bin/sh\n"
    "# What sundial answers with this line. Works with and without set -e: the\n"
    "# code is taken where a failure is allowed.\n"
    "level=0\n";
constexpr const char* shCallEnd = " || level=$?\ncase $level in\n";
constexpr const char* shBranchFormat = "    %d)  # errorlevel %d: ";
constexpr const char* shActionFormat = "        echo \"errorlevel %d\" ;;\n";
constexpr const char* shEnd =
    "    255) echo \"sundial could not answer\" >&2; exit 1 ;;\n"
    "    *) echo \"sundial failed or was not found ($level)\" >&2; exit 1 ;;\n"
    "esac\n";
constexpr const char* shComment = "        #   ";
constexpr const char* levelWordsFormat = "rem errorlevel %d: ";

// Characters that end or change a word for cmd and COMMAND.COM.
constexpr const char* batchSpecials = "&|<>^%() \t";

bool holdsAny(const char* word, const char* characters) {
    for (const char* c = word; *c != '\0'; ++c)
        if (std::strchr(characters, *c) != nullptr) return true;
    return false;
}

bool quiet(const Line& line) {
    for (int i = 1; i < line.argc; ++i)
        if (sundial::isSwitch(line.argv[i]) && line.argv[i][1] == sundial::quietSwitch) return true;
    return false;
}

// The line's words as the shell must be given them: for sh each in single
// quotes, for cmd and COMMAND.COM in double quotes where one would end it.
// A line without /Q gets it, so that sundial shows nothing, and a line of
// ranges alone /R with it, which it meant.
void sayWords(Shell shell, const Line& line) {
    if (!quiet(line)) sayOn(kindOf(line.argc, line.argv).switches ? " /Q" : " /Q /R");
    for (int i = 1; i < line.argc; ++i) {
        const char* word = line.argv[i];
        if (isOwnSwitch(word)) continue;
        if (shell == Shell::sh) {
            sayOn(" '");
            for (const char* c = word; *c != '\0'; ++c)
                sayOn("%.*s", *c == '\'' ? 4 : 1, *c == '\'' ? "'\\''" : c);
            sayOn("'");
        } else {
            sayOn(holdsAny(word, batchSpecials) ? " \"%s\"" : " %s", word);
        }
    }
}

// The levels given, from the highest; 0 last.
int nextLevelDown(int level) {
    while (--level >= 0)
        if (weekGives(level)) return level;
    return -1;
}

// The lowest level given, -1 when none is (every minute ends at an
// unknown day).
int lowestLevel() {
    for (int level = 0; level <= lastLevel; ++level)
        if (weekGives(level)) return level;
    return -1;
}

void sayLevelWords(const char* prefix, int level) {
    continueRowsWith(prefix);
    sayMinutesOf(level);
    say("\n");
    continueRowsWith(nullptr);
}

void printBatchLadder(const LadderTexts& texts, const Line& line) {
    sayUnbroken("%s%s", texts.opening, texts.program);
    sayWords(Shell::cmd, line);
    sayOn("\n");
    if (texts.notFound != nullptr) sayUnbroken("if errorlevel %d goto notfound\n", notFoundLevel);
    sayUnbroken("if errorlevel %d goto noanswer\n", lastLevel + 1);
    // The lowest level given needs no test: it is what is left.
    const int lowest = lowestLevel();
    for (int level = nextLevelDown(lastLevel + 1); level > lowest; level = nextLevelDown(level))
        sayUnbroken(texts.testFormat, level, level);
    if (lowest >= 0) {
        say(levelWordsFormat, lowest);
        sayLevelWords(texts.comment, lowest);
        sayUnbroken(texts.lastFormat, lowest);
    }
    for (int level = nextLevelDown(lastLevel + 1); level > lowest; level = nextLevelDown(level)) {
        sayUnbroken(texts.branchFormat, level);
        say(levelWordsFormat, level);
        sayLevelWords(texts.comment, level);
        sayUnbroken(texts.lastFormat, level);
    }
    sayUnbroken("%s", texts.noAnswer);
    if (texts.notFound != nullptr) sayUnbroken("%s", texts.notFound);
    sayUnbroken("%s", texts.end);
}

void printShLadder(const Line& line) {
    sayUnbroken("%s%s", shOpening, batchTexts.program);
    sayWords(Shell::sh, line);
    sayOn("%s", shCallEnd);
    for (int level = nextLevelDown(lastLevel + 1); level >= 0; level = nextLevelDown(level)) {
        say(shBranchFormat, level, level);
        sayLevelWords(shComment, level);
        sayUnbroken(shActionFormat, level);
    }
    sayUnbroken("%s", shEnd);
}

}  // namespace

Shell shellNamed(const char* word) {
    for (const ShellName& name : shellNames)
        if (std::strcmp(word, name.word) == 0) return name.shell;
    return Shell::none;
}

Shell shellOf(const char* word) {
    if (word[0] == '\0' || word[1] != ladderSwitch || word[2] != ':') return Shell::none;
    return shellNamed(word + 3);
}

void printLadder(Shell shell, const Line& line) {
    if (shell == Shell::sh)
        printShLadder(line);
    else
        printBatchLadder(shell == Shell::cmd ? cmdTexts : batchTexts, line);
}

}  // namespace sunweek
