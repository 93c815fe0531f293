#!/bin/sh
# sunweek's cost, each figure a ratio against a reference in the same run:
# - callgrind's instructions (deterministic for the same binary, inputs
#   and environment) of `sunweek /L` and of the full report, for mixed
#   lines of 50 and of 120 ranges (bench/ranges.sh), against one
#   `sundial /Q /R` run of the same line (goals: /L 2 and 3 times, the
#   report 4 and 6 times);
# - callgrind's instructions of `sunweek /B` of a batch file of 1,000
#   lines with 50 calls, each a line of ten ranges and a ladder, against
#   50 runs of `sunweek /L` of the same lines (goal: 2 times);
# - a 100 KB argument, timed by farm-bench against one `sundial /Q /R` run
#   of it (goal: 50 ms);
# - SUNWEEK.COM /L of twenty ranges under DOSBox at 3,000 cycles, by the
#   BIOS tick count (bench/sunweek-dos.py; goal: 1 s);
# - the sizes of SUNWEEK.COM (packed) against its limit in cmake/tools.tsv
#   and of sunweek.exe against sundial.exe.
# Not a test: it reports.
set -eu
cd "$(dirname "$0")/.."
command -v valgrind >/dev/null || { echo "needs valgrind (apt-get install valgrind)" >&2; exit 1; }
cmake --workflow --preset release >/dev/null
cmake --workflow --preset windows-package >/dev/null
cmake --workflow --preset dos-package >/dev/null
cmake --preset dos >/dev/null && cmake --build --preset dos >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

count() {
    # shellcheck disable=SC2086  # the line's ranges are separate words
    TZ=UTC0 valgrind --tool=callgrind --callgrind-out-file="$scratch/out" "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}
ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }

for ranges in 50 120; do
    line=$(bench/ranges.sh "$ranges")
    # shellcheck disable=SC2086
    once=$(count build/release/sundial/sundial /Q /R $line)
    # shellcheck disable=SC2086
    listed=$(count build/release/sunweek/sunweek /L $line)
    # shellcheck disable=SC2086
    reported=$(count build/release/sunweek/sunweek $line)
    goals=$([ "$ranges" = 50 ] && echo "2 4" || echo "3 6")
    echo "instructions, $ranges mixed ranges: one sundial /Q /R $once; sunweek /L $listed," \
         "$(ratio "$listed" "$once") times (goal ${goals% *}); the report $reported," \
         "$(ratio "$reported" "$once") times (goal ${goals#* })"
done

# Fifty lines of ten ranges, each the next ten of a line of 500.
bench/ranges.sh 500 | tr ' ' '\n' | paste -d ' ' - - - - - - - - - - > "$scratch/lines"
# Each call, its ladder and its branches in 20 lines; two labels end it.
awk '{
    printf "sundial /Q /R %s\nif errorlevel 9009 goto nf\nif errorlevel 255 goto na\n", $0
    written = 3
    for (level = 40; level > 0; --level)
        if (index(" " $0 " ", "/" level " ")) { printf "if errorlevel %d goto l%d\n", level, NR; ++written }
    printf "echo none\ngoto end%d\n:l%d\necho some\n:end%d\n", NR, NR, NR
    for (written += 5; written < 20; ++written) print "rem a line of the script"
} END { print ":nf"; print ":na" }' "$scratch/lines" > "$scratch/script.bat"
checked=$(count build/release/sunweek/sunweek /B "$scratch/script.bat")
listed=0
while read -r line; do
    # shellcheck disable=SC2086
    listed=$((listed + $(count build/release/sunweek/sunweek /L $line)))
done < "$scratch/lines"
echo "instructions, a script of $(wc -l < "$scratch/script.bat") lines and 50 calls: sunweek /B" \
     "$checked; 50 runs of sunweek /L $listed; $(ratio "$checked" "$listed") times (goal 2)"

big=$(awk 'BEGIN { printf "WK:0800-1700/3"; for (i = 0; i < 102400; ++i) printf "X" }')
farm-bench -n 11 --vs "build/release/sundial/sundial /Q /R $big" -- \
    build/release/sunweek/sunweek "$big" | sed 's/^/a 100 KB argument, the report against sundial: /'

TEST_HELPERS="$PWD/build/dos/tests/helpers.env" /usr/bin/python3 bench/sunweek-dos.py

com=$(stat -c %s build/dos-package/sunweek/sunweek.com)
exe=$(stat -c %s build/windows-package/sunweek/sunweek.exe)
sundial_exe=$(stat -c %s build/windows-package/sundial/sundial.exe)
limit=$(tools/table tools name dos_limit | awk -F '\t' '$1 == "sunweek" { print $2 }')
echo "SUNWEEK.COM: $com bytes, $(ratio "$com" "$limit") of its limit of $limit bytes"
echo "sunweek.exe: $exe bytes, $(ratio "$exe" "$sundial_exe") of sundial.exe ($sundial_exe bytes)"
