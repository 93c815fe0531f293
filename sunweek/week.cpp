#include "week.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "calendar.h"
#include "characters.h"
#include "check.h"
#include "console.h"
#include "number.h"
#include "range.h"

namespace sunweek {
namespace {

constexpr int minutesPerHour = 60;
constexpr int lastClockTime = 2400;

// The words that mean what they look like, by keyword: the keyword
// itself and the two-letter forms alone, as written; and any word that
// begins with the usual short or full name of the keyword's day
// (MONDAYS, TUES, WEDS, THURS). WE stays a warning: it reads as
// Wednesday, though it often means the weekend.
constexpr const char* exactSpellings[sundial::dayKeywordCount] = {
    nullptr, "MO", nullptr, nullptr, nullptr, "FR", nullptr, nullptr, nullptr, "ALL"};
constexpr int dayNameCount = 2;
constexpr const char* dayNames[sundial::dayKeywordCount][dayNameCount] = {
    {"SUN", "SUNDAY"},
    {"MON", "MONDAY"},
    {"TUE", "TUESDAY"},
    {"WED", "WEDNESDAY"},
    {"THU", "THURSDAY"},
    {"FRI", "FRIDAY"},
    {"SAT", "SATURDAY"},
    {},
    {},
    {},
};

bool equalsWord(const char* word, int length, const char* spelling) {
    return spelling != nullptr && int(std::strlen(spelling)) == length &&
           std::strncmp(word, spelling, std::size_t(length)) == 0;
}

bool beginsWith(const char* word, int length, const char* name) {
    return name != nullptr && int(std::strlen(name)) <= length &&
           std::strncmp(word, name, std::strlen(name)) == 0;
}

bool looksLike(const char* word, int length, int keyword) {
    bool looks = equalsWord(word, length, sundial::dayKeywordText(keyword)) ||
                 equalsWord(word, length, exactSpellings[keyword]);
    for (int i = 0; i < dayNameCount; ++i)
        looks = looks || beginsWith(word, length, dayNames[keyword][i]);
    return looks;
}

struct Reporter {
    void (*report)(const Note&, void*) = nullptr;
    void* context = nullptr;
    void operator()(const Note& note) const { report(note, context); }
};

int lengthOf(const char* from, const char* to) { return int(to - from); }

void inspectDays(const char* text, const Reporter& report) {
    while (!sundial::endsDays(*text)) {
        const sundial::DayWord word = sundial::dayWordAt(text);
        const int length = lengthOf(text, word.end);
        if (word.keyword == sundial::noKeyword) {
            report({.finding = Finding::unknownDay, .text = text, .length = length});
            return;
        }
        if (!looksLike(text, length, word.keyword))
            report({.finding = Finding::otherKeyword,
                    .text = text,
                    .length = length,
                    .keyword = word.keyword});
        text = word.next;
    }
}

bool isClockTime(std::int16_t value) {
    return value >= 0 && value <= lastClockTime && value % 100 < minutesPerHour;
}

// A time written as one or two digits from 1 to 24 looks like hours (08,
// 17) but reads as minutes after midnight; 0 is midnight either way, and
// more than 24 can only be minutes.
bool readsAsHoursAlone(const char* text, const char* end, std::int16_t value) {
    constexpr std::int16_t lastHour = 24;
    int digits = 0;
    for (const char* c = text; c != end; ++c) digits += *c >= '0' && *c <= '9' ? 1 : 0;
    return digits >= 1 && digits <= 2 && digits == lengthOf(text, end) && value >= 1 &&
           value <= lastHour;
}

// A time of day is hours × 100 + minutes, from 0000 to 2400; a colon
// right after the number ends it. written: the time stands as the writer
// typed it, not as the end that a start's minus began.
void inspectTime(const char* text, const char* end, const char* next, bool isStart, bool written,
                 const Reporter& report) {
    const int length = lengthOf(text, end);
    const std::int16_t value = toolkit::readNumber(text);
    if (*end == ':' && end != text) {
        report({.finding = Finding::colonTime,
                .text = text,
                .length = lengthOf(text, next),
                .value = value,
                .isStart = isStart});
        return;
    }
    if (!toolkit::fitsSixteenBits(text))
        report({.finding = Finding::wraps, .text = text, .length = length, .value = value});
    else if (written && readsAsHoursAlone(text, end, value))
        report({.finding = Finding::hoursAlone,
                .text = text,
                .length = length,
                .value = value,
                .isStart = isStart});
    else if (!isClockTime(value))
        report({.finding = Finding::noClockTime,
                .text = text,
                .length = length,
                .value = value,
                .isStart = isStart});
    if (next > end)
        report({.finding = Finding::ignoredText, .text = end, .length = lengthOf(end, next)});
}

void inspectLevel(const char* text, const char* end, const Reporter& report) {
    const int length = lengthOf(text, end);
    const std::int16_t value = toolkit::readNumber(text);
    if (!toolkit::fitsSixteenBits(text))
        report({.finding = Finding::wraps, .text = text, .length = length, .value = value});
    if (value < sundial::lowestLevel)
        report({.finding = Finding::levelRaised, .text = text, .length = length, .value = value});
    if (value > sundial::highestLevel)
        report({.finding = Finding::levelLowered, .text = text, .length = length, .value = value});
    if (value == sundial::highestLevel)
        report({.finding = Finding::levelIsError, .text = text, .length = length, .value = value});
    const char* rest = end + std::strlen(end);
    if (rest > end)
        report({.finding = Finding::ignoredText, .text = end, .length = lengthOf(end, rest)});
}

bool hasDigit(const char* from, const char* to) {
    for (; from < to; ++from)
        if (toolkit::isDigit(*from)) return true;
    return false;
}

// The end as sundial finds it: the first - after the days, which may be a
// start's sign or the days' own end (M-F), and which may have no digit.
void inspectEnd(const sundial::RangeReading& reading, const Reporter& report) {
    const char* text = reading.endText;
    const char* next = sundial::advanceTo(text, "/");
    const bool startsMinus = reading.startText != nullptr && text - 1 < reading.startEnd;
    if (startsMinus) {
        report({.finding = Finding::minusAsEnd,
                .text = reading.startText,
                .length = lengthOf(reading.startText, reading.startEnd),
                .value = reading.end});
    } else if (reading.startText == nullptr && sundial::dayKeywordAt(text) != sundial::noKeyword) {
        report({.finding = Finding::dayAsEnd,
                .text = text,
                .length = lengthOf(text, sundial::advanceTo(text, ":/"))});
        return;
    } else if (!hasDigit(text, reading.endEnd)) {
        report({.finding = Finding::emptyEnd, .text = text, .length = lengthOf(text, next)});
    }
    inspectTime(text, reading.endEnd, next, false, !startsMinus, report);
}

void inspectWindow(const char* range, const sundial::RangeReading& reading,
                   const Reporter& report) {
    if (reading.startText != nullptr)
        inspectTime(reading.startText, reading.startEnd,
                    sundial::advanceTo(reading.startText, "-/"), true, true, report);
    if (reading.endText != nullptr) inspectEnd(reading, report);
    const bool endWritten =
        reading.endText != nullptr && hasDigit(reading.endText, reading.endEnd) &&
        !(reading.startText != nullptr && reading.endText - 1 < reading.startEnd);
    if (endWritten && crossesMidnight(reading))
        report({.finding = Finding::acrossMidnight,
                .text = range,
                .length = int(std::strlen(range)),
                .value = reading.start});
    if (reading.levelText != nullptr) inspectLevel(reading.levelText, reading.levelEnd, report);
}

toolkit::TimeFields timeOf(int minute) {
    const int inDay = minute % minutesPerDay;
    return {.minutes = std::int16_t(inDay % minutesPerHour),
            .hours = std::int16_t(inDay / minutesPerHour),
            .weekday = std::int16_t(minute / minutesPerDay)};
}

Answer illegalAnswer(int range) {
    return {.errorlevel = std::uint8_t(toolkit::noAnswerExitCode),
            .range = std::int16_t(range),
            .illegal = true};
}

// sundial's answer of another kind; with none it shows its help screen.
Answer fieldAnswer(int kind, int minute) {
    if (kind == sundial::noKind) return {.errorlevel = std::uint8_t(toolkit::noAnswerExitCode)};
    return {.errorlevel =
                std::uint8_t(sundial::exitCodeFor(sundial::fieldResult(kind, timeOf(minute))))};
}

}  // namespace

Answer answerAt(const Line& line, int minute) {
    if (line.kind != sundial::range) return fieldAnswer(line.kind, minute);
    const sundial::RangeOutcome outcome =
        sundial::evaluateRanges(line.argc, line.argv, timeOf(minute));
    if (outcome.illegalDay != nullptr) return illegalAnswer(outcome.ordinal);
    return {.errorlevel = std::uint8_t(sundial::exitCodeFor(outcome.level)),
            .range = outcome.ordinal};
}

namespace {

constexpr int edgeWordBits = 32;

// The stretches whose answers are kept: every one of a week but on DOS,
// where memory is short and the answers are worked out each time
// (sunweek/CMakeLists.txt).
#ifndef SUNWEEK_KEPT_STRETCHES
#define SUNWEEK_KEPT_STRETCHES minutesPerWeek
#endif
constexpr int keptStretches = SUNWEEK_KEPT_STRETCHES;

// Apart from the rest, whose zeros need no room in a DOS program's image.
Line edgesLine;

struct Edges {
    int kept = 0;
    sundial::RangeReading readings[keptReadings];
    int texts = 0;
    const char* text[keptReadings] = {};
    // Bit m: the answer can change at minute m of the week.
    std::uint32_t at[minutesPerWeek / edgeWordBits + 1] = {};
    int answered = 0;
    Answer answers[keptStretches > 0 ? keptStretches : 1];
    std::int16_t ends[keptStretches > 0 ? keptStretches : 1] = {};  // last minutes
    bool wholeWeek = false;  // the stretches kept reach the week's end
};
Edges edges;

void markEdge(int minute) {
    if (minute < minutesPerWeek)
        edges.at[minute / edgeWordBits] |= std::uint32_t(1) << unsigned(minute % edgeWordBits);
}

// A window holds from its first to its last minute of each of its days.
void markWindowEdges(const sundial::RangeReading& reading) {
    const DayWindow window = dayWindowOf(reading);
    if (window.first == noMinute) return;
    for (int day = 0; day < daysPerWeek; ++day) {
        if (!reading.days[day]) continue;
        markEdge(day * minutesPerDay + window.first);
        markEdge(day * minutesPerDay + window.last + 1);
    }
}

// The answers of the other kinds change at each of their units.
int unitOf(int kind) {
    switch (kind) {
    case sundial::quarterHour: return 15;
    case sundial::hourOfDay: return minutesPerHour;
    case sundial::minuteOfHour: return 1;
    default: return minutesPerDay;
    }
}

// Nothing after an unknown day is ever read; the texts are kept all the
// same, for the report.
void readWindows(const Line& line) {
    std::int16_t ordinal = 0;
    bool reading = true;
    for (int i = 1; i < line.argc; ++i) {
        if (sundial::isSwitch(line.argv[i])) continue;
        ++ordinal;
        if (edges.texts < keptReadings) edges.text[edges.texts++] = line.argv[i];
        if (!reading) continue;
        const sundial::RangeReading read = sundial::readRange(line.argv[i], ordinal);
        if (edges.kept < keptReadings) edges.readings[edges.kept++] = read;
        reading = read.illegalDay == nullptr;
        if (reading) markWindowEdges(read);
    }
}

}  // namespace

void readEdges(const Line& line) {
    edgesLine = line;
    edges.kept = 0;
    edges.texts = 0;
    std::fill(std::begin(edges.at), std::end(edges.at), 0U);
    const int unit = line.kind == sundial::range ? minutesPerDay : unitOf(line.kind);
    for (int minute = 0; minute < minutesPerWeek; minute += unit) markEdge(minute);
    edges.answered = 0;
    edges.wholeWeek = false;
    if (line.kind == sundial::range) readWindows(line);
    Stretch stretch;
    while (edges.answered < keptStretches && nextStretch(stretch)) {
        edges.answers[edges.answered] = stretch.answer;
        edges.ends[edges.answered++] = std::int16_t(stretch.last);
    }
    edges.wholeWeek = edges.answered > 0 && edges.ends[edges.answered - 1] == minutesPerWeek - 1;
}

// What sundial's evaluateRanges answers for one range at now, or no range
// when it does not hold there and the reading goes on.
Answer rangeAnswer(const sundial::RangeReading& reading, int ordinal,
                   const toolkit::TimeFields& now) {
    if (reading.illegalDay != nullptr) return illegalAnswer(ordinal);
    // holds() asks the day first too; most ranges end here, without a call.
    if (!reading.days[now.weekday] || !sundial::holds(reading, now)) return {};
    return {.errorlevel = std::uint8_t(sundial::exitCodeFor(reading.level)),
            .range = std::int16_t(ordinal)};
}

// As sundial's evaluateRanges: the kept readings first, then those of the
// ranges after them, read from their text.
Answer answerFromEdges(int minute) {
    // Once the week's stretches are kept, an answer is looked up in them.
    if (edges.wholeWeek && minute >= 0 && minute < minutesPerWeek)
        return edges.answers[std::lower_bound(edges.ends, edges.ends + edges.answered, minute) -
                             edges.ends];
    const Line& line = edgesLine;
    if (line.kind != sundial::range) return fieldAnswer(line.kind, minute);
    const toolkit::TimeFields now = timeOf(minute);
    for (int k = 0; k < edges.kept; ++k) {
        const Answer answer = rangeAnswer(edges.readings[k], k + 1, now);
        if (answer.range != 0) return answer;
    }
    if (edges.kept < keptReadings) return {};  // the line read to its end
    int ordinal = 0;
    for (int i = 1; i < line.argc; ++i) {
        if (sundial::isSwitch(line.argv[i]) || ++ordinal <= edges.kept) continue;
        const Answer answer =
            rangeAnswer(sundial::readRange(line.argv[i], std::int16_t(ordinal)), ordinal, now);
        if (answer.range != 0) return answer;
    }
    return {};
}

bool nextStretch(Stretch& stretch) {
    const int first = stretch.last + 1;
    if (first >= minutesPerWeek) return false;
    ++stretch.index;
    stretch.first = first;
    if (stretch.index < edges.answered) {
        stretch.last = edges.ends[stretch.index];
        stretch.answer = edges.answers[stretch.index];
        return true;
    }
    stretch.last = nextEdge(first) - 1;
    stretch.answer = answerFromEdges(first);
    return true;
}

int nextEdge(int minute) {
    for (int next = minute + 1; next < minutesPerWeek;) {
        const std::uint32_t word = edges.at[next / edgeWordBits] >> unsigned(next % edgeWordBits);
        if (word != 0) return next + __builtin_ctz(word);
        next = (next / edgeWordBits + 1) * edgeWordBits;
    }
    return minutesPerWeek;
}

int rangeCount(const Line& line) {
    int count = 0;
    for (int i = 1; i < line.argc; ++i)
        if (!sundial::isSwitch(line.argv[i])) ++count;
    return count;
}

const char* rangeText(const Line& line, int ordinal) {
    for (int i = 1; i < line.argc; ++i)
        if (!sundial::isSwitch(line.argv[i]) && --ordinal == 0) return line.argv[i];
    return "";
}

const char* keptText(int ordinal) {
    if (ordinal >= 1 && ordinal <= edges.texts) return edges.text[ordinal - 1];
    return rangeText(edgesLine, ordinal);
}

sundial::RangeReading readingOf(int ordinal) {
    if (ordinal >= 1 && ordinal <= edges.kept) return edges.readings[ordinal - 1];
    return sundial::readRange(keptText(ordinal), std::int16_t(ordinal));
}

void inspectReading(const char* range, const sundial::RangeReading& reading,
                    void (*report)(const Note&, void*), void* context) {
    const Reporter reporter{.report = report, .context = context};
    inspectDays(range, reporter);
    if (reading.daysEnd != nullptr) inspectWindow(range, reading, reporter);
}

// Whether some clock time lies from start to end, both included.
bool holdsAtSomeTime(std::int16_t start, std::int16_t end) {
    const int first = effectiveTime(start, true);
    return first >= 0 && first <= end;
}

// The comparison is of numbers: a start of 0875 lets 0900 be the first
// minute in, an end of 0875 lets 0859 be the last.
int effectiveTime(std::int16_t value, bool isStart) {
    constexpr int lastMinute = 2359;
    if (isStart) {
        if (value < 0) return 0;
        const int next = value % 100 >= minutesPerHour ? (value / 100 + 1) * 100 : value;
        return next > lastMinute ? -1 : next;
    }
    if (value < 0) return -1;
    if (value > lastMinute) return lastMinute;
    return value % 100 >= minutesPerHour ? value / 100 * 100 + minutesPerHour - 1 : value;
}

DayWindow dayWindowOf(const sundial::RangeReading& reading) {
    const int first = effectiveTime(reading.start, true);
    const int last = effectiveTime(reading.end, false);
    if (first < 0 || last < first) return {};
    return {.first = first / 100 * minutesPerHour + first % 100,
            .last = last / 100 * minutesPerHour + last % 100};
}

bool crossesMidnight(const sundial::RangeReading& reading) {
    const int first = effectiveTime(reading.start, true);
    const int last = effectiveTime(reading.end, false);
    return first >= 0 && last >= 0 && first > last;
}

Idle whyIdle(const sundial::RangeReading& reading, long minutesDecided) {
    if (minutesDecided > 0) return Idle::decides;
    if (reading.illegalDay != nullptr) return Idle::neverReached;
    bool anyDay = false;
    for (const bool day : reading.days) anyDay = anyDay || day;
    if (!anyDay) return Idle::noDay;
    if (!holdsAtSomeTime(reading.start, reading.end)) return Idle::noTime;
    return Idle::shadowed;
}

}  // namespace sunweek
