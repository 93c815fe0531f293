/*
 * Takes a date and time from an environment variable's text or from the platform's wall clock, and
 * turns them into calendar seconds and local fields. readLocalTime goes through readClock, which
 * chooses the source and hands a non-empty text to pretendReading. Both sources fill local records
 * that are copied out after success, so a failed reading leaves the caller's values alone. Nothing
 * is kept between calls.
 */
#include "clock.h"

#include "characters.h"
#include "platform.h"

namespace toolkit {
namespace {

constexpr const char* pastTheLastYear =
    "its date is past " TOOLKIT_TEXT(TOOLKIT_LAST_CLOCK_YEAR) ", where the tools' calendar ends";

// '#' stands for a digit; the seconds, from optionalFrom on, may be left
// out. Each field's place in it:
constexpr char pretendForm[] = "####-##-## ##:##:##";
// Index of the second colon: "1992-04-05 12:30" has 16 characters and ends exactly here.
constexpr int optionalFrom = 16;
constexpr int yearAt = 0;
constexpr int monthAt = 5;
constexpr int dayAt = 8;
constexpr int hourAt = 11;
constexpr int minuteAt = 14;
constexpr int secondAt = 17;
constexpr const char* notOfTheForm = "not of the form YYYY-MM-DD HH:MM[:SS]";
constexpr const char* outsideTheYears = "its year is outside " TOOLKIT_TEXT(
    TOOLKIT_FIRST_CLOCK_YEAR) " to " TOOLKIT_TEXT(TOOLKIT_LAST_CLOCK_YEAR) ", the tools' calendar";
constexpr const char* noSuchDate = "no such date";
constexpr const char* noSuchTime = "no such time of day";

// Stops at the first mismatch. The terminator fits neither a digit nor a separator, so a short
// text is not read past its end.
bool hasPretendForm(const char* text) {
    int at = 0;
    for (; pretendForm[at] != '\0'; ++at) {
        if (at == optionalFrom && text[at] == '\0') return true;
        const bool fits = pretendForm[at] == '#' ? isDigit(text[at]) : text[at] == pretendForm[at];
        if (!fits) return false;
    }
    return text[at] == '\0';
}

// Checks nothing itself, so hasPretendForm must have accepted the text first.
int digitsAt(const char* text, int at, int count) {
    int value = 0;
    for (int i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

}  // namespace

ClockReading pretendReading(const char* text, ClockDate& date, ClockTime& time) {
    if (!hasPretendForm(text)) return {.reason = notOfTheForm, .pretend = text};
    // Narrowing before the range checks loses nothing: two digits give at most 99 and four at most
    // 9999.
    const ClockDate readDate{.year = std::int16_t(digitsAt(text, yearAt, 4)),
                             .day = std::int8_t(digitsAt(text, dayAt, 2)),
                             .month = std::int8_t(digitsAt(text, monthAt, 2))};
    const int seconds = text[optionalFrom] == '\0' ? 0 : digitsAt(text, secondAt, 2);
    const ClockTime readTime{.minutes = std::uint8_t(digitsAt(text, minuteAt, 2)),
                             .hours = std::uint8_t(digitsAt(text, hourAt, 2)),
                             .seconds = std::uint8_t(seconds)};
    // isCalendarDate would refuse these years too; testing them first gives the more exact reason.
    if (readDate.year < firstClockYear || readDate.year > lastClockYear)
        return {.reason = outsideTheYears, .pretend = text};
    if (!isCalendarDate(readDate)) return {.reason = noSuchDate, .pretend = text};
    if (readTime.hours > 23 || readTime.minutes > 59 || readTime.seconds > 59)
        return {.reason = noSuchTime, .pretend = text};
    date = readDate;
    time = readTime;
    return {.read = true, .pretend = text};
}

ZoneSettings loadZone() { return zoneFromText(platform::environmentValue("TZ")); }

ClockReading readClock(ClockDate& date, ClockTime& time) {
    const char* pretend = platform::environmentValue(TOOLKIT_PRETEND_CLOCK);
    if (pretend != nullptr && *pretend != '\0') return pretendReading(pretend, date, time);
    ClockDate readDate{};
    ClockTime readTime{};
    const char* reason = platform::readWallClock(readDate, readTime);
    if (reason != nullptr) return {.read = false, .reason = reason};
    date = readDate;
    time = readTime;
    return {.read = true};
}

SetClockOutcome setClock(const ClockDate& date, const ClockTime& time) {
    return platform::setWallClock(date, time);
}

LocalTime readLocalTime(const ZoneSettings& zone) {
    ClockDate date{};
    ClockTime time{};
    const ClockReading reading = readClock(date, time);
    if (!reading.read) return {.reading = reading};
    // A pretend year past the limit was refused earlier, so this catches wall-clock readings.
    if (date.year > lastClockYear)
        return {.reading = {.read = false, .reason = pastTheLastYear}, .pastLastYear = true};
    const CalendarSeconds seconds = clockToCalendarSeconds(date, time, zone);
    // The fields are worked out from the seconds, not copied from the reading. With daylight time
    // on, 02:30 on the April change Sunday becomes 01:30 standard time.
    return {.reading = reading, .seconds = seconds, .fields = breakDownLocal(seconds, zone)};
}

}  // namespace toolkit
