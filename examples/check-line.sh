#!/bin/sh
# Checks a line of range windows before a script relies on it, as a CI job
# would: sunweek ends with 1 when it has a warning to give, and the job
# fails. The line is the one backup-window.sh uses.
command -v sunweek >/dev/null 2>&1 || { echo "sunweek not found" >&2; exit 1; }
sunweek /L WK:0800-1800/1 WN/2 A:2200-2400/3 A:0000-0600/3 >/dev/null || exit 1
echo "the line holds no surprise"
