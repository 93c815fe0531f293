#!/bin/sh
# Prints a line of N ranges of their own for the benchmarks, mixed as
# schedules mix them: several day sets and levels, windows that overlap,
# every fifth one to the day's end and every seventh a whole day:
# bench/ranges.sh N
awk -v count="$1" 'BEGIN {
    split("M TU W TH F SA SU WK WN A M#W#F TU#TH", days, " ")
    for (i = 0; i < count; ++i) {
        day = days[i % 12 + 1]; level = i % 40 + 1
        if (i % 7 == 6) { printf "%s%s/%d", (i ? " " : ""), day, level; continue }
        start = (i * 7) % 18; end = i % 5 == 4 ? 24 : start + 1 + (i * 5) % 6
        printf "%s%s:%02d%02d-%02d00/%d", (i ? " " : ""), day, start, (i * 15) % 60, end, level
    }
}'
