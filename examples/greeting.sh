#!/bin/sh
# Greets by the time of day, as a login script would. Works with and
# without set -e: the code is taken where a failure is allowed.
command -v sundial >/dev/null 2>&1 || { echo "sundial not found" >&2; exit 1; }
hour=0
sundial /Q /H || hour=$?
if [ "$hour" -eq 255 ]; then
    echo "sundial could not tell the hour" >&2
    exit 1
elif [ "$hour" -lt 12 ]; then
    echo "Good morning"
elif [ "$hour" -lt 18 ]; then
    echo "Good afternoon"
else
    echo "Good evening"
fi
