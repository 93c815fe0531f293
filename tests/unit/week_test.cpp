/*
 * Checks what sunweek says about ranges and about the whole week against sundial's own reading.
 * Small tables cover single times and the findings on one range. For the week, viewLines takes
 * command lines from a table, wordsOf turns each into an argv, and expectEdgesAgree compares the
 * quick answers with answerAt minute by minute. There readEdges has to come first, because
 * nextStretch and answerFromEdges are not given the line and depend on what it left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <string>
#include <vector>

#include "check.h"
#include "report.h"
#include "week.h"

namespace {

// Times are hours * 100 + minutes, so 875 falls between 08:59 (859) and 09:00 (900): as a start it
// first lets in 900, as an end it last lets in 859.
struct TimeCase {
    std::int16_t value;
    bool isStart;
    int effective;  // -1: never
};

// A number that is no time of day, as the window's comparison reads it.
const TimeCase timeCases[] = {
    {875, true, 900},    {875, false, 859},   {2360, true, -1},   {2375, false, 2359},
    {2500, true, -1},    {2500, false, 2359}, {-5, true, 0},      {-5, false, -1},
    {1775, false, 1759}, {1775, true, 1800},  {2359, true, 2359}, {0, false, 0},
};

TEST(EffectiveTime, IsTheMinuteTheComparisonLetsInFirstOrLast) {
    for (const TimeCase& c : timeCases)
        EXPECT_EQ(sunweek::effectiveTime(c.value, c.isStart), c.effective)
            << c.value << (c.isStart ? " as a start" : " as an end");
}

// Gathers the findings in the order they are reported, repeats included, so the expected lists
// must match in both. The lambda captures nothing and gets the vector through the void pointer.
std::vector<sunweek::Finding> findingsOf(const char* range) {
    std::vector<sunweek::Finding> found;
    sunweek::inspectReading(
        range, sundial::readRange(range, 1),
        [](const sunweek::Note& note, void* into) {
            static_cast<std::vector<sunweek::Finding>*>(into)->push_back(note.finding);
        },
        &found);
    return found;
}

struct FindingCase {
    const char* range;
    std::vector<sunweek::Finding> findings;
};

TEST(InspectRange, FindsWhatAReaderWouldMiss) {
    using F = sunweek::Finding;
    // An empty list means that nothing may be reported. A finding counts once for each place:
    // 0875-2575 gives noClockTime for the start and again for the end.
    const FindingCase cases[] = {
        {"WK:0800-1700/3", {}},
        {"MON#TUE#WED#THU#FRI#SAT#SUN#ALL#MONDAY", {}},
        {"WEEKEND", {F::otherKeyword}},
        {"MOX#Q", {F::otherKeyword, F::unknownDay}},
        {"A:0875-2575", {F::noClockTime, F::noClockTime}},
        {"A:99999", {F::wraps}},
        {"A/0", {F::levelRaised}},
        {"A/300", {F::levelLowered}},
        // Its low 16 bits are below 1.
        {"A/99999", {F::wraps, F::levelRaised}},
        {"A:0800X-0900Y/2Z", {F::ignoredText, F::ignoredText, F::ignoredText}},
    };
    for (const FindingCase& c : cases) EXPECT_EQ(findingsOf(c.range), c.findings) << c.range;
}

// The line as sundial has it: its words split at blanks, \xHH a byte,
// upper-cased.
struct Words {
    std::vector<std::string> words;
    // Points into the strings of words, so words must not grow or change its strings' length once
    // this is filled, and a copy of the struct would still point into the original.
    std::vector<char*> argv;
};

std::string decoded(const std::string& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs both digits to be there; a \x cut short at the end of the text is kept as it
        // stands.
        if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size()) {
            bytes += char(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else if (text.compare(i, 2, "\\\\") == 0) {
            // Both backslashes are used up here, so \\x41 comes out as the four characters \x41
            // and not as one byte.
            bytes += '\\';
            ++i;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

Words wordsOf(const std::string& line) {
    Words result;
    result.words.push_back("sunweek");
    std::string word;
    // The added blank ends the last word. Decoding comes before splitting, so \x20 separates words
    // too.
    for (const char c : decoded(line) + " ") {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            result.words.push_back(word);
            word.clear();
        }
    }
    // Pointers are taken only after the last push_back, since a growing vector moves its strings.
    for (std::string& w : result.words) result.argv.push_back(w.data());
    result.argv.push_back(nullptr);
    // Called for its effect on the words, which it upper-cases in place; the result is not needed.
    sundial::scanArguments(int(result.words.size()), result.argv.data());
    return result;
}

// The lines of the view's table, by the header's name of their field.
std::vector<std::string> viewLines() {
    // If the table cannot be opened, no row is read and the list stays empty, which the caller's
    // size check catches.
    std::ifstream table(VIEW_TABLE);
    std::vector<std::string> lines;
    std::string row;
    // The field the header names "line".
    int field = -1;
    while (std::getline(table, row)) {
        if (row.empty() || row[0] == '#') continue;
        std::vector<std::string> fields;
        // Empty fields are kept, so that later columns hold their position. The last field has no
        // tab after it and runs to the end of the row.
        for (std::size_t at = 0, tab = 0; tab != std::string::npos; at = tab + 1) {
            tab = row.find('\t', at);
            fields.push_back(row.substr(at, tab == std::string::npos ? tab : tab - at));
        }
        // The first row that is neither empty nor a comment is the header; without a "line" column
        // there is nothing to return.
        if (field < 0) {
            const auto named = std::find(fields.begin(), fields.end(), "line");
            if (named == fields.end()) return {};
            field = int(named - fields.begin());
            continue;
        }
        if (std::size_t(field) < fields.size()) lines.push_back(fields[std::size_t(field)]);
    }
    return lines;
}

// The answer of every minute, as the week is read at its edges and as
// sundial's own code reads it minute by minute, stretch by stretch too.
void expectEdgesAgree(const std::string& text) {
    Words words = wordsOf(text);
    const int argc = int(words.words.size());
    const sunweek::Line line{.argc = argc,
                             .argv = words.argv.data(),
                             .kind = sunweek::kindOf(argc, words.argv.data()).kind};
    if (!sunweek::weekShows(line.kind)) return;
    sunweek::readEdges(line);
    int minute = 0;
    for (sunweek::Stretch stretch; sunweek::nextStretch(stretch);) {
        // Each stretch must begin right after the one before: if one ends at 479, the next starts
        // at 480. A failed ASSERT leaves only this function, so the caller goes on to its next
        // line.
        ASSERT_EQ(stretch.first, minute) << text;
        for (; minute <= stretch.last; ++minute) {
            const sunweek::Answer expected = sunweek::answerAt(line, minute);
            ASSERT_EQ(sunweek::answerFromEdges(minute), expected) << text << " at " << minute;
            ASSERT_EQ(stretch.answer, expected) << text << " at " << minute;
        }
    }
    // Catches stretches that stop before the week's end.
    EXPECT_EQ(minute, sunweek::minutesPerWeek) << text;
}

TEST(Edges, GiveSundialsAnswerAtEveryMinuteOfEveryLineOfTheView) {
    const std::vector<std::string> lines = viewLines();
    // Keeps a missing or misread table from passing with nothing compared.
    ASSERT_GT(lines.size(), 20U);
    for (const std::string& line : lines) expectEdgesAgree(line);
}

TEST(Edges, HoldPastTheKeptReadings) {
    std::string line;
    // Fills more than keptReadings with ranges that match only at 00:00, so the ranges deciding
    // the other minutes lie beyond them: first an unknown day, then a Monday window before a
    // catch-all.
    for (int i = 0; i < sunweek::keptReadings + 3; ++i) line += "A:0000-0000/9 ";
    expectEdgesAgree(line + "Q A/7");
    expectEdgesAgree(line + "M:0800-0900/3 A/7");
}

}  // namespace
