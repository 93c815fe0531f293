#include "script_tests.h"

#include <cstring>
#include <iterator>

#include "report.h"

namespace sunweek::script {
namespace {

constexpr std::uint16_t largestNumber = 65535;

struct Keyword {
    const char* word;
    Op op;
};
// cmd's comparisons of numbers, and test(1)'s.
constexpr Keyword batchOps[] = {{"EQU", Op::equal},   {"NEQ", Op::notEqual},
                                {"LSS", Op::less},    {"LEQ", Op::lessEqual},
                                {"GTR", Op::greater}, {"GEQ", Op::greaterEqual}};
constexpr Keyword shOps[] = {
    {"-EQ", Op::equal},     {"-NE", Op::notEqual}, {"-LT", Op::less},
    {"-LE", Op::lessEqual}, {"-GT", Op::greater},  {"-GE", Op::greaterEqual},
    {"==", Op::equal},      {"!=", Op::notEqual},  {"=", Op::equal}};

// Indexed by Op.
constexpr Op negatedOps[] = {Op::notEqual, Op::equal,        Op::lessEqual,
                             Op::less,     Op::greaterEqual, Op::greater};

constexpr const char* blockBranch = "a test whose branch is a block of lines";
constexpr const char* mixedTest = "a test of the errorlevel and of something else at once";
constexpr const char* unknownComparison =
    "a comparison of the errorlevel that sunweek does not read";
constexpr const char* pipedCall =
    "a call whose output goes through a pipe: the errorlevel is the last program's";
constexpr const char* moreOnLine = "a call followed by another command on its line";
constexpr const char* tooManyTests = "more tests after one call than sunweek reads";
constexpr const char* undelayed =
    "!ERRORLEVEL! without SETLOCAL ENABLEDELAYEDEXPANSION, where it is no variable";
constexpr const char* casePattern = "a case pattern that holds a variable or falls through";
constexpr const char* caseOnOneLine = "a case whose patterns stand on its first line";
constexpr const char* otherBranch =
    "an elif after a call's own if, which tests the call's status again";

constexpr const char* staleFormat =
    "%%ERRORLEVEL%% was read when the block that begins on line %d was, before the call: "
    "write IF ERRORLEVEL n, or !ERRORLEVEL! after SETLOCAL ENABLEDELAYEDEXPANSION";
constexpr const char* staleStatusFormat =
    "$? here is the status of the test before it, not the call's (line %d): keep it first, "
    "level=$?";
constexpr const char* errexitFormat =
    "under set -e the script ends here for every errorlevel but 0 (set on line %d): write "
    "level=0, then the call || level=$?";
constexpr const char* unzeroedFormat =
    "the level's variable keeps what it held before when the call gives 0: set it to 0 before "
    "the call";
constexpr const char* setErrorlevelFormat =
    "SET ERRORLEVEL makes %%ERRORLEVEL%% a variable of its own from here on (line %d), which "
    "no longer shows the errorlevel: choose another name";
constexpr const char* betweenFormat =
    "the command on line %d, between the call and this test, sets the errorlevel that it "
    "tests: test right after the call";

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameCharacter(char c) {
    return isDigit(c) || (upperCase(c) >= 'A' && upperCase(c) <= 'Z') || c == '_';
}

const char* lineEnd(const char* text) { return text + std::strlen(text); }

// The length of the variable's name that an assignment at the text
// begins with, NAME=...; 0 for another text or a name too long to keep.
int assignedName(const char* text) {
    const char* end = text;
    while (isNameCharacter(*end)) ++end;
    const int length = int(end - text);
    return *end == '=' && length < nameCapacity ? length : 0;
}

void keepName(char* to, const char* name, int length) {
    std::memcpy(to, name, std::size_t(length));
    to[length] = '\0';
}

// The text between from and to, its blanks at both ends taken away, into
// a buffer of that capacity; a longer one is cut.
void copyTrimmed(char* to, int capacity, const char* from, const char* end) {
    from = skipBlanks(from);
    while (end > from && (isBlank(end[-1]) || end[-1] == ';')) --end;
    int length = int(end - from);
    if (length > capacity - 1) length = capacity - 1;
    std::memcpy(to, from, std::size_t(length));
    to[length] = '\0';
}

// A number of a test, perhaps in quotes: false when none stands there.
bool readNumber(const char*& at, std::uint16_t& value) {
    const char* c = at;
    const char quote = *c == '"' || *c == '\'' ? *c++ : char(0);
    if (!isDigit(*c)) return false;
    unsigned long number = 0;
    for (; isDigit(*c); ++c) {
        number = number * 10 + unsigned(*c - '0');
        if (number > largestNumber) return false;
    }
    if (quote != 0 && *c++ != quote) return false;
    value = std::uint16_t(number);
    at = c;
    return true;
}

bool compare(Op op, int level, int value) {
    switch (op) {
    case Op::greaterEqual: return level >= value;
    case Op::less: return level < value;
    case Op::equal: return level == value;
    case Op::notEqual: return level != value;
    case Op::greater: return level > value;
    case Op::lessEqual: return level <= value;
    }
    return false;
}

// A [...] of a pattern that begins at open: where it ends (past its ]),
// or nullptr when it does not; whether the character is among it.
const char* bracketEnd(const char* open, const char* patternEnd, char character, bool& among) {
    const char* c = open + 1;
    const bool negate = *c == '!' || *c == '^';
    if (negate) ++c;
    bool found = false;
    for (; c < patternEnd && *c != ']'; ++c) {
        const bool span = c + 2 < patternEnd && c[1] == '-' && c[2] != ']';
        found = found || (span ? character >= c[0] && character <= c[2] : character == *c);
        if (span) c += 2;
    }
    among = found != negate;
    return c == patternEnd ? nullptr : c + 1;
}

// sh's patterns: *, ?, [...] with ranges and !, alternatives by |.
bool matchesGlob(const char* pattern, const char* patternEnd, const char* text) {
    if (pattern == patternEnd) return *text == '\0';
    if (*pattern == '*') {
        for (const char* t = text;; ++t) {
            if (matchesGlob(pattern + 1, patternEnd, t)) return true;
            if (*t == '\0') return false;
        }
    }
    if (*text == '\0') return false;
    if (*pattern == '[') {
        bool among = false;
        const char* after = bracketEnd(pattern, patternEnd, *text, among);
        return after != nullptr && among && matchesGlob(after, patternEnd, text + 1);
    }
    if (*pattern != '?' && *pattern != *text) return false;
    return matchesGlob(pattern + 1, patternEnd, text + 1);
}

// The level in decimal at the text, ended: its length.
int writeDecimal(char* to, int level) {
    char digits[8] = {};
    int count = 0;
    do {
        digits[count++] = char('0' + level % 10);
        level /= 10;
    } while (level > 0);
    for (int i = 0; i < count; ++i) to[i] = digits[count - 1 - i];
    to[count] = '\0';
    return count;
}

bool matchesPattern(const char* pattern, int level) {
    char text[8] = {};
    writeDecimal(text, level);
    const char* start = pattern;
    for (const char* c = pattern;; ++c) {
        if (*c != '|' && *c != '\0') continue;
        if (matchesGlob(start, c, text)) return true;
        if (*c == '\0') return false;
        start = c + 1;
    }
}

// The reading of one call's tests.
struct Reading {
    Tests& tests;
    Shell shell;
    Context& context;
    NextLine next;
    void* reader;
    char levelName[nameCapacity] = {};  // the variable that keeps the level, if any
    int group = 0;
    bool callInBlock = false;
    int blockLine = 0;
    bool statusRead = false;  // sh: a command has run since the call, so $? is no longer its
    bool ended = false;
    int lastLine = 0;
};

bool advance(Reading& r, char** line, int* number) {
    if (!r.next(r.reader, line, number)) return false;
    r.lastLine = *number;
    return true;
}

void warnTests(Reading& r, int line, const char* format, int value) {
    if (r.tests.warningCount == maxTestWarnings) return;
    r.tests.warnings[r.tests.warningCount++] = {.line = line, .format = format, .value = value};
}

void stopUnread(Reading& r, int line, const char* why) {
    if (r.tests.unread == nullptr) {
        r.tests.unread = why;
        r.tests.unreadLine = line;
    }
    r.ended = true;
}

// Where the reading ends: at that line, which is read again.
void endAt(Reading& r, int line) {
    r.tests.after = line;
    r.tests.heldLine = true;
    r.ended = true;
}

Arm* newArm(Reading& r, int line) {
    if (r.tests.count == maxArms) {
        stopUnread(r, line, tooManyTests);
        return nullptr;
    }
    Arm& arm = r.tests.arms[r.tests.count++];
    arm = Arm{.line = line, .group = r.group};
    return &arm;
}

void addComparison(Reading& r, Arm& arm, Op op, std::uint16_t value, int line) {
    if (arm.count == maxComparisons) {
        stopUnread(r, line, mixedTest);
        return;
    }
    arm.all[arm.count++] = {.op = op, .value = value};
}

bool startsKeyword(const char* text, const char* word) {
    const int length = int(std::strlen(word));
    return equalsAnyCase(text, word, length) && !isNameCharacter(text[length]);
}

// What an action runs, shown; whether it leaves; its GOTO's label.
void setAction(Arm& arm, const char* from, const char* to) {
    copyTrimmed(arm.action, actionCapacity, from, to);
    const char* action = arm.action;
    arm.leaves = startsKeyword(action, "GOTO") || startsKeyword(action, "EXIT") ||
                 startsKeyword(action, "RETURN");
    if (!startsKeyword(action, "GOTO")) return;
    const char* label = skipBlanks(action + 4);
    if (*label == ':') ++label;
    int length = 0;
    while (label[length] != '\0' && !isBlank(label[length]) && label[length] != '&') ++length;
    if (length == 3 && equalsAnyCase(label, "EOF", 3)) return;  // cmd's own end of the script
    // A label cut short by the action's capacity is not looked for.
    if (label + length == action + actionCapacity - 1) return;
    arm.labelStart = int(label - action);
    arm.labelLength = length;
}

// Where a parenthesised action that begins at "(" ends: at its ")", or
// nullptr when it goes on past the line.
const char* closingParenthesis(const char* open) {
    int depth = 0;
    char quote = 0;
    for (const char* c = open; *c != '\0'; ++c) {
        if (*c == '"') quote = quote == 0 ? '"' : char(0);
        if (quote != 0) continue;
        if (*c == '(') ++depth;
        if (*c == ')' && --depth == 0) return c;
    }
    return nullptr;
}

// A reference to the level at the text: its length, 0 for none.
struct LevelRef {
    int length = 0;
    bool live = false;      // $? in sh
    bool expanded = false;  // batch: %...%, expanded when its line (or block) was read
};

// sh's $? or the kept level's $name, ${name}: where it ends, or nullptr.
const char* shRefEnd(const char* c, const char* name, LevelRef& ref) {
    if (*c++ != '$') return nullptr;
    if (*c == '?') {
        ref.live = true;
        return c + 1;
    }
    const int length = int(std::strlen(name));
    const bool braced = *c == '{';
    if (braced) ++c;
    if (length == 0 || std::strncmp(c, name, std::size_t(length)) != 0 ||
        isNameCharacter(c[length]))
        return nullptr;
    c += length;
    if (braced && *c++ != '}') return nullptr;
    return c;
}

// Batch's %ERRORLEVEL%, !ERRORLEVEL! or the kept level's %name%: where it
// ends, or nullptr.
const char* batchRefEnd(const char* c, const char* kept, LevelRef& ref) {
    const char mark = *c;
    if (mark != '%' && mark != '!') return nullptr;
    const char* name = c + 1;
    const char* end = std::strchr(name, mark);
    if (end == nullptr) return nullptr;
    const int length = int(end - name);
    const bool errorlevel = length == 10 && equalsAnyCase(name, "ERRORLEVEL", 10);
    const bool isKept =
        kept[0] != '\0' && length == int(std::strlen(kept)) && equalsAnyCase(name, kept, length);
    if (!errorlevel && !isKept) return nullptr;
    ref.expanded = mark == '%';
    return end + 1;
}

LevelRef refAt(const Reading& r, const char* at) {
    const bool quoted = *at == '"';
    LevelRef ref;
    const char* c = quoted ? at + 1 : at;
    c = r.shell == Shell::sh ? shRefEnd(c, r.levelName, ref) : batchRefEnd(c, r.levelName, ref);
    if (c == nullptr || (quoted && *c++ != '"')) return {};
    ref.length = int(c - at);
    return ref;
}

// The comparison at the text, read past; false for none.
bool readOp(const char*& at, const Keyword* ops, int count, Op& op) {
    for (int i = 0; i < count; ++i) {
        const int length = int(std::strlen(ops[i].word));
        const bool word = isNameCharacter(ops[i].word[0]) || ops[i].word[0] == '-';
        if (!equalsAnyCase(at, ops[i].word, length) || (word && isNameCharacter(at[length])))
            continue;
        at += length;
        op = ops[i].op;
        return true;
    }
    return false;
}

// ---- cmd and COMMAND.COM ----

Span firstWord(const char* text) {
    int length = 0;
    char quote = 0;
    while (text[length] != '\0' && (quote != 0 || !isBlank(text[length]))) {
        if (text[length] == '"') quote = quote == 0 ? '"' : char(0);
        ++length;
    }
    return {text, length};
}

bool isBatchComment(const char* text) {
    return startsKeyword(text, "REM") || (text[0] == ':' && text[1] == ':');
}

// Lines that leave the errorlevel as it was.
bool leavesLevel(const char* text) {
    return *text == '\0' || isBatchComment(text) ||
           (equalsAnyCase(text, "ECHO", 4) &&
            (text[4] == '\0' || isBlank(text[4]) || text[4] == '.' || text[4] == ':'));
}

const char* batchCommand(const char* line) {
    const char* text = skipBlanks(line);
    while (*text == '@') text = skipBlanks(text + 1);
    return text;
}

void trackBlock(Context& context, const char* text, int number) {
    const char* end = lineEnd(text);
    while (end > text && isBlank(end[-1])) --end;
    if (*text == ')' && context.blockDepth > 0) --context.blockDepth;
    if (end > text && end[-1] == '(' && !isBatchComment(text)) {
        if (context.blockDepth == 0) context.blockLine = number;
        ++context.blockDepth;
    }
}

// SET name=%ERRORLEVEL%: the name that keeps the level, into the reading.
bool keepsLevel(Reading& r, const char* text) {
    if (!startsKeyword(text, "SET")) return false;
    const char* at = skipBlanks(text + 3);
    const bool quoted = *at == '"';
    if (quoted) ++at;
    const int length = assignedName(at);
    const char* value = at + length + 1;
    if (length == 0 || !equalsAnyCase(value, "%ERRORLEVEL%", 12)) return false;
    const char* end = value + 12;
    if (quoted && *end == '"') ++end;
    if (*skipBlanks(end) != '\0') return false;
    keepName(r.levelName, at, length);
    return true;
}

bool readBatchComparison(Reading& r, Arm& arm, const char*& at, bool negate, int number) {
    const LevelRef ref = refAt(r, at);
    if (ref.length == 0) return false;
    if (ref.expanded && r.callInBlock) warnTests(r, number, staleFormat, r.blockLine);
    if (!ref.expanded && !r.context.delayedExpansion) {
        stopUnread(r, number, undelayed);
        return true;
    }
    at = skipBlanks(at + ref.length);
    const bool doubled = at[0] == '=' && at[1] == '=';
    if (doubled) at += 2;
    Op op = Op::equal;
    const bool compared = doubled || readOp(at, batchOps, int(std::size(batchOps)), op);
    std::uint16_t value = 0;
    at = skipBlanks(at);
    if (!compared || !readNumber(at, value)) {
        stopUnread(r, number, unknownComparison);
        return true;
    }
    addComparison(r, arm, negate ? negatedOps[int(op)] : op, value, number);
    return true;
}

// The conditions of IF ... ERRORLEVEL n and IF %ERRORLEVEL% op n, nested
// IFs among them, into the arm, read past; false when the first tests no
// level.
bool readBatchConditions(Reading& r, Arm& arm, const char*& at, int number) {
    while (startsKeyword(at, "IF") && !r.ended) {
        const char* next = skipBlanks(at + 2);
        if (startsKeyword(next, "/I")) next = skipBlanks(next + 2);
        const bool negate = startsKeyword(next, "NOT");
        if (negate) next = skipBlanks(next + 3);
        std::uint16_t value = 0;
        if (startsKeyword(next, "ERRORLEVEL")) {
            next = skipBlanks(next + 10);
            if (readNumber(next, value))
                addComparison(r, arm, negate ? Op::less : Op::greaterEqual, value, number);
            else
                stopUnread(r, number, unknownComparison);
        } else if (!readBatchComparison(r, arm, next, negate, number)) {
            if (arm.count == 0) return false;
            stopUnread(r, number, mixedTest);
        }
        at = next;
        if (!r.ended) at = skipBlanks(at);
    }
    return true;
}

// A branch in parentheses, from at: its text within them, and where they
// end; false when they go on past the line.
bool parenthesised(Reading& r, const char*& from, const char*& to, int number) {
    to = lineEnd(from);
    if (*from != '(') return true;
    const char* close = closingParenthesis(from);
    if (close == nullptr) {
        stopUnread(r, number, blockBranch);
        return false;
    }
    ++from;
    to = close;
    return true;
}

// An IF of the errorlevel and its branch, with an ELSE: false when the
// line is no such test.
bool readBatchIf(Reading& r, const char* text, int number) {
    if (!startsKeyword(text, "IF")) return false;
    Arm arm{.line = number, .group = r.group};
    const char* at = text;
    if (!readBatchConditions(r, arm, at, number)) return false;
    if (r.ended) return true;
    copyTrimmed(arm.test, testCapacity, text, at);
    const char* end = nullptr;
    const bool block = *at == '(';
    if (!parenthesised(r, at, end, number)) return true;
    const char* elseAction = block ? skipBlanks(end + 1) : end;
    const bool hasElse = startsKeyword(elseAction, "ELSE");
    const char* elseEnd = nullptr;
    if (hasElse) elseAction = skipBlanks(elseAction + 4);
    if (hasElse && !parenthesised(r, elseAction, elseEnd, number)) return true;
    setAction(arm, at, end);
    Arm* added = newArm(r, number);
    if (added == nullptr) return true;
    *added = arm;
    Arm* other = hasElse ? newArm(r, number) : nullptr;
    if (other != nullptr) {
        other->isElse = true;
        std::memcpy(other->test, "ELSE", 5);
        setAction(*other, elseAction, elseEnd);
    }
    ++r.group;
    return true;
}

// GOTO name%ERRORLEVEL%: a branch a level.
bool readLevelGoto(Reading& r, const char* text, int number) {
    if (!startsKeyword(text, "GOTO")) return false;
    const char* name = skipBlanks(text + 4);
    if (*name == ':') ++name;
    const char* mark = name;
    while (*mark != '\0' && *mark != '%' && !isBlank(*mark)) ++mark;
    if (!equalsAnyCase(mark, "%ERRORLEVEL%", 12) || *skipBlanks(mark + 12) != '\0') return false;
    if (r.callInBlock) warnTests(r, number, staleFormat, r.blockLine);
    Arm* arm = newArm(r, number);
    if (arm == nullptr) return true;
    arm->perLevel = true;
    arm->leaves = true;
    copyTrimmed(arm->test, testCapacity, text, lineEnd(text));
    copyTrimmed(arm->action, actionCapacity, text, mark);
    const int labelStart = int(name - text);
    if (mark - name < actionCapacity - labelStart - 4) {
        arm->labelStart = labelStart;
        arm->labelLength = int(mark - name);
    }
    ++r.group;
    return true;
}

// What the call's own line runs after it: && and ||.
void readAfterCall(Reading& r, const char* rest, int number) {
    rest = skipBlanks(rest);
    if (*rest == '\0') return;
    const bool both = rest[0] == rest[1];
    if (!both && (rest[0] == '|')) {
        stopUnread(r, number, pipedCall);
        return;
    }
    if (!both || (rest[0] != '&' && rest[0] != '|')) {
        stopUnread(r, number, moreOnLine);
        return;
    }
    const char* next = rest + 2;
    while (*next != '\0' &&
           !((next[0] == '|' && next[1] == '|') || (next[0] == '&' && next[1] == '&')))
        ++next;
    Arm* arm = newArm(r, number);
    if (arm == nullptr) return;
    copyTrimmed(arm->test, testCapacity, rest, rest + 2);
    arm->all[arm->count++] = {.op = rest[0] == '&' ? Op::equal : Op::notEqual, .value = 0};
    setAction(*arm, rest + 2, next);
    if (*next == '\0') {
        ++r.group;
        return;
    }
    Arm* other = newArm(r, number);
    if (other == nullptr) return;
    copyTrimmed(other->test, testCapacity, next, next + 2);
    if (rest[0] == '&' && next[0] == '|')
        other->isElse = true;
    else
        other->all[other->count++] = arm->all[0];
    setAction(*other, next + 2, lineEnd(next));
    ++r.group;
}

// Skips the redirections that end a call's line: >NUL, 2>&1, > file.
const char* skipRedirections(const char* rest) {
    while (true) {
        rest = skipBlanks(rest);
        const char* c = rest;
        if (isDigit(*c) && (c[1] == '>' || c[1] == '<')) ++c;
        if (*c != '>' && *c != '<') return rest;
        while (*c == '>' || *c == '<') ++c;
        if (*c == '&' && isDigit(c[1])) {
            rest = c + 2;
            continue;
        }
        c = skipBlanks(c);
        while (*c != '\0' && !isBlank(*c) && *c != '&' && *c != '|' && *c != ';' && *c != ')') ++c;
        rest = c;
    }
}

void readBatchTests(Reading& r, const char* rest, int number) {
    readAfterCall(r, skipRedirections(rest), number);
    char* line = nullptr;
    while (!r.ended && advance(r, &line, &number)) {
        const char* text = batchCommand(line);
        const bool endsBlock = *text == ')';
        if (leavesLevel(text) || keepsLevel(r, text)) continue;
        if (endsBlock || labelOf(text).length > 0 || text[0] == ':') {
            endAt(r, number);
            return;
        }
        if (readBatchIf(r, text, number) || readLevelGoto(r, text, number)) {
            if (!r.ended) trackBlock(r.context, text, number);
            continue;
        }
        // The level kept in a variable: other commands do not touch it.
        if (r.tests.count == 0 && r.levelName[0] != '\0' && !r.context.isCall(firstWord(text)))
            continue;
        endAt(r, number);
        return;
    }
}

// ---- sh ----

bool isShComment(const char* text) { return *text == '#'; }

// Where the word after the text's first word begins.
const char* afterWord(const char* text) {
    while (*text != '\0' && !isBlank(*text)) ++text;
    return skipBlanks(text);
}

// Whether a line's words hold the word, as a command of its own.
bool holdsCommand(const char* text, const char* word) {
    for (const char* c = text; *c != '\0'; ++c) {
        if (c != text && !isBlank(c[-1]) && c[-1] != ';' && c[-1] != '{' && c[-1] != '(') continue;
        if (startsKeyword(c, word)) return true;
    }
    return false;
}

// [ REF op N ], test REF op N, joined by &&: the comparisons into the arm;
// false when the text tests no level.
// How a test of sh's begins at the text: [ (1), [[ (2) or test (0);
// -1 for none. The text is read past it.
int testOpening(const char*& at) {
    at = skipBlanks(at);
    if (at[0] == '[') {
        const int brackets = at[1] == '[' ? 2 : 1;
        at = skipBlanks(at + brackets);
        return brackets;
    }
    if (!startsKeyword(at, "TEST")) return -1;
    at = skipBlanks(at + 4);
    return 0;
}

// One [ REF op N ], its brackets closed, into the arm; false when it tests
// no level.
bool readShComparison(Reading& r, Arm& arm, const char*& at, int brackets, int number) {
    const LevelRef ref = refAt(r, at);
    if (ref.length == 0) return false;
    if (ref.live && r.statusRead) warnTests(r, number, staleStatusFormat, r.tests.call);
    at = skipBlanks(at + ref.length);
    Op op = Op::equal;
    std::uint16_t value = 0;
    const bool compared = readOp(at, shOps, int(std::size(shOps)), op);
    at = skipBlanks(at);
    if (!compared || !readNumber(at, value)) {
        stopUnread(r, number, unknownComparison);
        return true;
    }
    at = skipBlanks(at);
    if (brackets > 0 && (at[0] != ']' || (brackets == 2 && at[1] != ']'))) {
        stopUnread(r, number, unknownComparison);
        return true;
    }
    at += brackets;
    addComparison(r, arm, op, value, number);
    return true;
}

// [ REF op N ], test REF op N, joined by &&: the comparisons into the arm;
// false when the text tests no level.
bool readShCondition(Reading& r, Arm& arm, const char*& at, int number) {
    const char* next = at;
    int brackets = testOpening(next);
    if (brackets < 0 || !readShComparison(r, arm, next, brackets, number)) return false;
    at = next;
    while (!r.ended) {
        const char* after = skipBlanks(at);
        if (after[0] != '&' || after[1] != '&') return true;
        next = after + 2;
        brackets = testOpening(next);
        if (brackets < 0) return true;
        if (!readShComparison(r, arm, next, brackets, number)) stopUnread(r, number, mixedTest);
        at = next;
    }
    return true;
}

// Nesting of if ... fi and case ... esac within a body.
int nestingChange(const char* text) {
    int change = 0;
    if (startsKeyword(text, "IF") || startsKeyword(text, "CASE")) ++change;
    if (holdsCommand(text, "FI") || holdsCommand(text, "ESAC")) --change;
    return change;
}

void noteBody(Arm& arm, const char* text, bool& bodyRead) {
    if (!bodyRead) {
        const char* end = text;
        while (*end != '\0' && !(end[0] == ';' && end[1] == ';')) ++end;
        setAction(arm, text, end);
        bodyRead = true;
    }
    if (holdsCommand(text, "EXIT") || holdsCommand(text, "RETURN")) arm.leaves = true;
}

// A line of an if's body, the first from after its condition: noted into
// the arm; true when the if ends there (its fi, or a one-line if).
bool ifEndsAt(Arm& arm, const char* cursor, bool first, int& depth, bool& bodyRead) {
    cursor = skipBlanks(cursor);
    if (*cursor == ';') cursor = skipBlanks(cursor + 1);
    if (startsKeyword(cursor, "THEN")) cursor = skipBlanks(cursor + 4);
    if (*cursor == '\0' || isShComment(cursor)) return false;
    if (!first) depth += nestingChange(cursor);
    if (depth < 0 || (!first && depth == 0 && startsKeyword(cursor, "FI"))) return true;
    noteBody(arm, cursor, bodyRead);
    return first && holdsCommand(cursor, "FI");
}

// The arm of an elif or else that begins the line, the text read past its
// condition; nullptr when the reading stops there.
Arm* nextIfArm(Reading& r, int group, const char*& cursor, int number, bool elif) {
    const bool isElse = startsKeyword(cursor, "ELSE");
    if (!isElse && !elif) {
        stopUnread(r, number, otherBranch);
        return nullptr;
    }
    Arm* arm = newArm(r, number);
    if (arm == nullptr) return nullptr;
    arm->group = group;
    const char* start = cursor;
    cursor = skipBlanks(cursor + 4);
    if (isElse) {
        arm->isElse = true;
        std::memcpy(arm->test, "else", 5);
    } else if (!readShCondition(r, *arm, cursor, number)) {
        stopUnread(r, number, mixedTest);
    } else {
        copyTrimmed(arm->test, testCapacity, start, cursor);
    }
    return r.ended ? nullptr : arm;
}

// The bodies of an if from the text after its first condition up to its
// fi: an arm each for elif (when one may follow) and else.
void readIfBodies(Reading& r, Arm* arm, int group, const char* cursor, int number, bool elif) {
    char* line = nullptr;
    bool bodyRead = false;
    bool first = true;
    int depth = 0;
    while (!ifEndsAt(*arm, cursor, first, depth, bodyRead) && advance(r, &line, &number)) {
        first = false;
        cursor = skipBlanks(line);
        if (depth > 0 || (!startsKeyword(cursor, "ELSE") && !startsKeyword(cursor, "ELIF")))
            continue;
        arm = nextIfArm(r, group, cursor, number, elif);
        if (arm == nullptr) return;
        bodyRead = false;
        first = true;
    }
}

// Reads an if ... elif ... else ... fi whose first line, from "if", is at
// text; false when it tests no level.
bool readShIf(Reading& r, const char* text, int number) {
    const char* at = skipBlanks(text + 2);
    Arm first{.line = number, .group = r.group};
    if (!readShCondition(r, first, at, number)) return false;
    if (r.ended) return true;
    const int group = r.group++;
    r.statusRead = true;  // the test ran: $? is its status now
    Arm* arm = newArm(r, number);
    if (arm == nullptr) return true;
    *arm = first;
    arm->group = group;
    copyTrimmed(arm->test, testCapacity, text, at);
    readIfBodies(r, arm, group, at, number, true);
    return true;
}

// A case's pattern at the text, "1|2)", as an arm; the text read past
// its ")"; nullptr when the reading stops there.
Arm* readCasePattern(Reading& r, int group, const char* text, int number, const char*& body) {
    if (*text == '(') ++text;
    const char* close = std::strchr(text, ')');
    Arm* arm = newArm(r, number);
    if (arm == nullptr) return nullptr;
    const char* variable = std::strpbrk(text, "$`");
    if (close == nullptr || (variable != nullptr && variable < close)) {
        stopUnread(r, number, casePattern);
        return nullptr;
    }
    arm->group = group;
    char* to = arm->pattern;
    for (const char* c = text; c < close && to < arm->pattern + testCapacity - 1; ++c)
        if (*c != '"' && *c != '\'' && !isBlank(*c)) *to++ = *c;
    *to = '\0';
    arm->isElse = std::strcmp(arm->pattern, "*") == 0;
    copyTrimmed(arm->test, testCapacity, text, close + 1);
    body = close + 1;
    return arm;
}

// A case arm's body from the text after its pattern up to its ;; noted
// into the arm: true when the case ends within it (its esac, the script's
// end, a reading stopped).
bool readCaseBody(Reading& r, Arm& arm, const char* cursor, int& number) {
    char* line = nullptr;
    bool bodyRead = false;
    bool first = true;
    int depth = 0;
    while (true) {
        cursor = skipBlanks(cursor);
        if (!first && depth == 0 && startsKeyword(cursor, "ESAC")) return true;
        if (*cursor != '\0' && !isShComment(cursor)) {
            if (!first) depth += nestingChange(cursor);
            noteBody(arm, cursor, bodyRead);
            if (std::strstr(cursor, ";&") != nullptr) {
                stopUnread(r, number, casePattern);
                return true;
            }
            if (depth == 0 && std::strstr(cursor, ";;") != nullptr) return false;
        }
        if (!advance(r, &line, &number)) return true;
        cursor = line;
        first = false;
    }
}

// case REF in ... esac.
bool readShCase(Reading& r, const char* text, int number) {
    const char* at = skipBlanks(text + 4);
    const LevelRef ref = refAt(r, at);
    const char* in = skipBlanks(at + ref.length);
    if (ref.length == 0 || !startsKeyword(in, "IN")) return false;
    if (ref.live && r.statusRead) warnTests(r, number, staleStatusFormat, r.tests.call);
    if (*skipBlanks(in + 2) != '\0' && !isShComment(skipBlanks(in + 2))) {
        stopUnread(r, number, caseOnOneLine);
        return true;
    }
    const int group = r.group++;
    char* line = nullptr;
    while (advance(r, &line, &number)) {
        const char* pattern = skipBlanks(line);
        if (*pattern == '\0' || isShComment(pattern)) continue;
        if (startsKeyword(pattern, "ESAC")) return true;
        const char* body = nullptr;
        Arm* arm = readCasePattern(r, group, pattern, number, body);
        if (arm == nullptr || readCaseBody(r, *arm, body, number)) return true;
    }
    return true;
}

// [ REF op N ] && command, || command.
bool readShTestLine(Reading& r, const char* text, int number) {
    Arm arm{.line = number, .group = r.group};
    const char* at = text;
    if (!readShCondition(r, arm, at, number)) return false;
    if (r.ended) return true;
    copyTrimmed(arm.test, testCapacity, text, at);
    at = skipBlanks(at);
    if ((at[0] != '&' && at[0] != '|') || at[1] != at[0]) {
        stopUnread(r, number, unknownComparison);
        return true;
    }
    if (at[0] == '|')
        for (int i = 0; i < arm.count; ++i) arm.all[i].op = negatedOps[int(arm.all[i].op)];
    if (at[0] == '|' && arm.count > 1) {
        stopUnread(r, number, mixedTest);
        return true;
    }
    const char* action = skipBlanks(at + 2);
    if (*action == '{') action = skipBlanks(action + 1);
    setAction(arm, action, lineEnd(action));
    arm.leaves = holdsCommand(action, "EXIT") || holdsCommand(action, "RETURN");
    Arm* added = newArm(r, number);
    if (added != nullptr) *added = arm;
    ++r.group;
    return true;
}

// NAME=$?
bool keepsStatus(Reading& r, const char* text) {
    const int length = assignedName(text);
    if (length == 0 || std::strncmp(text + length, "=$?", 3) != 0) return false;
    const char after = *skipBlanks(text + length + 3);
    if (after != '\0' && after != ';' && after != '#') return false;
    keepName(r.levelName, text, length);
    return true;
}

void readShAfterCall(Reading& r, const char* rest, int number, bool condition, bool negated) {
    rest = skipRedirections(rest);
    if (condition) {
        Arm* arm = newArm(r, number);
        if (arm == nullptr) return;
        arm->all[arm->count++] = {.op = negated ? Op::notEqual : Op::equal, .value = 0};
        std::memcpy(arm->test, "if", 3);
        readIfBodies(r, arm, r.group++, rest, number, false);
        r.statusRead = true;
        return;
    }
    if (*rest == '\0') {
        if (r.context.errexitLine > 0) warnTests(r, number, errexitFormat, r.context.errexitLine);
        return;
    }
    if (rest[0] == '|' && rest[1] == '|' && keepsStatus(r, skipBlanks(rest + 2))) {
        if (std::strcmp(r.context.zeroed, r.levelName) != 0)
            warnTests(r, number, unzeroedFormat, number);
        r.statusRead = true;
        return;
    }
    if (*rest == ';') {
        stopUnread(r, number, moreOnLine);
        return;
    }
    readAfterCall(r, rest, number);
    r.statusRead = true;
}

void readShTests(Reading& r, const char* rest, int number, bool condition, bool negated) {
    readShAfterCall(r, rest, number, condition, negated);
    char* line = nullptr;
    while (!r.ended && advance(r, &line, &number)) {
        const char* text = skipBlanks(line);
        if (*text == '\0' || isShComment(text)) continue;
        if (r.tests.count == 0 && r.levelName[0] == '\0' && !r.statusRead && keepsStatus(r, text)) {
            r.statusRead = true;
            continue;
        }
        const bool read = startsKeyword(text, "CASE") ? readShCase(r, text, number)
                          : startsKeyword(text, "IF") ? readShIf(r, text, number)
                                                      : readShTestLine(r, text, number);
        if (read) {
            r.statusRead = true;
            continue;
        }
        if (r.tests.count == 0 && r.levelName[0] != '\0' && !r.context.isCall(firstWord(text)))
            continue;
        endAt(r, number);
        return;
    }
}

// The call's words: from its program to where its line goes on with
// something else (&&, ||, |, ;, a redirection, a comment).
int callLength(const char* program, Shell shell) {
    const char* c = program;
    char quote = 0;
    for (; *c != '\0'; ++c) {
        if (quote != 0) {
            if (*c == quote) quote = 0;
            continue;
        }
        if (*c == '"' || (shell == Shell::sh && *c == '\'')) {
            quote = *c;
            continue;
        }
        if (*c == '&' || *c == '|' || *c == '<' || *c == '>' || (shell == Shell::sh && *c == ';'))
            break;
        if (shell == Shell::sh && *c == '#' && c > program && isBlank(c[-1])) break;
        if (isDigit(*c) && (c[1] == '>' || c[1] == '<') && c > program && isBlank(c[-1])) break;
    }
    while (c > program && isBlank(c[-1])) --c;
    return int(c - program);
}

// The word that runs, after sh's NAME=value prefixes; and whether an
// "if" or "if !" makes the call a condition.
struct Command {
    const char* text = nullptr;
    bool condition = false;
    bool negated = false;  // if !
};

Command shCommand(const char* text) {
    Command command{.text = text};
    if (startsKeyword(text, "IF")) {
        command.text = skipBlanks(text + 2);
        command.condition = true;
        command.negated = command.text[0] == '!' && isBlank(command.text[1]);
        if (command.negated) command.text = skipBlanks(command.text + 1);
    }
    while (assignedName(command.text) > 0) command.text = afterWord(command.text);
    return command;
}

// set -e (-eu, -o errexit) turns it on, set +e off: '-' or '+'; 0 for
// another line.
char errexitSign(const char* text) {
    if (!startsKeyword(text, "SET")) return 0;
    const char* option = skipBlanks(text + 3);
    if (startsKeyword(option, "-O") || startsKeyword(option, "+O"))
        return startsKeyword(skipBlanks(option + 2), "ERREXIT") ? option[0] : char(0);
    if ((option[0] != '-' && option[0] != '+') || option[1] == '-') return 0;
    const Span word = firstWord(option);
    return std::memchr(option + 1, 'e', std::size_t(word.length - 1)) != nullptr ? option[0]
                                                                                 : char(0);
}

bool readsLiveLevel(const char* text, Shell shell) {
    if (shell == Shell::sh) return std::strstr(text, "$?") != nullptr;
    if (!startsKeyword(text, "IF") && !startsKeyword(text, "GOTO")) return false;
    for (const char* c = text; *c != '\0'; ++c)
        if (equalsAnyCase(c, "ERRORLEVEL", 10)) return true;
    return false;
}

// A command that is neither a call nor a test: the first after a call
// without tests is kept, to be named if a test follows it.
void noteBetween(Context& context, const char* text, int number, Shell shell,
                 LineFinding& finding) {
    if (context.untestedCall == 0) return;
    if (readsLiveLevel(text, shell)) {
        if (context.between > 0) {
            finding.format = betweenFormat;
            finding.value = context.between;
        }
        context.untestedCall = 0;
        return;
    }
    if (context.between == 0)
        context.between = number;
    else
        context.untestedCall = 0;
}

}  // namespace

const char* skipBlanks(const char* text) {
    while (isBlank(*text)) ++text;
    return text;
}

bool startsWord(const char* text, const char* word) {
    const int length = int(std::strlen(word));
    return equalsAnyCase(text, word, length) && (text[length] == '\0' || isBlank(text[length]));
}

const char* findWord(const char* text, const char* word) {
    const int length = int(std::strlen(word));
    for (const char* c = text; *c != '\0'; ++c)
        if (equalsAnyCase(c, word, length)) return c;
    return nullptr;
}

Span labelOf(const char* text) {
    text = batchCommand(text);
    if (text[0] != ':' || text[1] == ':') return {};
    const char* name = skipBlanks(text + 1);
    int length = 0;
    while (name[length] != '\0' && !isBlank(name[length]) && name[length] != ':' &&
           name[length] != '+' && name[length] != ';' && name[length] != '=' && name[length] != ',')
        ++length;
    return {name, length};
}

int appendLevel(char* to, const char* label, int length, int level) {
    std::memcpy(to, label, std::size_t(length));
    return length + writeDecimal(to + length, level);
}

bool holds(const Arm& arm, int level) {
    if (arm.pattern[0] != '\0') return matchesPattern(arm.pattern, level);
    for (int i = 0; i < arm.count; ++i)
        if (!compare(arm.all[i].op, level, arm.all[i].value)) return false;
    return true;
}

namespace {

// NAME=0: the variable that a call's || NAME=$? may keep the level in.
void noteZeroed(Context& context, const char* text) {
    const int length = assignedName(text);
    if (length == 0 || text[length + 1] != '0') return;
    const char after = text[length + 2];
    if (after == '\0' || isBlank(after) || after == ';') keepName(context.zeroed, text, length);
}

LineFinding readShLine(const char* line, int number, Context& context) {
    LineFinding finding;
    const char* text = skipBlanks(line);
    if (*text == '\0' || isShComment(text)) return finding;
    const char sign = errexitSign(text);
    if (sign != 0) context.errexitLine = sign == '-' ? number : 0;
    noteZeroed(context, text);
    const Command command = shCommand(text);
    const Span word = firstWord(command.text);
    if (context.isCall(word))
        finding.call = {.program = word, .length = callLength(command.text, Shell::sh)};
    else
        noteBetween(context, text, number, Shell::sh, finding);
    return finding;
}

// SET ERRORLEVEL=, SET /A ERRORLEVEL=, SET "ERRORLEVEL=...".
bool setsErrorlevel(const char* text) {
    if (!startsKeyword(text, "SET")) return false;
    const char* name = skipBlanks(text + 3);
    if (startsKeyword(name, "/A")) name = skipBlanks(name + 2);
    if (*name == '"') ++name;
    return equalsAnyCase(name, "ERRORLEVEL", 10) && skipBlanks(name + 10)[0] == '=';
}

LineFinding readBatchLine(const char* line, int number, Shell shell, Context& context) {
    LineFinding finding;
    const char* text = batchCommand(line);
    const bool label = labelOf(text).length > 0;
    if (label) context.untestedCall = 0;  // reached from elsewhere too
    if (leavesLevel(text) || label) return finding;
    if (setsErrorlevel(text)) {
        finding.format = setErrorlevelFormat;
        finding.value = number;
    }
    const char* command = startsKeyword(text, "CALL") ? skipBlanks(text + 4) : text;
    const Span word = firstWord(command);
    if (context.isCall(word)) {
        finding.call = {.program = word, .length = callLength(command, shell)};
        return finding;
    }
    trackBlock(context, text, number);
    if (finding.format == nullptr) noteBetween(context, text, number, shell, finding);
    return finding;
}

}  // namespace

LineFinding readLine(const char* line, int number, Shell shell, Context& context) {
    return shell == Shell::sh ? readShLine(line, number, context)
                              : readBatchLine(line, number, shell, context);
}

void readTests(Tests& tests, const CallText& call, const char* line, Shell shell, Context& context,
               NextLine next, void* reader) {
    Reading r{.tests = tests,
              .shell = shell,
              .context = context,
              .next = next,
              .reader = reader,
              .lastLine = tests.call};
    const int number = tests.call;
    const char* rest = call.program.text + call.length;
    if (shell == Shell::sh) {
        const char* start = skipBlanks(line);
        const Command command = shCommand(start);
        readShTests(r, rest, number, command.condition, command.negated);
    } else {
        r.callInBlock = context.blockDepth > 0;
        r.blockLine = context.blockLine;
        readBatchTests(r, rest, number);
    }
    if (tests.after == 0) tests.after = r.lastLine + 1;  // the script's end
    context.untestedCall = tests.count == 0 && tests.unread == nullptr ? number : 0;
    context.between = 0;
}

}  // namespace sunweek::script
