#include "week.h"

#include <cstring>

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

// Where readNumber stops: past white space, a sign and the digits.
const char* pastNumber(const char* text) {
    while (toolkit::isWhiteSpace(*text)) ++text;
    if (*text == '+' || *text == '-') ++text;
    while (toolkit::isDigit(*text)) ++text;
    return text;
}

struct Reporter {
    void (*report)(const Note&, void*) = nullptr;
    void* context = nullptr;
    void operator()(const Note& note) const { report(note, context); }
};

void inspectDays(const char* text, const Reporter& report) {
    while (!sundial::endsDays(*text)) {
        const int keyword = sundial::dayKeywordAt(text);
        const char* end = text;
        while (!sundial::endsDayWord(*end)) ++end;
        const int length = int(end - text);
        if (keyword == sundial::noKeyword) {
            report({.finding = Finding::unknownDay, .text = text, .length = length});
            return;
        }
        if (!looksLike(text, length, keyword))
            report({.finding = Finding::otherKeyword,
                    .text = text,
                    .length = length,
                    .keyword = keyword});
        text = *end == '#' ? end + 1 : end;
    }
}

// A time of day is hours × 100 + minutes, from 0000 to 2400.
void inspectTime(const char* text, bool isStart, const Reporter& report) {
    const int length = int(pastNumber(text) - text);
    const std::int16_t value = toolkit::readNumber(text);
    if (!toolkit::fitsSixteenBits(text))
        report({.finding = Finding::wraps, .text = text, .length = length, .value = value});
    else if (value < 0 || value > lastClockTime || value % 100 >= minutesPerHour)
        report({.finding = Finding::noClockTime,
                .text = text,
                .length = length,
                .value = value,
                .isStart = isStart});
}

void inspectLevel(const char* text, const Reporter& report) {
    const int length = int(pastNumber(text) - text);
    const std::int16_t value = toolkit::readNumber(text);
    if (!toolkit::fitsSixteenBits(text))
        report({.finding = Finding::wraps, .text = text, .length = length, .value = value});
    if (value < sundial::lowestLevel)
        report({.finding = Finding::levelRaised, .text = text, .length = length, .value = value});
    if (value > sundial::highestLevel)
        report({.finding = Finding::levelLowered, .text = text, .length = length, .value = value});
}

// The text from a number's end up to where the reading looks next.
void inspectIgnored(const char* from, const char* to, const Reporter& report) {
    if (to > from)
        report({.finding = Finding::ignoredText, .text = from, .length = int(to - from)});
}

}  // namespace

Answer answerAt(const Line& line, int minute) {
    if (line.answers != nullptr) return line.answers[minute];
    const int inDay = minute % minutesPerDay;
    const toolkit::TimeFields now{.minutes = std::int16_t(inDay % minutesPerHour),
                                  .hours = std::int16_t(inDay / minutesPerHour),
                                  .weekday = std::int16_t(minute / minutesPerDay)};
    const sundial::RangeOutcome outcome = sundial::evaluateRanges(line.argc, line.argv, now);
    if (outcome.illegalDay != nullptr)
        return {.errorlevel = std::uint8_t(toolkit::noAnswerExitCode),
                .range = outcome.ordinal,
                .illegal = true};
    return {.errorlevel = std::uint8_t(sundial::exitCodeFor(outcome.level)),
            .range = outcome.ordinal};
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

void inspectRange(const char* range, std::int16_t ordinal, void (*report)(const Note&, void*),
                  void* context) {
    const Reporter reporter{.report = report, .context = context};
    inspectDays(range, reporter);
    const sundial::RangeReading reading = sundial::readRange(range, ordinal);
    if (reading.daysEnd == nullptr) return;
    if (reading.startText != nullptr) {
        inspectTime(reading.startText, true, reporter);
        inspectIgnored(pastNumber(reading.startText), sundial::advanceTo(reading.startText, "-/"),
                       reporter);
    }
    if (reading.endText != nullptr) {
        inspectTime(reading.endText, false, reporter);
        inspectIgnored(pastNumber(reading.endText), sundial::advanceTo(reading.endText, "/"),
                       reporter);
    }
    if (reading.levelText != nullptr) {
        inspectLevel(reading.levelText, reporter);
        const char* end = pastNumber(reading.levelText);
        inspectIgnored(end, end + std::strlen(end), reporter);
    }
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

Idle whyIdle(const char* range, std::int16_t ordinal, long minutesDecided) {
    if (minutesDecided > 0) return Idle::decides;
    const sundial::RangeReading reading = sundial::readRange(range, ordinal);
    if (reading.illegalDay != nullptr) return Idle::neverReached;
    bool anyDay = false;
    for (const bool day : reading.days) anyDay = anyDay || day;
    if (!anyDay) return Idle::noDay;
    if (!holdsAtSomeTime(reading.start, reading.end)) return Idle::noTime;
    return Idle::shadowed;
}

}  // namespace sunweek
