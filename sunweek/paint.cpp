#include "paint.h"

#include <cstdarg>
#include <cstddef>
#include <cstring>

#include "format.h"
#include "range.h"

namespace sunweek {
namespace {

using DayMask = unsigned;  // bit d for day d, Sunday 0
constexpr int dayMaskCount = 1 << daysPerWeek;
constexpr int lastQuarter = quartersPerDay - 1;
constexpr int cellCount = daysPerWeek * quartersPerDay;
// How many ranges may hold over others, and how many of the widest
// candidates for one are tried at each step: enough for the weeks that
// people paint, few enough for a redraw as one paints.
constexpr int backgroundCapacity = 16;
constexpr int candidateLimit = 24;
constexpr int minutesPerHour = 60;

// A window of quarter hours, first and last both held, on a set of days.
struct Range {
    DayMask days = 0;
    std::uint8_t first = 0;
    std::uint8_t last = 0;
    std::uint8_t level = 0;
};

// The shortest text of each set of days: sundial's day keywords, joined
// by '#'.
struct DayTexts {
    std::uint16_t keywords[dayMaskCount] = {};  // bit k: keyword k
    std::uint8_t length[dayMaskCount] = {};
};

DayMask daysOfKeyword(int keyword) {
    const sundial::RangeReading reading = sundial::readRange(sundial::dayKeywordText(keyword), 1);
    DayMask days = 0;
    for (int day = 0; day < daysPerWeek; ++day)
        if (reading.days[day]) days |= 1U << unsigned(day);
    return days;
}

DayTexts shortestDayTexts() {
    DayTexts texts;
    DayMask days[sundial::dayKeywordCount] = {};
    int lengths[sundial::dayKeywordCount] = {};
    for (int keyword = 0; keyword < sundial::dayKeywordCount; ++keyword) {
        days[keyword] = daysOfKeyword(keyword);
        lengths[keyword] = int(std::strlen(sundial::dayKeywordText(keyword)));
    }
    for (unsigned set = 1; set < 1U << unsigned(sundial::dayKeywordCount); ++set) {
        DayMask union_ = 0;
        int length = -1;  // no '#' before the first
        for (int keyword = 0; keyword < sundial::dayKeywordCount; ++keyword)
            if ((set >> unsigned(keyword) & 1U) != 0) {
                union_ |= days[keyword];
                length += lengths[keyword] + 1;
            }
        if (texts.length[union_] == 0 || length < texts.length[union_]) {
            texts.length[union_] = std::uint8_t(length);
            texts.keywords[union_] = std::uint16_t(set);
        }
    }
    return texts;
}

// The set of days of the shortest text that holds all of needed and
// nothing outside allowed.
DayMask shortestDays(const DayTexts& texts, DayMask needed, DayMask allowed) {
    DayMask best = needed;
    for (DayMask days = 1; days < DayMask(dayMaskCount); ++days)
        if ((days & needed) == needed && (days & ~allowed) == 0 &&
            texts.length[days] < texts.length[best])
            best = days;
    return best;
}

int levelAt(const Painting& painting, int day, int quarter) {
    const int level = painting.levels[day][quarter];
    return level > highestPaintedLevel ? 0 : level;
}

// The quarter hours that ranges before the others must still decide.
struct Open {
    bool cells[daysPerWeek][quartersPerDay] = {};
};

// Each digit a character: the length of a level's text.
int digitsOf(int level) { return level >= 100 ? 3 : level >= 10 ? 2 : 1; }

// The length of the range's text and the blank before the next: its
// level left out where it is the ordinal (0: not known yet).
int costOf(const Range& range, const DayTexts& texts, int ordinal) {
    const bool wholeDay = range.first == 0 && range.last == lastQuarter;
    const int times = wholeDay ? 0 : range.last == lastQuarter ? 5 : 10;  // ":HHMM", ":HHMM-HHMM"
    const int level = range.level == ordinal ? 0 : 1 + digitsOf(range.level);
    return texts.length[range.days] + times + level + 1;
}

// Runs of one level, a range each set of times.
struct Runs {
    Range ranges[cellCount];
    int count = 0;
};

void addRun(Runs& runs, int day, int first, int last, int level) {
    for (int i = 0; i < runs.count; ++i) {
        Range& range = runs.ranges[i];
        if (range.first == first && range.last == last && range.level == level) {
            range.days |= 1U << unsigned(day);
            return;
        }
    }
    runs.ranges[runs.count++] = {.days = 1U << unsigned(day),
                                 .first = std::uint8_t(first),
                                 .last = std::uint8_t(last),
                                 .level = std::uint8_t(level)};
}

// The days on which every quarter hour of the window passes the test.
template <typename Test>
DayMask daysWhereAll(const Range& range, Test passes) {
    DayMask days = 0;
    for (int day = 0; day < daysPerWeek; ++day) {
        bool all = true;
        for (int quarter = range.first; all && quarter <= range.last; ++quarter)
            all = passes(day, quarter);
        if (all) days |= 1U << unsigned(day);
    }
    return days;
}

// The days on which every quarter hour of the window wants its level.
DayMask daysWanting(const Painting& painting, const Range& range) {
    return daysWhereAll(range, [&](int day, int quarter) {
        return levelAt(painting, day, quarter) == range.level;
    });
}

// The open quarter hours as runs of one level, each as long as its level
// goes on (over quarter hours that later ranges hold at that level too,
// so that days of the same times share a range), on the days of the
// shortest text that gives no other day a wrong answer.
void findRuns(const Painting& painting, const Open& open, const DayTexts& texts, Runs& runs) {
    runs.count = 0;
    for (int day = 0; day < daysPerWeek; ++day)
        for (int quarter = 0; quarter < quartersPerDay;) {
            const int level = levelAt(painting, day, quarter);
            if (level == 0 || !open.cells[day][quarter]) {
                ++quarter;
                continue;
            }
            int first = quarter;
            while (first > 0 && levelAt(painting, day, first - 1) == level) --first;
            int last = quarter;
            while (last < lastQuarter && levelAt(painting, day, last + 1) == level) ++last;
            addRun(runs, day, first, last, level);
            quarter = last + 1;
        }
    for (int i = 0; i < runs.count; ++i) {
        Range& range = runs.ranges[i];
        range.days = shortestDays(texts, range.days, daysWanting(painting, range));
    }
}

int costOfRuns(const Runs& runs, const DayTexts& texts) {
    int cost = 0;
    for (int i = 0; i < runs.count; ++i) cost += costOf(runs.ranges[i], texts, 0);
    return cost;
}

// Whether a range of the level put before those already chosen may hold
// the quarter hour: it wants an answer, and that level, or one that no
// range chosen gives it yet.
bool mayHold(const Painting& painting, const Open& open, int day, int quarter, int level) {
    const int wanted = levelAt(painting, day, quarter);
    return wanted != 0 && (wanted == level || open.cells[day][quarter]);
}

struct Candidate {
    Range range;
    int gain = 0;  // the open quarter hours of its level that it takes
};

struct Candidates {
    Candidate found[cellCount];
    int count = 0;
};

// Takes the quarter hours of the range's level that it decides from the
// open ones; the number taken.
int close(const Painting& painting, Open& open, const Range& range) {
    int taken = 0;
    for (int day = 0; day < daysPerWeek; ++day) {
        if ((range.days >> unsigned(day) & 1U) == 0) continue;
        for (int quarter = range.first; quarter <= range.last; ++quarter)
            if (open.cells[day][quarter] && levelAt(painting, day, quarter) == range.level) {
                open.cells[day][quarter] = false;
                ++taken;
            }
    }
    return taken;
}

bool isCandidate(const Candidates& candidates, const Range& range) {
    for (int i = 0; i < candidates.count; ++i) {
        const Range& seen = candidates.found[i].range;
        if (seen.first == range.first && seen.last == range.last && seen.level == range.level)
            return true;
    }
    return false;
}

// The days on which the range may hold every quarter hour of its window.
DayMask daysAllowing(const Painting& painting, const Open& open, const Range& range) {
    return daysWhereAll(range, [&](int day, int quarter) {
        return mayHold(painting, open, day, quarter, range.level);
    });
}

DayMask daysTaking(const Painting& painting, const Open& open, const Range& range) {
    DayMask days = 0;
    for (int day = 0; day < daysPerWeek; ++day)
        for (int quarter = range.first; quarter <= range.last; ++quarter)
            if (open.cells[day][quarter] && levelAt(painting, day, quarter) == range.level)
                days |= 1U << unsigned(day);
    return days;
}

// The range over the stretch of the day that the level may hold, from its
// first open quarter hour of the level to its last, on every day it may.
void addCandidate(const Painting& painting, const Open& open, const DayTexts& texts, Range range,
                  Candidates& candidates) {
    if (isCandidate(candidates, range)) return;
    const DayMask allowed = daysAllowing(painting, open, range);
    range.days = shortestDays(texts, daysTaking(painting, open, range) & allowed, allowed);
    Open trial = open;
    candidates.found[candidates.count++] = {.range = range, .gain = close(painting, trial, range)};
}

void findCandidates(const Painting& painting, const Open& open, const DayTexts& texts, int level,
                    Candidates& candidates) {
    for (int day = 0; day < daysPerWeek; ++day) {
        int first = -1;
        int last = -1;
        for (int quarter = 0; quarter <= quartersPerDay; ++quarter) {
            const bool holds =
                quarter < quartersPerDay && mayHold(painting, open, day, quarter, level);
            if (holds && open.cells[day][quarter] && levelAt(painting, day, quarter) == level) {
                if (first < 0) first = quarter;
                last = quarter;
            }
            if (holds || first < 0) continue;
            addCandidate(painting, open, texts,
                         {.first = std::uint8_t(first),
                          .last = std::uint8_t(last),
                          .level = std::uint8_t(level)},
                         candidates);
            first = last = -1;
        }
    }
}

// The widest candidates first, limit of them.
void keepWidest(Candidates& candidates, int limit) {
    for (int i = 0; i < candidates.count && i < limit; ++i) {
        int widest = i;
        for (int j = i + 1; j < candidates.count; ++j)
            if (candidates.found[j].gain > candidates.found[widest].gain) widest = j;
        const Candidate kept = candidates.found[widest];
        candidates.found[widest] = candidates.found[i];
        candidates.found[i] = kept;
    }
    if (candidates.count > limit) candidates.count = limit;
}

// The range to put after all those still to be found whose line is the
// shortest, when it is shorter than the runs alone (found is false else).
struct Choice {
    Range range;
    bool found = false;
};

Choice bestBackground(const Painting& painting, const Open& open, const DayTexts& texts, Runs& runs,
                      Candidates& candidates) {
    bool present[highestPaintedLevel + 1] = {};
    for (int day = 0; day < daysPerWeek; ++day)
        for (int quarter = 0; quarter < quartersPerDay; ++quarter)
            if (open.cells[day][quarter]) present[levelAt(painting, day, quarter)] = true;
    candidates.count = 0;
    for (int level = 1; level <= highestPaintedLevel; ++level)
        if (present[level]) findCandidates(painting, open, texts, level, candidates);
    keepWidest(candidates, candidateLimit);
    findRuns(painting, open, texts, runs);
    int bestCost = costOfRuns(runs, texts);
    Choice choice;
    for (int i = 0; i < candidates.count; ++i) {
        Open trial = open;
        close(painting, trial, candidates.found[i].range);
        findRuns(painting, trial, texts, runs);
        const int cost = costOfRuns(runs, texts) + costOf(candidates.found[i].range, texts, 0);
        if (cost < bestCost) {
            bestCost = cost;
            choice = {.range = candidates.found[i].range, .found = true};
        }
    }
    return choice;
}

// The line's ranges in their order: the runs, then the ranges that hold
// over others, the last found first.
struct Plan {
    Range ranges[cellCount + backgroundCapacity];
    int count = 0;
    int runCount = 0;
};

// The ranges whose every quarter hour an earlier one decides go.
void dropIdle(Plan& plan) {
    int decided[cellCount + backgroundCapacity] = {};
    for (int day = 0; day < daysPerWeek; ++day)
        for (int quarter = 0; quarter < quartersPerDay; ++quarter)
            for (int i = 0; i < plan.count; ++i) {
                const Range& range = plan.ranges[i];
                if ((range.days >> unsigned(day) & 1U) != 0 && range.first <= quarter &&
                    quarter <= range.last) {
                    ++decided[i];
                    break;
                }
            }
    int kept = 0;
    int runsKept = 0;
    for (int i = 0; i < plan.count; ++i) {
        if (decided[i] == 0) continue;
        if (i < plan.runCount) ++runsKept;
        plan.ranges[kept++] = plan.ranges[i];
    }
    plan.count = kept;
    plan.runCount = runsKept;
}

// The runs hold different quarter hours at different levels, so their
// order is free: a run of level n goes to place n where it can, and its
// level need not be written.
void placeByLevel(Plan& plan) {
    Range placed[cellCount] = {};
    bool filled[cellCount] = {};
    bool used[cellCount] = {};
    for (int place = 0; place < plan.runCount; ++place)
        for (int i = 0; i < plan.runCount; ++i)
            if (!used[i] && plan.ranges[i].level == place + 1) {
                placed[place] = plan.ranges[i];
                filled[place] = used[i] = true;
                break;
            }
    int next = 0;
    for (int place = 0; place < plan.runCount; ++place) {
        if (filled[place]) continue;
        while (used[next]) ++next;
        placed[place] = plan.ranges[next];
        used[next] = true;
    }
    for (int place = 0; place < plan.runCount; ++place) plan.ranges[place] = placed[place];
}

struct Written {
    char* text = nullptr;
    int capacity = 0;
    int length = 0;
    bool full = false;
};

void writePiece(void* context, const char* piece, std::size_t length) {
    Written& into = *static_cast<Written*>(context);
    if (into.full || std::size_t(into.capacity - into.length) <= length) {
        into.full = true;
        return;
    }
    std::memcpy(into.text + into.length, piece, length);
    into.length += int(length);
    into.text[into.length] = '\0';
}

void write(Written& into, const char* format, ...) {
    std::va_list given;
    va_start(given, format);
    toolkit::formatText({.write = writePiece, .context = &into}, format, given);
    va_end(given);
}

int clockOf(int minute) { return minute / minutesPerHour * 100 + minute % minutesPerHour; }

void writeRange(Written& into, const Range& range, const DayTexts& texts, int ordinal) {
    const char* separator = "";
    for (int keyword = 0; keyword < sundial::dayKeywordCount; ++keyword)
        if ((texts.keywords[range.days] >> unsigned(keyword) & 1U) != 0) {
            write(into, "%s%s", separator, sundial::dayKeywordText(keyword));
            separator = "#";
        }
    if (range.first != 0 || range.last != lastQuarter)
        write(into, ":%04d", clockOf(range.first * minutesPerQuarter));
    if (range.last != lastQuarter)
        write(into, "-%04d", clockOf(range.last * minutesPerQuarter + minutesPerQuarter - 1));
    if (range.level != ordinal) write(into, "/%d", int(range.level));
}

// Every painted quarter hour, none decided yet.
Open allOpen(const Painting& painting) {
    Open open;
    for (int day = 0; day < daysPerWeek; ++day)
        for (int quarter = 0; quarter < quartersPerDay; ++quarter)
            open.cells[day][quarter] = levelAt(painting, day, quarter) != 0;
    return open;
}

// The line with the first count of the ranges that hold over others.
Plan planWith(const Painting& painting, const DayTexts& texts, const Range* backgrounds, int count,
              Runs& runs) {
    Open open = allOpen(painting);
    for (int i = 0; i < count; ++i) close(painting, open, backgrounds[i]);
    findRuns(painting, open, texts, runs);
    Plan plan;
    for (int i = 0; i < runs.count; ++i) plan.ranges[plan.count++] = runs.ranges[i];
    plan.runCount = plan.count;
    while (count > 0) plan.ranges[plan.count++] = backgrounds[--count];
    dropIdle(plan);
    placeByLevel(plan);
    dropIdle(plan);
    return plan;
}

int lengthOf(const Plan& plan, const DayTexts& texts) {
    int length = 0;
    for (int i = 0; i < plan.count; ++i) length += costOf(plan.ranges[i], texts, i + 1);
    return length;
}

// The ranges that hold over others are found one at a time, each the
// best for the estimate of the runs' length with every level written;
// the levels that the order lets go may make fewer of them shorter.
Plan planOf(const Painting& painting, const DayTexts& texts) {
    Open open = allOpen(painting);
    Runs runs;
    Candidates candidates;
    Range backgrounds[backgroundCapacity] = {};
    int backgroundCount = 0;
    while (backgroundCount < backgroundCapacity) {
        const Choice choice = bestBackground(painting, open, texts, runs, candidates);
        if (!choice.found) break;
        close(painting, open, choice.range);
        backgrounds[backgroundCount++] = choice.range;
    }
    Plan best = planWith(painting, texts, backgrounds, backgroundCount, runs);
    for (int count = backgroundCount - 1; count >= 0; --count) {
        const Plan plan = planWith(painting, texts, backgrounds, count, runs);
        if (lengthOf(plan, texts) < lengthOf(best, texts)) best = plan;
    }
    return best;
}

}  // namespace

int writePainting(const Painting& painting, char* text, int capacity) {
    if (capacity <= 0) return -1;
    text[0] = '\0';
    const DayTexts texts = shortestDayTexts();
    const Plan plan = planOf(painting, texts);
    Written into{.text = text, .capacity = capacity};
    for (int i = 0; i < plan.count; ++i) {
        if (i > 0) write(into, " ");
        writeRange(into, plan.ranges[i], texts, i + 1);
    }
    return into.full ? -1 : into.length;
}

}  // namespace sunweek
