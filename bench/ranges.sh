#!/bin/sh
# Prints a line of N ranges of their own for the benchmarks, each a window
# on its days with its level: bench/ranges.sh N
awk -v count="$1" 'BEGIN {
    split("M TU W TH F SA SU WK WN A M#W#F TU#TH", days, " ")
    for (i = 0; i < count; ++i) {
        start = (i * 7) % 18; end = start + 1 + (i * 5) % 6
        printf "%s%s:%02d%02d-%02d00/%d", (i ? " " : ""), days[i % 12 + 1], start, (i * 15) % 60, end, i % 40 + 1
    }
}'
