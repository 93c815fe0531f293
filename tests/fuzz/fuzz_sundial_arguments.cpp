// sundial's whole argument handling with range evaluation, over an
// arbitrary argument vector and an arbitrary time of the run.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "check.h"
#include "range.h"

namespace {

constexpr std::size_t maxArguments = 64;
constexpr std::size_t maxBytes = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    toolkit::TimeFields now{};
    if (size < sizeof now || size > maxBytes) return 0;
    std::memcpy(&now, data, sizeof now);
    data += sizeof now;
    size -= sizeof now;

    // The rest is the arguments after the program path, NUL-separated, each
    // in a buffer of its own exact size.
    static char storage[maxBytes + maxArguments + 8];
    char* argv[maxArguments + 2] = {};
    char program[] = "sundial";
    argv[0] = program;
    int argc = 1;
    std::size_t used = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size && argc <= int(maxArguments); ++i) {
        if (i < size && data[i] != 0) continue;
        const std::size_t length = i - start;
        std::memcpy(storage + used, data + start, length);
        storage[used + length] = '\0';
        argv[argc++] = storage + used;
        used += length + 1;
        start = i + 1;
    }

    const sundial::Invocation invocation = sundial::scanArguments(argc, argv);
    if (invocation.kind < sundial::noKind || invocation.kind >= sundial::kindCount)
        __builtin_trap();
    for (int i = 1; i < argc; ++i)
        for (const char* c = argv[i]; *c != '\0'; ++c)
            if (*c >= 'a' && *c <= 'z') __builtin_trap();  // all upper-cased

    const sundial::RangeOutcome outcome = sundial::evaluateRanges(argc, argv, now);
    if (outcome.illegalDay != nullptr) {
        // The message shows a part of one of the arguments.
        bool inside = false;
        for (int i = 1; i < argc; ++i)
            inside = inside || (outcome.illegalDay >= argv[i] &&
                                outcome.illegalDay <= argv[i] + std::strlen(argv[i]));
        if (!inside || outcome.level != 0) __builtin_trap();
    } else if (outcome.level < 0 || outcome.level > (argc > 255 ? argc : 255)) {
        __builtin_trap();  // explicit levels are 1 to 255, defaults the ordinal
    }
    (void)sundial::fieldResult(invocation.kind, now);
    return 0;
}
