#!/bin/sh
# Says whether the office is open: working days from 08:00 to 17:00.
# Works with and without set -e: the code is taken where a failure is allowed.
command -v sundial >/dev/null 2>&1 || { echo "sundial not found" >&2; exit 1; }
level=0
sundial /Q /R WK:0800-1700 || level=$?
case $level in
    1) echo "office is open" ;;
    0) echo "office is closed" ;;
    *) echo "sundial failed" >&2; exit 1 ;;
esac
