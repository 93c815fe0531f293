#!/bin/sh
# Picks the kind of backup by the weekly time window it runs in. Works with
# and without set -e: the code is taken where a failure is allowed.
command -v sundial >/dev/null 2>&1 || { echo "sundial not found" >&2; exit 1; }
level=0
sundial /Q /R WK:0800-1800/1 WN/2 A:2200-2400/3 A:0000-0600/3 || level=$?
case $level in
    1) echo "working hours: backup postponed" ;;
    2) echo "weekend: full backup" ;;
    3) echo "night: full backup" ;;
    0) echo "early morning or evening: quick backup" ;;
    *) echo "sundial failed" >&2; exit 1 ;;
esac
