#!/bin/sh
# What bind-now (full relro), which the Debian package links with, costs at
# start-up: instructions of one `sundial /Q /H` run of the package build,
# linked with and without -z now, counted by callgrind. Not a test: it
# reports.
set -eu
cd "$(dirname "$0")/.."
command -v valgrind >/dev/null || { echo "needs valgrind (apt-get install valgrind)" >&2; exit 1; }
cmake --preset hardened >/dev/null && cmake --build --preset hardened >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
objects="build/package/sundial/CMakeFiles/sundial.dir/main.cpp.o
    build/package/sundial/libsundial_checks.a build/package/toolkit/libtoolkit.a"
# shellcheck disable=SC2086  # the flags and objects are lists
g++ -o "$scratch/lazy" $(dpkg-buildflags --get LDFLAGS) $objects
# shellcheck disable=SC2086
g++ -o "$scratch/now" $(dpkg-buildflags --get LDFLAGS) -Wl,-z,now $objects

count() {
    valgrind --tool=callgrind --callgrind-out-file="$scratch/out" "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}

lazy=$(count "$scratch/lazy" /Q /H)
now=$(count "$scratch/now" /Q /H)
echo "instructions: sundial /Q /H with bind-now $now, without $lazy," \
     "ratio $(awk "BEGIN { printf \"%.3f\", $now / $lazy }")"
