#include "range.h"

#include <cstring>

#include "check.h"
#include "number.h"

namespace sundial {
namespace {

constexpr int daysPerWeek = 7;

constexpr std::int16_t defaultEnd = 2400;
constexpr std::int16_t lowestLevel = 1;
constexpr std::int16_t highestLevel = 255;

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
constexpr int keywordCount = sizeof dayKeywords / sizeof dayKeywords[0];
constexpr int noKeyword = -1;

struct RangeSpec {
    bool days[daysPerWeek] = {};
    std::int16_t start = 0;
    std::int16_t end = 0;
    std::int16_t level = 0;
};

bool endsDays(char c) { return c == '\0' || c == ':' || c == '/' || c == '-'; }
bool endsKeyword(char c) { return endsDays(c) || c == '#'; }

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

int keywordAt(const char* text) {
    for (int index = 0; index < keywordCount; ++index)
        if (startsWith(text, dayKeywords[index].text))
            return index == keywordW ? refinedW(text) : index;
    return noKeyword;
}

// Moves on to the first of the given stop characters or the end.
const char* advanceTo(const char* text, const char* stops) {
    while (*text != '\0' && std::strchr(stops, *text) == nullptr) ++text;
    return text;
}

std::int16_t limitedLevel(std::int16_t level) {
    if (level < lowestLevel) return lowestLevel;
    if (level > highestLevel) return highestLevel;
    return level;
}

// Reads the days into the window; returns where the days end, or nullptr
// with illegalDay set at an unknown keyword.
const char* readDays(const char* text, RangeSpec& window, const char*& illegalDay) {
    while (!endsDays(*text)) {
        const int index = keywordAt(text);
        if (index == noKeyword) {
            illegalDay = text;
            return nullptr;
        }
        for (int day = 0; day < daysPerWeek; ++day)
            window.days[day] = window.days[day] || dayKeywords[index].days[day];
        while (!endsKeyword(*text)) ++text;
        if (*text == '#') ++text;
    }
    return text;
}

// The times and the level after the days, each found by scanning forward.
void readTimesAndLevel(const char* text, RangeSpec& window) {
    window.start = 0;
    if (*text == ':') window.start = toolkit::readNumber(text + 1);
    text = advanceTo(text, "-/");
    window.end = defaultEnd;
    if (*text == '-') window.end = toolkit::readNumber(text + 1);
    text = advanceTo(text, "/");
    if (*text == '/') window.level = limitedLevel(toolkit::readNumber(text + 1));
}

bool holds(const RangeSpec& window, const toolkit::TimeFields& now) {
    if (now.weekday < 0 || now.weekday >= daysPerWeek || !window.days[now.weekday]) return false;
    const int clock = now.hours * 100 + now.minutes;
    return window.start <= clock && clock <= window.end;
}

}  // namespace

RangeOutcome evaluateRanges(int argc, char* const* argv, const toolkit::TimeFields& now) {
    RangeOutcome outcome{};
    std::int16_t ordinal = 0;
    for (int i = 1; i < argc && outcome.level == 0; ++i) {
        const char* argument = argv[i];
        if (isSwitch(argument)) continue;
        ++ordinal;
        RangeSpec window{.start = 0, .end = defaultEnd, .level = ordinal};
        const char* rest = readDays(argument, window, outcome.illegalDay);
        if (rest == nullptr) return outcome;
        readTimesAndLevel(rest, window);
        if (holds(window, now)) outcome.level = window.level;
    }
    return outcome;
}

}  // namespace sundial
