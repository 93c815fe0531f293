// The size of the console that standard output writes to: the platform
// layer's answer, which the console services hand on.
#pragma once

namespace toolkit {

// In character cells; no rows when standard output is no console or
// terminal (a file, a pipe), or when the system gives no size.
struct ConsoleSize {
    int rows = 0;
    int columns = 0;
};

}  // namespace toolkit
