#!/bin/sh
# The sizes of the DOS programs of cmake/tools.tsv, each against its limit
# (its dos_limit there, which the build itself enforces) and against the
# same tool's Linux release build in the same run.
set -eu
cd "$(dirname "$0")/.."
cmake --workflow --preset dos-package >/dev/null
cmake --workflow --preset release >/dev/null
tab=$(printf '\t')
tools/table tools name dos_name dos_limit | while IFS=$tab read -r tool dos_name limit; do
    dos_name=$(echo "$dos_name" | tr 'A-Z' 'a-z')
    size=$(stat -c %s "build/dos-package/$tool/$dos_name.com")
    linux=$(stat -c %s "build/release/$tool/$tool")
    echo "$dos_name.com: $size bytes, $(awk "BEGIN { printf \"%.3f\", $size / $limit }") of $limit bytes," \
         "$(awk "BEGIN { printf \"%.3f\", $size / $linux }") of the Linux $tool ($linux bytes)"
done
