#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "clock.h"
#include "environment.h"

namespace {

using toolkit::ZoneSettings;

struct ZoneCase {
    const char* tz;  // nullptr: TZ unset
    std::int32_t offsetSeconds;
    bool daylight;
    std::string standardName;
    std::string daylightName;
};

const ZoneCase zoneCases[] = {
    {nullptr, 18000, true, "EST", "EDT"},
    {"", 18000, true, "EST", "EDT"},
    {"EST", 18000, true, "EST", "EDT"},
    {"EST 5", 18000, true, "EST", "EDT"},
    {"EST 5EDT", 18000, true, "EST", "EDT"},
    {"ES5EDT", 18000, true, "EST", "EDT"},
    {"EST+X", 18000, true, "EST", "EDT"},
    {"EST-", 18000, true, "EST", "EDT"},
    {"E\xC9T5EDT", 18000, true, "EST", "EDT"},  // no byte above 7Fh is a letter
    {"EST5EDT", 18000, true, "EST", "EDT"},
    {"PST8PDT", 28800, true, "PST", "PDT"},
    {"CET-1CEST", -3600, true, "CET", "CES"},
    {"GMT0", 0, false, "GMT", ""},
    {"NST3:30NDT", 10800, true, "NST", "NDT"},
    {"EST5E", 18000, false, "EST", ""},
    {"est5edt", 18000, true, "est", "edt"},
    {"EST5EDT,M3.2.0,M11.1.0", 18000, true, "EST", "EDT"},
    {"EST5;ED1", 18000, false, "EST", ""},
    {"ABC+12XYZ", 43200, true, "ABC", "XYZ"},
    // The letters at the ends of both ranges.
    {"aAz5zZa", 18000, true, "aAz", "zZa"},
    {"Zza-1AzA", -3600, true, "Zza", "AzA"},
    // A digit or a sign as the third character is no name.
    {"UT-1", 18000, true, "EST", "EDT"},
    {"AB55", 18000, true, "EST", "EDT"},
    // 32-bit wrap of the hour count and of its product with 3600.
    {"UTC4294967297", 3600, false, "UTC", ""},
    {"UTC596524", -2147480896, false, "UTC", ""},
};

TEST(ZoneText, LoadsTheSettingsItDescribes) {
    for (const ZoneCase& c : zoneCases) {
        SCOPED_TRACE(c.tz ? c.tz : "(unset)");
        const ZoneSettings zone = toolkit::zoneFromText(c.tz);
        EXPECT_EQ(zone.offsetSeconds, c.offsetSeconds);
        EXPECT_EQ(zone.daylight, c.daylight);
        EXPECT_EQ(std::string(zone.standardName), c.standardName);
        EXPECT_EQ(std::string(zone.daylightName), c.daylightName);
    }
}

TEST(LoadZone, ReadsTzOfTheMoment) {
    tests::setZoneVariable("PST8PDT");
    EXPECT_EQ(toolkit::loadZone().offsetSeconds, 28800);
    tests::setZoneVariable("GMT0");
    EXPECT_EQ(toolkit::loadZone().offsetSeconds, 0);
    EXPECT_FALSE(toolkit::loadZone().daylight);
    tests::setZoneVariable(nullptr);
    EXPECT_EQ(toolkit::loadZone().offsetSeconds, 18000);
    EXPECT_TRUE(toolkit::loadZone().daylight);
}

struct DaylightCase {
    int hour;
    int dayOfYear;
    int yearsSince1970;
    bool daylight;
};

const DaylightCase daylightCases[] = {
    // 1992: first Sunday of April is 5 April (day 95), last Sunday of
    // October 25 October (day 298).
    {1, 95, 22, false},
    {2, 95, 22, true},
    {23, 94, 22, false},
    {1, 298, 22, true},
    {2, 298, 22, false},
    {0, 297, 22, true},
    {0, 299, 22, false},
    // 1986, the April rule's last year with the last Sunday: 27 April is
    // day 116, 6 April day 95.
    {1, 116, 16, false},
    {2, 116, 16, true},
    {23, 95, 16, false},
    // 1987: 5 April is day 94.
    {1, 94, 17, false},
    {2, 94, 17, true},
    // The open months.
    {12, 0, 22, false},
    {12, 89, 22, false},  // 1 January, 30 March 1992
    {12, 121, 22, true},
    {12, 274, 22, true},  // 1 May, 1 October 1992
    {12, 305, 22, false},
    {12, 365, 22, false},  // 1 November, 31 December 1992
    // Days outside any year are never daylight time.
    {12, -1, 22, false},
    {12, 366, 22, false},
};

TEST(DaylightRule, FollowsTheChangeSundays) {
    for (const DaylightCase& c : daylightCases)
        EXPECT_EQ(toolkit::isDaylightTime(c.hour, c.dayOfYear, c.yearsSince1970), c.daylight)
            << "hour " << c.hour << " of day " << c.dayOfYear << " of " << 1970 + c.yearsSince1970;
}

}  // namespace
