#!/bin/sh
# Runs a script of yours at moments worth trying, without setting the
# clock: each is a pretend time (SUNDIAL_NOW) that sundial, dstflag,
# sunweek and clockshift read in place of the clock, and clockshift only
# shows what it would set. The moments are a weekday morning, a Saturday
# at 23:59 and the hours that the tools' daylight rule skips (02:30 on its
# April Sunday, read as 01:30) and repeats (01:30 on its October Sunday),
# or those given after the script. Works with and without set -e.
[ $# -ge 1 ] || { echo "usage: try-moments.sh script [\"YYYY-MM-DD HH:MM\" ...]" >&2; exit 1; }
script=$1
shift
[ $# -gt 0 ] || set -- "2027-01-05 10:15" "2027-01-09 23:59" "2027-04-04 02:30" "2027-10-31 01:30"
for moment in "$@"; do
    echo "$moment:"
    SUNDIAL_NOW=$moment sh "$script" || echo "(exit $?)"
done
