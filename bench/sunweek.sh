#!/bin/sh
# sunweek's cost, counted by callgrind (deterministic for the same binary,
# inputs and environment): the instructions of `sunweek /L` for a line of
# four ranges, against one `sundial /Q /R` run of the same line and against
# 10,080 of sundial's range evaluations (the inclusive instructions of
# evaluateRanges in that run, times the minutes of a week); and the sizes of
# SUNWEEK.COM (packed) against the limit of a .COM (SUNDIAL_DOS_COM_LIMIT)
# and of sunweek.exe
# against sundial.exe. Not a test: it reports.
set -eu
cd "$(dirname "$0")/.."
command -v valgrind >/dev/null || { echo "needs valgrind (apt-get install valgrind)" >&2; exit 1; }
cmake --workflow --preset release >/dev/null
cmake --workflow --preset windows-package >/dev/null
cmake --workflow --preset dos-package >/dev/null
line="WK:0800-1800/1 WN/2 A:2200-2400/3 A:0000-0600/3"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

count() {
    # shellcheck disable=SC2086  # the line's ranges are separate words
    TZ=UTC0 valgrind --tool=callgrind --callgrind-out-file="$scratch/out" "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}

# shellcheck disable=SC2086
week=$(count build/release/sunweek/sunweek /L $line)
# shellcheck disable=SC2086
once=$(count build/release/sundial/sundial /Q /R $line)
evaluation=$(callgrind_annotate --inclusive=yes "$scratch/out" 2>/dev/null |
    sed -n 's/^ *\([0-9,]*\) .*evaluateRanges.*/\1/p' | head -1 | tr -d ,)
echo "instructions: sunweek /L $week; one sundial /Q /R $once," \
     "ratio $(awk "BEGIN { printf \"%.1f\", $week / $once }");" \
     "10,080 evaluations $((evaluation * 10080))," \
     "ratio $(awk "BEGIN { printf \"%.3f\", $week / ($evaluation * 10080) }")"
com=$(stat -c %s build/dos-package/sunweek/sunweek.com)
exe=$(stat -c %s build/windows-package/sunweek/sunweek.exe)
sundial_exe=$(stat -c %s build/windows-package/sundial/sundial.exe)
limit=$(sed -n 's/^SUNDIAL_DOS_COM_LIMIT:STRING=//p' build/dos-package/CMakeCache.txt)
echo "SUNWEEK.COM: $com bytes, $(awk "BEGIN { printf \"%.3f\", $com / $limit }") of $limit bytes"
echo "sunweek.exe: $exe bytes, $(awk "BEGIN { printf \"%.3f\", $exe / $sundial_exe }")" \
     "of sundial.exe ($sundial_exe bytes)"
