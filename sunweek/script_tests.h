// How sunweek /B reads a script's lines: where a call of a tool begins,
// and the errorlevel tests that follow it, each an arm of a test with the
// levels it holds for and what it runs, in cmd's and COMMAND.COM's
// batch language and in sh's.
#pragma once

#include <cstdint>

#include "ladder.h"

namespace sunweek::script {

constexpr int maxArms = 64;  // at most 64: the arms a level runs are a 64-bit set
constexpr int actionCapacity = 48;
constexpr int testCapacity = 48;
constexpr int maxComparisons = 4;
constexpr int maxTestWarnings = 4;
constexpr int nameCapacity = 16;

struct Span {
    const char* text = nullptr;
    int length = 0;
};

const char* skipBlanks(const char* text);
// Whether the text begins with the word (upper case), in any case, followed
// by a blank or its end.
bool startsWord(const char* text, const char* word);
// Where the word (upper case) stands in the text, in any case, or nullptr.
const char* findWord(const char* text, const char* word);
// A batch label's name (":NAME"), or an empty span for another line and
// for "::", a comment.
Span labelOf(const char* text);
// A label's name and a level after it, into the buffer: its length.
int appendLevel(char* to, const char* label, int length, int level);

enum class Op : std::uint8_t { equal, notEqual, greater, greaterEqual, less, lessEqual };
struct Comparison {
    Op op = Op::equal;
    std::uint16_t value = 0;
};

// One arm of a test: the levels it holds for and what it runs. Arms of one
// group exclude each other (an IF and its ELSE, a case's patterns, an if
// and its elifs): the first that holds runs.
struct Arm {
    int line = 0;
    int group = 0;
    bool leaves = false;    // it goes elsewhere (GOTO, EXIT): no test after it is read
    bool perLevel = false;  // GOTO name%ERRORLEVEL%: the level ends the label's name
    bool isElse = false;    // ELSE, *): what no arm before it took
    int count = 0;
    Comparison all[maxComparisons] = {};
    char pattern[testCapacity] = {};  // an sh case pattern; empty for comparisons
    char test[testCapacity] = {};     // as written, shown
    char action[actionCapacity] = {};
    int labelStart = 0;
    int labelLength = 0;  // the GOTO's label in the action, or 0
};

// Whether the arm's test holds for that level.
bool holds(const Arm& arm, int level);

// A warning about a call's tests: a format of one %d and its value.
struct TestWarning {
    int line = 0;
    const char* format = nullptr;
    int value = 0;
};

// The tests read after a call.
struct Tests {
    int call = 0;   // the call's line
    int after = 0;  // the first line past the tests
    int count = 0;
    Arm arms[maxArms] = {};
    const char* unread = nullptr;  // what stopped the reading, at unreadLine
    int unreadLine = 0;
    bool heldLine = false;  // the line past the tests is read again as a line of its own
    int warningCount = 0;
    TestWarning warnings[maxTestWarnings] = {};
};

// Where a command's first word stands (a call when it names a tool), and
// where what follows its line begins (&&, ||, a redirection, ; then).
struct CallText {
    Span program;
    int length = 0;  // the program and its words
};

using IsCall = bool (*)(Span word);

// What the reading carries from line to line.
struct Context {
    IsCall isCall = nullptr;
    bool delayedExpansion = false;   // SETLOCAL ENABLEDELAYEDEXPANSION
    int errexitLine = 0;             // sh: where set -e is in force from, or 0
    int blockDepth = 0;              // batch: open parentheses
    int blockLine = 0;               // where the outermost open block begins
    char zeroed[nameCapacity] = {};  // sh: the last NAME=0
    int untestedCall = 0;  // a call whose tests did not follow it, and the command after it
    int between = 0;
};

struct LineFinding {
    CallText call;
    const char* format = nullptr;  // a warning about the line, of one %d
    int value = 0;
};

LineFinding readLine(const char* line, int number, Shell shell, Context& context);

// Gives the next line and its number, false past the last.
using NextLine = bool (*)(void* reader, char** line, int* number);

// Reads the tests of the call in the line (the call as readLine found it)
// and in the lines after it, as far as they test its level.
void readTests(Tests& tests, const CallText& call, const char* line, Shell shell, Context& context,
               NextLine next, void* reader);

}  // namespace sunweek::script
