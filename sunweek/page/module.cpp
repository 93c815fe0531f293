// The week page's module: sunweek's own reading and report of a line,
// called by the page's script (week.js) each time the line changes. The
// script writes the line into lineText and calls readLine; the texts come
// back through outputText, as the program would print them.

#include <cstddef>
#include <cstdint>

#include "check.h"
#include "range.h"
#include "report.h"
#include "web_output.h"
#include "week.h"

#define PAGE_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

constexpr std::size_t lineCapacity = 4096;
// Every argument is one character and a blank at least.
constexpr int argumentCapacity = int(lineCapacity / 2) + 2;

struct PageLine {
    char text[lineCapacity + 1] = {};
    char* arguments[argumentCapacity + 1] = {};
    int count = 0;
    // The week read once with sundial's code; every later reading looks
    // its answers up.
    sunweek::Answer answers[sunweek::minutesPerWeek] = {};
    std::uint32_t packed[sunweek::minutesPerWeek] = {};
    bool read = false;
};
PageLine line;
char programName[] = "sunweek";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Splits the text in place at blanks, as a shell splits a plain line.
void splitLine() {
    line.text[lineCapacity] = '\0';
    line.count = 0;
    line.arguments[line.count++] = programName;
    for (char* p = line.text; *p != '\0';) {
        while (isBlank(*p)) *p++ = '\0';
        if (*p == '\0') break;
        line.arguments[line.count++] = p;
        while (*p != '\0' && !isBlank(*p)) ++p;
    }
    line.arguments[line.count] = nullptr;
}

sunweek::Line weekLine() {
    return {
        .argc = line.count, .argv = line.arguments, .answers = line.read ? line.answers : nullptr};
}

// Packs one answer for the script: errorlevel, range, illegal.
std::uint32_t packed(const sunweek::Answer& answer) {
    return answer.errorlevel | std::uint32_t(std::uint16_t(answer.range)) << 8U |
           (answer.illegal ? 1U : 0U) << 24U;
}

// With line.read false, so that answerAt reads the line itself.
void readAnswers() {
    for (int minute = 0; minute < sunweek::minutesPerWeek; ++minute) {
        line.answers[minute] = sunweek::answerAt(weekLine(), minute);
        line.packed[minute] = packed(line.answers[minute]);
    }
    line.read = true;
}

}  // namespace

PAGE_EXPORT(lineText) char* lineText() { return line.text; }
PAGE_EXPORT(lineCapacity) std::size_t pageLineCapacity() { return lineCapacity; }

// The number of ranges of the line written into lineText, which it reads
// as sundial does: upper-cased, switches skipped. 0 when it holds none,
// -1 when it holds more than the report reads.
PAGE_EXPORT(readLine) int readLine() {
    line.read = false;  // the answers are the line before's
    splitLine();
    sundial::scanArguments(line.count, line.arguments);
    const int ranges = sunweek::rangeCount(weekLine());
    if (ranges == 0) return 0;
    if (ranges > sunweek::rangeCapacity) return -1;
    readAnswers();
    return sunweek::readWeek(weekLine()) ? ranges : 0;
}

// The answers of the line read, a minute of the week each from Sunday
// 00:00: errorlevel in bits 0-7, the deciding range in bits 8-23, 1 in bit
// 24 where sundial ends with its illegal-day message.
PAGE_EXPORT(weekAnswers) const std::uint32_t* weekAnswers() { return line.packed; }

// The range with that ordinal as read, upper-cased, and its errorlevel.
PAGE_EXPORT(rangeText) const char* rangeText(int ordinal) {
    return sunweek::rangeText(weekLine(), ordinal);
}
PAGE_EXPORT(rangeLevel) int rangeLevel(int ordinal) {
    const sundial::RangeReading reading =
        sundial::readRange(sunweek::rangeText(weekLine(), ordinal), std::int16_t(ordinal));
    return sundial::exitCodeFor(reading.level);
}

// Each writes one part of the report into the output text, in place of
// what it held; writeWarnings returns their number.
PAGE_EXPORT(writeList) void writeList() {
    toolkit::web::clearOutput();
    sunweek::printList();
}
PAGE_EXPORT(writeWarnings) int writeWarnings() {
    toolkit::web::clearOutput();
    return sunweek::reviewRanges(true);
}

PAGE_EXPORT(outputText) const char* outputText() { return toolkit::web::outputText(); }
PAGE_EXPORT(outputSize) std::size_t outputSize() { return toolkit::web::outputSize(); }
PAGE_EXPORT(outputWhole) bool outputWhole() { return toolkit::web::outputWhole(); }
