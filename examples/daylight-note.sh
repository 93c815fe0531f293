#!/bin/sh
# Says which time is in effect; dstflag's own text goes to the terminal.
# Works with and without set -e: the code is taken where a failure is allowed.
command -v dstflag >/dev/null 2>&1 || { echo "dstflag not found" >&2; exit 1; }
summer=0
dstflag 2>/dev/null || summer=$?
case $summer in
    1) echo "summer time: meetings move an hour" ;;
    0) echo "standard time" ;;
    *) echo "dstflag could not tell" >&2; exit 1 ;;
esac
