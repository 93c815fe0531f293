// sunweek's reading of a week at its edges against sundial's own code read
// minute by minute, over an arbitrary line: the traps, switches and kinds
// included.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "check.h"
#include "report.h"
#include "week.h"

namespace {

constexpr std::size_t maxArguments = 64;
constexpr std::size_t maxBytes = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > maxBytes) return 0;
    // The arguments after the program path, NUL-separated.
    static char storage[maxBytes + 1];
    std::memcpy(storage, data, size);
    storage[size] = '\0';
    char* argv[maxArguments + 2] = {};
    char program[] = "sunweek";
    argv[0] = program;
    int argc = 1;
    for (std::size_t start = 0; start <= size && argc <= int(maxArguments);) {
        argv[argc++] = storage + start;
        start += std::strlen(storage + start) + 1;
    }
    sundial::scanArguments(argc, argv);
    const sunweek::Line line{.argc = argc, .argv = argv, .kind = sunweek::kindOf(argc, argv).kind};
    if (!sunweek::weekShows(line.kind)) return 0;
    sunweek::readEdges(line);
    int minute = 0;
    for (sunweek::Stretch stretch; sunweek::nextStretch(stretch);) {
        if (stretch.first != minute) std::abort();
        for (; minute <= stretch.last; ++minute)
            if (!(stretch.answer == sunweek::answerAt(line, minute))) std::abort();
    }
    if (minute != sunweek::minutesPerWeek) std::abort();
    return 0;
}
