#!/bin/sh
# Checks a line of range windows before a script relies on it, as a CI job
# would: sunweek ends with 1 when it has a warning to give, and with 255
# when it cannot check the line; each fails the job, and says which. The
# line is the one backup-window.sh uses. Works with and without set -e.
command -v sunweek >/dev/null 2>&1 || { echo "sunweek not found" >&2; exit 1; }
checked=0
sunweek /L WK:0800-1800/1 WN/2 A:2200-2400/3 A:0000-0600/3 >/dev/null || checked=$?
case $checked in
    0) echo "the line holds no surprise" ;;
    1) echo "the line has a warning: sunweek shows it" >&2; exit 1 ;;
    *) echo "sunweek could not check the line" >&2; exit 1 ;;
esac
