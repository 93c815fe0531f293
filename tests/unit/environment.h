// TZ for the tests, on POSIX and on Windows alike.
#pragma once

#include <cstdlib>

namespace tests {

// Sets TZ to the value given; nullptr removes it.
inline void setZoneVariable(const char* tz) {
#ifdef _WIN32
    _putenv_s("TZ", tz == nullptr ? "" : tz);  // an empty value removes it
#else
    if (tz == nullptr)
        unsetenv("TZ");
    else
        setenv("TZ", tz, 1);
#endif
}

}  // namespace tests
