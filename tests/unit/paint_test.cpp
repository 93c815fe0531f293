#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "calendar.h"
#include "paint.h"
#include "report.h"
#include "week.h"

namespace {

using sunweek::daysPerWeek;
using sunweek::Painting;
using sunweek::quartersPerDay;

constexpr int sunday = 0;
constexpr int monday = 1;
constexpr int friday = 5;
constexpr int saturday = 6;

int quarterOf(int hours, int minutes) { return hours * 4 + minutes / 15; }

// Paints the quarter hours from first up to before end on the days.
void paint(Painting& painting, int firstDay, int lastDay, int first, int end, int level) {
    for (int day = firstDay; day <= lastDay; ++day)
        for (int quarter = first; quarter < end; ++quarter)
            painting.levels[day][quarter] = std::uint8_t(level);
}

std::string lineOf(const Painting& painting) {
    char text[8192];
    const int length = sunweek::writePainting(painting, text, int(sizeof text));
    EXPECT_GE(length, 0);
    return length < 0 ? std::string() : std::string(text, std::size_t(length));
}

// The line as sundial's arguments, after /Q /R.
struct Arguments {
    std::vector<std::string> words;
    std::vector<char*> pointers;
};

Arguments argumentsOf(const std::string& line) {
    Arguments arguments{.words = {"sunweek", "/Q", "/R"}, .pointers = {}};
    std::size_t from = 0;
    while (from < line.size()) {
        const std::size_t blank = std::min(line.find(' ', from), line.size());
        arguments.words.push_back(line.substr(from, blank - from));
        from = blank + 1;
    }
    for (std::string& word : arguments.words) arguments.pointers.push_back(word.data());
    arguments.pointers.push_back(nullptr);
    return arguments;
}

// sunweek's reading of the line: the warnings it gives, and whether each
// minute answers the painting's level of its quarter hour (the first
// minute that does not, else -1).
struct ReadBack {
    int warnings = 0;
    int firstWrongMinute = -1;
};

ReadBack readBack(const Painting& painting, const std::string& line) {
    Arguments arguments = argumentsOf(line);
    const sunweek::Line read{.argc = int(arguments.pointers.size()) - 1,
                             .argv = arguments.pointers.data()};
    const toolkit::CalendarSeconds tuesday = toolkit::clockToCalendarSeconds(
        {.year = 2027, .day = 5, .month = 1}, {.minutes = 15, .hours = 10}, {});
    sunweek::readWeekAt(read, tuesday);
    ReadBack back{.warnings = sunweek::reviewLine(false, {})};
    for (int minute = 0; minute < sunweek::minutesPerWeek; ++minute) {
        const int quarter = minute % sunweek::minutesPerDay / sunweek::minutesPerQuarter;
        const int wanted = painting.levels[minute / sunweek::minutesPerDay][quarter];
        if (sunweek::answerFromEdges(minute).errorlevel != wanted) {
            back.firstWrongMinute = minute;
            break;
        }
    }
    return back;
}

void expectReadsBack(const Painting& painting, const std::string& line) {
    const ReadBack back = readBack(painting, line);
    EXPECT_EQ(back.warnings, 0) << line;
    EXPECT_EQ(back.firstWrongMinute, -1)
        << line << "\nfirst wrong at minute " << back.firstWrongMinute << " of the week";
}

struct PaintingCase {
    const char* name;
    void (*paint)(Painting&);
    const char* line;
};

const PaintingCase paintingCases[] = {
    {"nothing painted", [](Painting&) {}, ""},
    {"office hours",
     [](Painting& p) { paint(p, monday, friday, quarterOf(8, 0), quarterOf(17, 0), 1); },
     "WK:0800-1659"},
    {"working hours, weekends and nights",
     [](Painting& p) {
         paint(p, sunday, saturday, 0, quartersPerDay, 3);
         paint(p, sunday, sunday, 0, quartersPerDay, 2);
         paint(p, saturday, saturday, 0, quartersPerDay, 2);
         paint(p, monday, friday, quarterOf(8, 0), quarterOf(18, 0), 1);
     },
     "WK:0800-1759 WN A"},
    {"a lunch inside the working day",
     [](Painting& p) {
         paint(p, monday, friday, quarterOf(8, 0), quarterOf(17, 0), 1);
         paint(p, monday, friday, quarterOf(12, 0), quarterOf(13, 0), 2);
     },
     "WK:1200-1259/2 WK:0800-1659/1"},
    {"mornings on three days, to the day's end on Saturday",
     [](Painting& p) {
         for (const int day : {1, 3, 5}) paint(p, day, day, quarterOf(9, 0), quarterOf(12, 0), 7);
         paint(p, saturday, saturday, quarterOf(22, 0), quartersPerDay, 4);
     },
     "M#W#F:0900-1159/7 SA:2200/4"},
};

TEST(WritePainting, WritesShortLinesThatReadBack) {
    for (const PaintingCase& c : paintingCases) {
        Painting painting;
        c.paint(painting);
        const std::string line = lineOf(painting);
        EXPECT_EQ(line, c.line) << c.name;
        expectReadsBack(painting, line);
    }
}

TEST(WritePainting, SaysWhenTheTextHasNoRoom) {
    Painting painting;
    paint(painting, monday, friday, quarterOf(8, 0), quarterOf(17, 0), 1);
    // Twelve characters and the NUL.
    char text[13];
    EXPECT_EQ(sunweek::writePainting(painting, text, int(sizeof text) - 1), -1);
    EXPECT_EQ(sunweek::writePainting(painting, text, int(sizeof text)), 12);
    EXPECT_STREQ(text, "WK:0800-1659");
}

// As a painter paints: strokes over a few days and hours at a few levels,
// some of them rubbing out.
Painting strokes(std::mt19937& random) {
    Painting painting;
    const int levels[] = {0, 1, 2, 3, 5, 9, 17, 254};
    const int count = std::uniform_int_distribution<int>(1, 12)(random);
    for (int i = 0; i < count; ++i) {
        std::uniform_int_distribution<int> day(0, daysPerWeek - 1);
        std::uniform_int_distribution<int> quarter(0, quartersPerDay);
        int firstDay = day(random), lastDay = day(random);
        int first = quarter(random), end = quarter(random);
        if (firstDay > lastDay) std::swap(firstDay, lastDay);
        if (first > end) std::swap(first, end);
        paint(painting, firstDay, lastDay, first, end,
              levels[std::uniform_int_distribution<int>(0, 7)(random)]);
    }
    return painting;
}

// Each quarter hour of its own, the worst a line can be asked for.
Painting noise(std::mt19937& random) {
    Painting painting;
    for (auto& day : painting.levels)
        for (std::uint8_t& level : day)
            level = std::uint8_t(std::uniform_int_distribution<int>(0, 3)(random));
    return painting;
}

TEST(WritePainting, RandomPaintingsReadBackWithoutWarnings) {
    std::mt19937 random(20270103);
    for (int i = 0; i < 600; ++i) {
        const Painting painting = i % 50 == 49 ? noise(random) : strokes(random);
        char text[65536];
        const int length = sunweek::writePainting(painting, text, int(sizeof text));
        ASSERT_GE(length, 0) << "painting " << i;
        expectReadsBack(painting, text);
        if (HasFailure()) return;
    }
}

// The shortest line found by trying every line: ranges over three blocks
// of the day (00:00, 08:00, 17:00), each on any set of days at level 1
// or 2, in every order, the first that holds deciding. A search over the
// quarter hours a block at a time: a state is the blocks decided and the
// ranges written, its cost the text's length.
constexpr int blockCount = 3;
constexpr int blockStarts[blockCount + 1] = {0, 32, 68, quartersPerDay};
constexpr int blockCells = daysPerWeek * blockCount;

int dayTextLength(unsigned days) {
    // The day set's shortest text as the writer writes it: a one-range line.
    Painting painting;
    for (int day = 0; day < daysPerWeek; ++day)
        if ((days >> day & 1U) != 0) paint(painting, day, day, 0, quartersPerDay, 1);
    return int(lineOf(painting).size());
}

constexpr unsigned dayMasks = 1U << daysPerWeek;

// The shortest text of a day set that holds needed and may hold more of
// allowed: the days where a range only holds cells already decided.
struct DayTexts {
    std::vector<int> shortest = std::vector<int>(dayMasks * dayMasks, -1);
    int of(unsigned needed, unsigned allowed) const {
        return shortest[needed * dayMasks + allowed];
    }
};

DayTexts dayTexts() {
    int text[dayMasks] = {};
    for (unsigned days = 1; days < dayMasks; ++days) text[days] = dayTextLength(days);
    DayTexts texts;
    for (unsigned needed = 1; needed < dayMasks; ++needed)
        for (unsigned allowed = needed; allowed < dayMasks; allowed = (allowed + 1) | needed)
            for (unsigned days = needed; days < dayMasks; days = (days + 1) | needed) {
                int& best = texts.shortest[needed * dayMasks + allowed];
                if ((days & ~allowed) == 0 && (best < 0 || text[days] < best)) best = text[days];
            }
    return texts;
}

// The cells of each window on each set of days.
struct Windows {
    std::uint32_t cells[dayMasks][blockCount][blockCount] = {};
};

Windows windows() {
    Windows all;
    for (unsigned days = 0; days < dayMasks; ++days)
        for (int first = 0; first < blockCount; ++first)
            for (int last = first; last < blockCount; ++last)
                for (int day = 0; day < daysPerWeek; ++day)
                    for (int block = first; block <= last && (days >> day & 1U) != 0; ++block)
                        all.cells[days][first][last] |= 1U << (day * blockCount + block);
    return all;
}

// No longer than bound, which the writer's line gives.
int shortestLength(const int (&wanted)[blockCells], const DayTexts& texts, const Windows& windows,
                   int bound) {
    std::uint32_t of[3] = {};
    std::uint32_t goal = 0;
    for (int cell = 0; cell < blockCells; ++cell) {
        of[wanted[cell]] |= 1U << cell;
        if (wanted[cell] != 0) goal |= 1U << cell;
    }
    // A state: the cells decided, and the ranges written, as far as the
    // ordinal that a level may be left out for: the levels are 1 and 2.
    using State = std::pair<int, std::pair<std::uint32_t, int>>;
    std::priority_queue<State, std::vector<State>, std::greater<>> queue;
    std::vector<std::vector<char>> seen(3, std::vector<char>(std::size_t(1) << blockCells));
    queue.push({0, {0, 0}});
    while (!queue.empty()) {
        const auto [cost, state] = queue.top();
        queue.pop();
        const auto [decided, written] = state;
        if (decided == goal) return cost == 0 ? 0 : cost - 1;  // no blank after the last
        if (seen[std::size_t(written)][decided] != 0) continue;
        seen[std::size_t(written)][decided] = 1;
        // Each window at each level: the days it may hold (every open cell
        // of that level), and among them those where it decides a cell.
        for (int first = 0; first < blockCount; ++first)
            for (int last = first; last < blockCount; ++last)
                for (const int level : {1, 2}) {
                    unsigned allowed = 0, deciding = 0;
                    for (int day = 0; day < daysPerWeek; ++day) {
                        const std::uint32_t open = windows.cells[1U << day][first][last] & ~decided;
                        if ((open & ~of[level]) != 0) continue;
                        allowed |= 1U << day;
                        if (open != 0) deciding |= 1U << day;
                    }
                    const bool wholeDay = first == 0 && last == blockCount - 1;
                    const int times = wholeDay ? 0 : last == blockCount - 1 ? 5 : 10;
                    const int levelText = level == written + 1 ? 0 : 2;
                    const int after = std::min(written + 1, 2);
                    for (unsigned days = deciding; days != 0; days = (days - 1) & deciding) {
                        const std::uint32_t reached = decided | windows.cells[days][first][last];
                        const int next = cost + texts.of(days, (allowed & ~deciding) | days) +
                                         times + levelText + 1;
                        if (next <= bound + 1 && seen[std::size_t(after)][reached] == 0)
                            queue.push({next, {reached, after}});
                    }
                }
    }
    return -1;
}

TEST(WritePainting, IsNearTheShortestLineOnSmallWeeks) {
    const DayTexts texts = dayTexts();
    const auto all = std::make_unique<Windows>(windows());
    std::mt19937 random(3);
    constexpr int weeks = 12;
    double written = 0, shortest = 0, worst = 1;
    for (int i = 0; i < weeks; ++i) {
        int wanted[blockCells] = {};
        Painting painting;
        for (int cell = 0; cell < blockCells; ++cell) {
            // Mostly the same as the day before, as weeks are.
            const int day = cell / blockCount, block = cell % blockCount;
            const bool same = day > 0 && std::uniform_int_distribution<int>(0, 3)(random) != 0;
            wanted[cell] =
                same ? wanted[cell - blockCount] : std::uniform_int_distribution<int>(0, 2)(random);
            paint(painting, day, day, blockStarts[block], blockStarts[block + 1], wanted[cell]);
        }
        const std::string line = lineOf(painting);
        const int best = shortestLength(wanted, texts, *all, int(line.size()));
        expectReadsBack(painting, line);
        ASSERT_GE(best, 0);
        EXPECT_LE(best, int(line.size())) << line;
        written += double(line.size());
        shortest += best;
        if (best > 0) worst = std::max(worst, double(line.size()) / best);
    }
    const double ratio = written / shortest;
    RecordProperty("lengthRatio", std::to_string(ratio));
    std::printf("written lines / shortest lines: %.3f over %d weeks, worst %.3f\n", ratio, weeks,
                worst);
    EXPECT_LE(ratio, 1.3);
}

}  // namespace
