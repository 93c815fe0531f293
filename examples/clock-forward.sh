#!/bin/sh
# Moves the clock an hour forward through sudo, as a user whom a sudoers
# rule lets run clockshift, and says so when it could not. CLOCKSHIFT names
# another install than the package's. Run from cron, it is silent when the
# clock moved: clockshift's report goes to /dev/null (or a log of yours),
# its refusals to standard error, which cron mails.
clockshift=${CLOCKSHIFT:-/usr/bin/clockshift}
[ -x "$clockshift" ] || { echo "$clockshift not found" >&2; exit 1; }
# sudo ends with 1 on its own failures (no rule, a password needed), as a
# shift of one hour does: ask it first whether it may run clockshift.
sudo -n -l "$clockshift" >/dev/null 2>&1 || { echo "sudo may not run $clockshift" >&2; exit 1; }
moved=0
sudo -n "$clockshift" 1 >/dev/null || moved=$?
# 1 is the hour moved; 0 says the clock was not changed, and why.
[ "$moved" -eq 1 ] || { echo "the clock was not moved" >&2; exit 1; }
