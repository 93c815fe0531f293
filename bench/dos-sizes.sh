#!/bin/sh
# The sizes of the DOS programs of cmake/tools.tsv, each against the limit
# of a .COM of these tools (SUNDIAL_DOS_COM_LIMIT, which the build itself
# enforces) and against the same tool's Linux release build in the same
# run.
set -eu
cd "$(dirname "$0")/.."
cmake --workflow --preset dos-package >/dev/null
limit=$(sed -n 's/^SUNDIAL_DOS_COM_LIMIT:STRING=//p' build/dos-package/CMakeCache.txt)
cmake --workflow --preset release >/dev/null
tab=$(printf '\t')
tools/table tools name dos_name | while IFS=$tab read -r tool dos_name; do
    dos_name=$(echo "$dos_name" | tr 'A-Z' 'a-z')
    size=$(stat -c %s "build/dos-package/$tool/$dos_name.com")
    linux=$(stat -c %s "build/release/$tool/$tool")
    echo "$dos_name.com: $size bytes, $(awk "BEGIN { printf \"%.3f\", $size / $limit }") of $limit bytes," \
         "$(awk "BEGIN { printf \"%.3f\", $size / $linux }") of the Linux $tool ($linux bytes)"
done
