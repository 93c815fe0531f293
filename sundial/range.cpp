#include "range.h"

#include <cstring>

#include "check.h"
#include "number.h"

namespace sundial {
namespace {

constexpr std::int16_t defaultEnd = 2400;

struct DayKeyword {
    const char* text = nullptr;
    bool days[daysPerWeek] = {};  // Sunday to Saturday
};

// Searched in this order, each compared over its own length, so that a
// longer word beginning with a keyword matches it too.
enum KeywordIndex : int { keywordW = 3, keywordWN = 7, keywordWK = 8 };
constexpr DayKeyword dayKeywords[] = {
    {.text = "SU", .days = {true, false, false, false, false, false, false}},
    {.text = "M", .days = {false, true, false, false, false, false, false}},
    {.text = "TU", .days = {false, false, true, false, false, false, false}},
    {.text = "W", .days = {false, false, false, true, false, false, false}},
    {.text = "TH", .days = {false, false, false, false, true, false, false}},
    {.text = "F", .days = {false, false, false, false, false, true, false}},
    {.text = "SA", .days = {false, false, false, false, false, false, true}},
    {.text = "WN", .days = {true, false, false, false, false, false, true}},
    {.text = "WK", .days = {false, true, true, true, true, true, false}},
    {.text = "A", .days = {true, true, true, true, true, true, true}},
};
static_assert(sizeof dayKeywords / sizeof dayKeywords[0] == dayKeywordCount);

// strncmp stops at the end of the text, so a short text is never read past.
bool startsWith(const char* text, const char* keyword) {
    return std::strncmp(text, keyword, std::strlen(keyword)) == 0;
}

// "W" comes before "WN" and "WK" in the table, so its second letter
// decides between Wednesday, the weekend and the working week.
int refinedW(const char* text) {
    if (text[1] == 'K') return keywordWK;
    if (text[1] == 'N') return keywordWN;
    return keywordW;
}

std::int16_t limitedLevel(std::int16_t level) {
    if (level < lowestLevel) return lowestLevel;
    if (level > highestLevel) return highestLevel;
    return level;
}

// Reads the days into the window; returns where the days end, or nullptr
// with illegalDay set at an unknown keyword.
const char* readDays(const char* text, RangeReading& window) {
    while (!endsDays(*text)) {
        const DayWord word = dayWordAt(text);
        if (word.keyword == noKeyword) {
            window.illegalDay = text;
            return nullptr;
        }
        for (int day = 0; day < daysPerWeek; ++day)
            window.days[day] = window.days[day] || dayKeywords[word.keyword].days[day];
        text = word.next;
    }
    return text;
}

// The times and the level after the days, each found by scanning forward.
void readTimesAndLevel(const char* text, RangeReading& window) {
    if (*text == ':') {
        window.startText = text + 1;
        window.start = toolkit::readNumber(window.startText);
        window.startEnd = toolkit::numberEnd(window.startText);
    }
    text = advanceTo(text, "-/");
    if (*text == '-') {
        window.endText = text + 1;
        window.end = toolkit::readNumber(window.endText);
        window.endEnd = toolkit::numberEnd(window.endText);
    }
    text = advanceTo(text, "/");
    if (*text == '/') {
        window.levelText = text + 1;
        window.level = limitedLevel(toolkit::readNumber(window.levelText));
        window.levelEnd = toolkit::numberEnd(window.levelText);
    }
}

bool isStop(char c, const char* stops) {
    for (; *stops != '\0'; ++stops)
        if (c == *stops) return true;
    return false;
}

bool endsDayWord(char c) { return endsDays(c) || c == '#'; }

}  // namespace

bool holds(const RangeReading& window, const toolkit::TimeFields& now) {
    if (now.weekday < 0 || now.weekday >= daysPerWeek || !window.days[now.weekday]) return false;
    const int clock = now.hours * 100 + now.minutes;
    return window.start <= clock && clock <= window.end;
}

bool endsDays(char c) { return c == '\0' || c == ':' || c == '/' || c == '-'; }

int dayKeywordAt(const char* text) {
    for (int index = 0; index < dayKeywordCount; ++index)
        if (startsWith(text, dayKeywords[index].text))
            return index == keywordW ? refinedW(text) : index;
    return noKeyword;
}

const char* advanceTo(const char* text, const char* stops) {
    while (*text != '\0' && !isStop(*text, stops)) ++text;
    return text;
}

const char* dayKeywordText(int index) { return dayKeywords[index].text; }

DayWord dayWordAt(const char* text) {
    DayWord word{.keyword = dayKeywordAt(text), .end = text};
    while (!endsDayWord(*word.end)) ++word.end;
    word.next = *word.end == '#' ? word.end + 1 : word.end;
    return word;
}

RangeReading readRange(const char* argument, std::int16_t ordinal) {
    RangeReading window{.start = 0, .end = defaultEnd, .level = ordinal};
    window.daysEnd = readDays(argument, window);
    if (window.daysEnd != nullptr) readTimesAndLevel(window.daysEnd, window);
    return window;
}

RangeOutcome evaluateRanges(int argc, char* const* argv, const toolkit::TimeFields& now) {
    std::int16_t ordinal = 0;
    for (int i = 1; i < argc; ++i) {
        if (isSwitch(argv[i])) continue;
        ++ordinal;
        const RangeReading window = readRange(argv[i], ordinal);
        if (window.illegalDay != nullptr)
            return {.ordinal = ordinal, .illegalDay = window.illegalDay};
        if (holds(window, now)) return {.level = window.level, .ordinal = ordinal};
    }
    return {};
}

}  // namespace sundial
