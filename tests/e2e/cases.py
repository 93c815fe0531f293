"""Case tables that several suites share, so that each platform's run of
a tool is held to the same cases."""

import os

# Lines of range windows for sunweek: each of the traps a script author
# meets, and a clean line. Each is checked against sundial minute by minute.
SUNWEEK_LINES = [
    ["WK:0800-1700/3", "M#W#F:0900-1200/5"],     # the second never reached
    ["WEEKEND:1000-1100/7", "WKEND"],             # Wednesday, the working week
    ["WK:0875-1700"],                             # minute 75: 09:00
    ["A:0000-2400/300"],                          # 255
    ["A/0"],                                      # 1
    ["WK:0800-1700/3", "Q:0900"],                 # 255 outside working hours
    ["/Q", "/R", "M-1200", "SU:2200", "SA#SU/9", "TU:1000-1100/7"],
]
# The week's first day: 2026-12-20 is a Sunday.
FIRST_SUNDAY = (2026, 12, 20)

_WEEKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "weeks")


def week_list(index):
    """sunweek /L's list for SUNWEEK_LINES[index], LF-ended, as the POSIX
    suite checks it against sundial."""
    with open(os.path.join(_WEEKS, f"{index}.tsv"), "rb") as f:
        return f.read()
