// loadZone over arbitrary TZ values: bytes above 7Fh, very long values and
// none at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "clock.h"

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isNameOrEmpty(const char* name) {
    if (name[0] == '\0') return name[1] == '\0' && name[2] == '\0' && name[3] == '\0';
    return isLetter(name[0]) && isLetter(name[1]) && isLetter(name[2]) && name[3] == '\0';
}

constexpr std::size_t maxValue = 16384;
// The environment entry lives here for good, so that no value is copied
// (setenv keeps every value it was ever given).
char entry[3 + maxValue + 1] = "TZ=";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > maxValue) return 0;
    if (size == 0) {
        unsetenv("TZ");
    } else {
        // TZ ends at its first NUL, as the environment would have it.
        std::memcpy(entry + 3, data, size);
        entry[3 + size] = '\0';
        putenv(entry);
    }
    const toolkit::ZoneSettings& zone = toolkit::loadZone();
    if (!isNameOrEmpty(zone.standardName) || zone.standardName[0] == '\0') __builtin_trap();
    if (!isNameOrEmpty(zone.daylightName)) __builtin_trap();
    if (zone.daylight != (zone.daylightName[0] != '\0')) __builtin_trap();
    // The same TZ gives the same zone from the pure parser.
    const char* tz = std::getenv("TZ");
    const toolkit::ZoneSettings again = toolkit::zoneFromText(tz);
    if (again.offsetSeconds != zone.offsetSeconds || again.daylight != zone.daylight ||
        std::memcmp(again.standardName, zone.standardName, 4) != 0 ||
        std::memcmp(again.daylightName, zone.daylightName, 4) != 0)
        __builtin_trap();
    return 0;
}
