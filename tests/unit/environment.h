// Environment variables for the tests, on POSIX and on Windows alike.
#pragma once

#include <cstdlib>

namespace tests {

// Sets the variable to the value given; nullptr removes it.
inline void setVariable(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value == nullptr ? "" : value);  // an empty value removes it
#else
    if (value == nullptr)
        unsetenv(name);
    else
        setenv(name, value, 1);
#endif
}

inline void setZoneVariable(const char* tz) { setVariable("TZ", tz); }

}  // namespace tests
