#!/bin/sh
# Instructions of one whole run of `sundial /Q /H`, against /bin/true and
# against the floor (bench/floor.c: a program that reads the clock once,
# converts it and writes once, built here with the system's C compiler) in
# the same run, counted by callgrind (deterministic for the same binary,
# inputs and environment). Also the file sizes of sundial and /bin/true.
# Not a test: it reports.
set -eu
cd "$(dirname "$0")/.."
command -v valgrind >/dev/null || { echo "needs valgrind (apt-get install valgrind)" >&2; exit 1; }
cmake --workflow --preset release >/dev/null
sundial=build/release/sundial/sundial
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

count() {
    valgrind --tool=callgrind --callgrind-out-file="$scratch/out" "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}

cc -O2 -o "$scratch/floor" bench/floor.c
reference=$(count /bin/true)
floor=$(count "$scratch/floor")
measured=$(count "$sundial" /Q /H)
echo "instructions: sundial /Q /H $measured, /bin/true $reference," \
     "ratio $(awk "BEGIN { printf \"%.3f\", $measured / $reference }")"
echo "instructions: sundial /Q /H $measured, the floor $floor," \
     "ratio $(awk "BEGIN { printf \"%.3f\", $measured / $floor }")"
size_s=$(stat -c %s "$sundial")
size_t=$(stat -c %s "$(readlink -f /bin/true)")
echo "file size: sundial $size_s bytes, /bin/true $size_t bytes," \
     "ratio $(awk "BEGIN { printf \"%.3f\", $size_s / $size_t }")"
