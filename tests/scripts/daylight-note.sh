#!/bin/sh
# Says which time is in effect; dstflag's own text goes to the terminal.
dstflag 2>/dev/null
case $? in
    1) echo "summer time: meetings move an hour" ;;
    0) echo "standard time" ;;
esac
