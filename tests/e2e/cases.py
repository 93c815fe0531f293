"""Case tables that several suites share, so that each platform's run of
a tool is held to the same cases."""

import codecs
import os
import re

import tree

def _view():
    """The lines of tests/e2e/weeks/lines.tsv, each a dict by the header's
    names: its key, its words, its TZ, the platforms that run it,
    sunweek's exit code and a part of what its report says."""
    with open(tree.path("tests", "e2e", "weeks", "lines.tsv"), "rb") as f:
        rows = [line.rstrip(b"\n").split(b"\t") for line in f if not line.startswith(b"#")]
    names = [name.decode() for name in rows[0]]

    def decoded(text):
        return codecs.escape_decode(text)[0].decode("latin-1")

    view = []
    for fields in rows[1:]:
        row = dict(zip(names, fields, strict=True))
        view.append({"key": row["key"].decode(), "line": decoded(row["line"]).split(" "),
                     "tz": row["tz"].decode() or "UTC0",
                     "platforms": row["platforms"].decode().replace("all", "posix,windows,dos")
                     .split(","),
                     "code": int(row["code"]), "said": decoded(row["said"])})
    return view


# The lines of sunweek's view: each fault and trap a script author meets,
# and clean lines. Each is checked against sundial at its intervals' edges.
VIEW = _view()


def view_of(platform):
    """The rows of the view that a platform runs, with their key."""
    return [(row["key"], row) for row in VIEW if platform in row["platforms"]]


# A line for each warning sunweek gives beside those of the view, and a
# part of its words.
WARNINGS = [
    (["SA:1700-0800"], "a window cannot cross midnight: no time of day lies from 17:00 to 08:00;\n"
     "    split it into SA:1700-2400 and SA:0000-0800"),
    (["A:2400"], "decides no minute: no time of day lies from its start to its end"),
    ([":0800-1700"], "decides no minute: it names no day"),
    (["A", "X"], "X is no day: sundial ends with \"Illegal day specified\" and 255 at no\n"
     "    minute: earlier ranges always hold first"),
    (["WKEND"], "WKEND is read as WK: Monday to Friday"),
    (["MOX"], "MOX is read as M: Monday"),
    (["WK:0800-1775"], "1775 is no time of day: read as 1775, it ends the window at 17:59"),
    (["A:0860"], "0860 is no time of day: read as 860, it starts the window at 09:00"),
    # A call pasted whole, the program's name and all, by any of the names.
    (["sundial", "/Q", "/R", "WK:0800-1700"], "SUNDIAL is a tool's name, not a range: the line is "
     "what follows the\n    program's name in the call; leave it out"),
    (["dstflag.com", "A"], "DSTFLAG.COM is a tool's name, not a range"),
    # Hours alone: the same trap as 8:00.
    (["WK:08-17"], "08 is read as 8, so that it starts the window at 00:08: a time is written\n"
     "    as four digits, hours then minutes, 0800"),
    (["A:2500"], "2500 is no time of day: read as 2500, no minute of the day is after it"),
    (["A:99999"], "99999 wraps beyond 16 bits; it is read as -31073"),
    (["TU:1000x-1100/4z"], '"X" is ignored\n    "Z" is ignored'),
]

# Lines that sunweek writes ladders for (/G:CMD, /G:DOS, /G:SH), each run
# under its shell at a moment of every interval of the week.
LADDER_LINES = [
    ["WK:0800-1700", "WN/2", "A:2200-2400/3", "A:0000-0600/3"],
    ["/Q", "/R", "M#W#F:0900-1200/5", "SA:1000-1400/7"],
    ["A/3"],  # no minute answers 0
    ["/H"],
]


def ladder_moments(listing, per_level=None):
    """A moment of each interval of a /L list, its first minute, in the week
    from FIRST_SUNDAY, with the errorlevel the list gives it: ("YYYY-MM-DD
    HH:MM", level); with per_level, of that many intervals of each level
    at most, for the slower shells."""
    days = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
    moments, taken = [], {}
    for line in listing.decode("ascii").splitlines():
        day, first, _, level = line.split("\t")[:4]
        if per_level is not None and taken.get(level, 0) == per_level:
            continue
        taken[level] = taken.get(level, 0) + 1
        date = f"{FIRST_SUNDAY[0]}-{FIRST_SUNDAY[1]}-{FIRST_SUNDAY[2] + days.index(day)}"
        moments.append((f"{date} {first}", int(level)))
    return moments


# Each warning's fix as its text gives it (wherever the report breaks its
# rows), and the line with the fix applied, which holds no warning: (line,
# the fix's words, the line fixed).
FIXES = [
    (["SA:1700-0800"], "split it into SA:1700-2400 and SA:0000-0800", ["SA:1700-2400", "SA:0000-0800"]),
    # A start or an end that is no time of day, past the other as read.
    (["A:2300-0075"], "from 23:00 to 00:59; split it into A:2300-2400 and A:0000-0059",
     ["A:2300-2400", "A:0000-0059"]),
    (["A:0875-0800"], "from 09:00 to 08:00; split it into A:0900-2400 and A:0000-0800",
     ["A:0900-2400", "A:0000-0800"]),
    (["WEEKDAY:0800-1700"], "Monday to Friday is WK", ["WK:0800-1700"]),
    (["WORKDAYS"], "Monday to Friday is WK", ["WK"]),
    (["WE"], "Saturday and Sunday WN", ["WN"]),
    (["WKND"], "Saturday and Sunday WN", ["WN"]),
    (["WEEKEND:1000-1400/2"], "Saturday and Sunday WN", ["WN:1000-1400/2"]),
    (["M-F"], "Monday to Friday is WK", ["WK"]),
    (["M-F"], "join the days with #, as in M#TU#W#TH#F", ["M#TU#W#TH#F"]),
    (["WK", "0800-1700"], "write WK:0800-1700", ["WK:0800-1700"]),
    (["/Q", "/R", "WN", "1000-1400/2"], "write WN:1000-1400/2", ["/Q", "/R", "WN:1000-1400/2"]),
    (["WK:08-17"], "0800", ["WK:0800-1700"]),
    (["WK:8:00-17:00"], "without a colon, 0800", ["WK:0800-1700"]),
    (["WK:0800-1700/1", "WK:1700-1800/2"], "start this one at 1701",
     ["WK:0800-1700/1", "WK:1701-1800/2"]),
    (["WK:0800-1700/1", "WK:1700-1800/2"], "end range 1 at 1659",
     ["WK:0800-1659/1", "WK:1700-1800/2"]),
    (["WK:0800-1700/300"], "use a level from 1 to 254", ["WK:0800-1700/254"]),
    (["sundial", "/Q", "/R", "WK:0800-1700"], "leave it out", ["/Q", "/R", "WK:0800-1700"]),
]


# The week's first day: 2026-12-20 is a Sunday.
FIRST_SUNDAY = (2026, 12, 20)

TUESDAY = "2026-12-22"
SATURDAY = "2026-12-26"
TUESDAY_1015 = f"{TUESDAY} 10:15:00"

# The pretend clock (SUNDIAL_NOW): the moments a script is tried at, each
# also a reading of the real clock pinned there (in EST5EDT where the
# system has a zone, so that both daylight Sundays of the tools' rule are
# ordinary days of the system's), and the real clock's reading while the
# pretend one is set, far from all of them.
PRETEND_MOMENTS = [
    TUESDAY_1015,
    f"{SATURDAY} 23:59:00",
    "2027-04-04 02:30:00",  # the tools' April Sunday: read back as 01:30
    "2027-10-31 01:30:00",  # the tools' October Sunday
    "2026-12-22 23:30:00",
    "2026-12-22 19:00:00",
]
PRETEND_ZONE = "EST5EDT"
# The moments that examples/try-moments.* try a script at.
TRY_MOMENTS = ["2027-01-05 10:15", "2027-01-09 23:59", "2027-04-04 02:30", "2027-10-31 01:30"]
REAL_CLOCK_ELSEWHERE = "2027-06-16 12:00:00"
# Values that are no pretend moment, and why the tools say so.
PRETEND_REFUSALS = [
    ("2027-02-29 12:00", "no such date"),
    ("2027-01-10 24:00", "no such time of day"),
    ("2100-01-01 00:00", "its year is outside 1980 to 2099, the tools' calendar"),
    ("2027-01-10T12:00", "not of the form YYYY-MM-DD HH:MM[:SS]"),
]


def pretend_unusable(value, reason):
    """Why a tool takes no reading from a pretend clock."""
    return f"cannot use the pretend clock SUNDIAL_NOW={value}: {reason}"


def pretend_refusal(tool, value, reason):
    """What a tool says on standard error of a pretend clock it cannot use."""
    return f"{tool}: {pretend_unusable(value, reason)}"


# sundial /Q /R WK:0800-1700 WN/2: clock, exit code
WORKING_HOURS_CASES = [
    (f"{TUESDAY} 10:15:00", 1),
    (f"{SATURDAY} 10:15:00", 2),
    (f"{TUESDAY} 18:00:00", 0),
    (f"{TUESDAY} 17:00:59", 1),   # the end minute is inside
    (f"{TUESDAY} 07:59:59", 0),
]


# dstflag's lines on the console.
DSTFLAG_DAYLIGHT = b"\r\nDaylight Savings Time is in effect (Errorlevel=1)\r\n"
DSTFLAG_STANDARD = b"\r\nStandard Time is in effect (Errorlevel=0)\r\n"
DSTFLAG_USAGE = (b"\r\nUsage: dstflag\r\nSets ERRORLEVEL to 1 if DAYLIGHT SAVINGS TIME is in effect,\r\n"
                 b"                to 0 if STANDARD TIME is in effect\r\n")

# dstflag's answers: clock, exit code
DSTFLAG_ANSWER_CASES = [
    ("1992-04-04 12:00:00", 0), ("1992-04-05 00:30:00", 1),
    ("1992-10-24 23:59:00", 1), ("1992-10-25 00:00:00", 0),
    ("2026-12-22 10:15:00", 0), ("2026-07-01 10:15:00", 1),
]


# switch, clock, exit code, result line
KIND_CASES = [
    ("/T", "2026-12-22 10:44:09", 43, b"Quarter hour of day (1-96): 43\r\n"),
    ("/T", "2026-12-22 00:00:00", 1, b"Quarter hour of day (1-96): 1\r\n"),
    ("-t", "2026-12-22 23:59:59", 96, b"Quarter hour of day (1-96): 96\r\n"),
    ("/D", "2026-12-22 10:15:00", 22, b"Day of month (1-31): 22\r\n"),
    ("/W", "2026-12-22 10:15:00", 3, b"Day of week (1-7): 3\r\n"),
    ("/M", "2026-12-22 10:15:00", 12, b"Month of year (1-12): 12\r\n"),
    ("/Y", "1992-10-04 09:05:00", 92, b"Year (0-99): 92\r\n"),
    ("/Y", "2026-12-22 10:15:00", 126, b"Year (0-99): 126\r\n"),
    ("/H", "2026-12-22 14:30:00", 14, b"Hour of day (0-23): 14\r\n"),
    ("/:", "2026-12-22 14:30:00", 30, b":Minute of hour (0-59): 30\r\n"),
    ("/R", "2026-12-22 14:30:00", 0, b"Range number: 0\r\n"),
    # A clock without a battery starts before 1980: the counts are negative
    # and are divided towards minus infinity.
    ("/D", "1970-01-01 12:00:00", 1, b"Day of month (1-31): 1\r\n"),
    ("/D", "1975-06-10 12:00:00", 10, b"Day of month (1-31): 10\r\n"),
]


# sundial's help screen between its prompts, CR LF as the console has it.
SUNDIAL_USAGE = (b"\r\nUsage: sundial {type} [range1  ...]\r\n"
         b"Sundial returns an errorlevel based on the command line parameters:\r\n"
         b"\r\n"
         b" {type} Errorlevel or meaning\r\n"
         b"    /Q  Meaning: quiet mode - no display to the console\r\n"
         b"    /T  Errorlevel: Quarter hour of day (1-96)\r\n"
         b"    /W  Errorlevel: Day of week (1-7)\r\n"
         b"    /D  Errorlevel: Day of month (1-31)\r\n"
         b"    /M  Errorlevel: Month of year (1-12)\r\n"
         b"    /Y  Errorlevel: Year (0-99)\r\n"
         b"    /R  Errorlevel: Range number (see note below!)\r\n"
         b"    /H  Errorlevel: Hour of day (0-23)\r\n"
         b"    /:  Errorlevel: :Minute of hour (0-59)\r\n"
         b"  Range mode returns the range number of the first argument that\r\n"
         b"  matches the current time of day.  The arguments are of the form\r\n"
         b"     dd#dd#dd:ssss-eeee/l     where dd is a day of the week (enough\r\n"
         b"  letters to be unique (SU, M, TU, W, TH, F, SA) or WK (Mon-Fri) or\r\n"
         b"  WN (Sat,Sun) or A (all).  Days may be \"or-ed\" together with #:\r\n"
         b"  M#W#F.  ssss is the start time (default: 0), eeee is the end time\r\n"
         b"  (default:2400), and l is the errorlevel (default: ordinal number of\r\n"
         b"  range within the command line, 1st range = errorlevel 1, etc.).  Error\r\n"
         b"  level 0 is returned if NO ranges match!\r\n")


_WEEKS = tree.path("tests", "e2e", "weeks")


def _week_file(key, suffix):
    with open(os.path.join(_WEEKS, f"{key}.{suffix}"), "rb") as f:
        return f.read()


def week_list(key):
    """sunweek /L's list for the view's row of that key, LF-ended, as the
    POSIX suite checks it against sundial."""
    return _week_file(key, "tsv")


def week_report(key):
    """sunweek's report for the view's row of that key up to its "Now",
    LF-ended, as the POSIX suite checks it against the list."""
    return _week_file(key, "report")


def report_before_now(report):
    """A report without its closing part, the answer now, in LF or CR LF."""
    before = report[:report.rindex(b"\nNow")]
    return before[:-1] if before.endswith(b"\r") else before


def week_warnings(key):
    """The warnings part of week_report(key), from its heading ("Warnings:"
    or "No warnings.") on."""
    report = week_report(key)
    heading = max(report.rfind(b"\nWarnings:\n"), report.rfind(b"\nNo warnings.\n"))
    return report[heading + 1:]


# sunweek /P's prompt at each full screen, and a line whose report fills
# several screens of a terminal and of DOS's 50 rows.
PAUSE_PROMPT = b"Press any key to continue . . ."
PAUSED_LINE = ["WK:0800-1700/3", "SA#SU:1000-1400/5", "M#W#F:0900-1200/7"]


def pauses(report_lines, rows):
    """How often /P stops on a screen of rows: pages of rows - 1 lines, the
    prompt on the last row, none after the last page (no line is as wide
    as the screen)."""
    return (len(report_lines) - 1) // (rows - 1)


# Lines as a cmd batch file gives them, and the ranges that a Windows
# program's C runtime reads from them: cmd takes a caret outside quotes
# away, the runtime groups blanks within quotes, reads two quotes within
# quotes as one, and halves backslashes before a quote, an odd one making
# the quote a character.
CMD_RANGES = [
    ('"A:0900\\"-1000"', ['A:0900"-1000']),
    ('A:09\\\\"00-10 00"', ['A:09\\00-10 00']),
    ('"A:0900""-1000"', ['A:0900"-1000']),
    ('A:0900\\-1000 M', ['A:0900\\-1000', 'M']),
    ('A:0900\\\\\\"-1000', ['A:0900\\"-1000']),
    ('^"A:0900 M^"', ['A:0900 M']),
    ('"A:0900^ M" A:0900^-1000', ['A:0900^ M', 'A:0900-1000']),
]


def range_texts(readings):
    """The ranges' texts as a report's readings show them, their
    backslashes unescaped."""
    return [text.replace("\\\\", "\\")
            for text in re.findall(r"^  range \d+, (.*?): ", readings, re.M)]


# Scripts whose errorlevel tests sunweek /B warns about: the shell switch,
# the script's lines, the warning it must give, as LINE: text, and the
# script with the warning's fix applied, which reads clean. Each fault's
# script is otherwise sound, so that the warning is the rule's.
_CMD_TAIL = ["echo off hours", "goto end", ":work", ":weekend", ":na", ":nf", ":end"]
_SH_HEAD = ["#!/bin/sh", "level=0"]
_SH_CASE = ["case $level in", "    1) echo open ;;", "    0) echo closed ;;", "    *) exit 1 ;;",
            "esac"]
_LADDER = ["if errorlevel 9009 goto nf", "if errorlevel 255 goto na", "if errorlevel 1 goto work"]
_OFFICE = "sundial /Q /R WK:0800-1700"
SCRIPT_FAULTS = [
    # The ladder climbs: "if errorlevel 1" takes 2 as well.
    ("/B:CMD", ["@echo off", "sundial /Q /R WK:0800-1700/1 WN/2", "if errorlevel 9009 goto nf",
                "if errorlevel 255 goto na", "if errorlevel 1 goto work",
                "if errorlevel 2 goto weekend", *_CMD_TAIL],
     '6: errorlevel 2 never reaches "if errorlevel 2": "if errorlevel 1" (line 5) takes it first',
     ["@echo off", "sundial /Q /R WK:0800-1700/1 WN/2", "if errorlevel 9009 goto nf",
      "if errorlevel 255 goto na", "if errorlevel 2 goto weekend", "if errorlevel 1 goto work",
      *_CMD_TAIL]),
    # 255 falls into the highest level's branch.
    ("/B:CMD", ["@echo off", "sundial /Q /R WK:0800-1700/1 WN/2", "if errorlevel 9009 goto nf",
                "if errorlevel 2 goto weekend", "if errorlevel 1 goto work", *_CMD_TAIL],
     "4: errorlevel 255 (sundial's no answer) takes the branch of errorlevel 2, goto weekend",
     ["@echo off", "sundial /Q /R WK:0800-1700/1 WN/2", "if errorlevel 9009 goto nf",
      "if errorlevel 255 goto na", "if errorlevel 2 goto weekend", "if errorlevel 1 goto work",
      *_CMD_TAIL]),
    # 255 goes on past a case that names the levels alone.
    ("/B:SH", [*_SH_HEAD, f"{_OFFICE} || level=$?", "case $level in",
               "    1) echo open ;;", "    0) echo closed ;;", "esac"],
     "3: errorlevel 255 (sundial's no answer) goes on untested past the tests to line 8",
     [*_SH_HEAD, f"{_OFFICE} || level=$?", "case $level in", "    255) exit 1 ;;",
      "    1) echo open ;;", "    0) echo closed ;;", "esac"]),
    # cmd's 9009 for a missing program takes no branch of its own.
    ("/B:CMD", ["@echo off", _OFFICE, "if %errorlevel%==255 goto na",
                "if %errorlevel%==1 goto work", *_CMD_TAIL],
     "2: errorlevel 9009 (cmd found no program) goes on untested past the tests to line 6",
     ["@echo off", _OFFICE, "if %errorlevel%==9009 goto nf", "if %errorlevel%==255 goto na",
      "if %errorlevel%==1 goto work", *_CMD_TAIL]),
    # A SET ERRORLEVEL hides the errorlevel from %ERRORLEVEL%.
    ("/B:CMD", ["@echo off", "set errorlevel=0", _OFFICE,
                "if %errorlevel%==9009 goto nf", "if %errorlevel%==255 goto na",
                "if %errorlevel%==1 goto work", *_CMD_TAIL],
     "2: SET ERRORLEVEL makes %ERRORLEVEL% a variable of its own from here on",
     ["@echo off", "set level=0", _OFFICE, "if %errorlevel%==9009 goto nf",
      "if %errorlevel%==255 goto na", "if %errorlevel%==1 goto work", *_CMD_TAIL]),
    # %ERRORLEVEL% in a block is read before the call within it.
    ("/B:CMD", ["@echo off", "if exist ready.txt (", f"  {_OFFICE}",
                "  if %errorlevel% geq 255 goto na", "  if %errorlevel% equ 1 goto work", ")",
                *_CMD_TAIL],
     "4: %ERRORLEVEL% was read when the block that begins on line 2 was, before the call",
     ["@echo off", "if exist ready.txt (", f"  {_OFFICE}", "  if errorlevel 255 goto na",
      "  if errorlevel 1 goto work", ")", *_CMD_TAIL]),
    # A command between the call and its test sets the level tested.
    ("/B:CMD", ["@echo off", _OFFICE, "sort list.txt > sorted.txt",
                "if errorlevel 1 goto work", *_CMD_TAIL],
     "4: the command on line 3, between the call and this test, sets the errorlevel",
     ["@echo off", _OFFICE, *_LADDER, "sort list.txt > sorted.txt", *_CMD_TAIL]),
    ("/B:SH", ["#!/bin/sh", _OFFICE, 'echo "checked"', 'case $? in 1) echo open ;; esac'],
     "4: the command on line 3, between the call and this test, sets the errorlevel",
     ["#!/bin/sh", _OFFICE, "case $? in", "    1) echo open ;;", "    0) echo closed ;;",
      "    *) exit 1 ;;", "esac", 'echo "checked"']),
    # COMMAND.COM's errorlevel is a byte.
    ("/B:DOS", ["@echo off", _OFFICE, *_LADDER, *_CMD_TAIL],
     "3: errorlevel 9009 is no byte",
     ["@echo off", _OFFICE, *_LADDER[1:], *_CMD_TAIL]),
    # A test of a level that no call gives.
    ("/B:CMD", ["@echo off", _OFFICE, *_LADDER[:2], "if %errorlevel%==5 goto weekend",
                _LADDER[2], *_CMD_TAIL],
     '5: "if %errorlevel%==5" is never reached',
     ["@echo off", _OFFICE, *_LADDER, *_CMD_TAIL]),
    # Two windows' levels left to one place.
    ("/B:CMD", ["@echo off", "sundial /Q /R WK:0800-1700/1 WN/2", *_LADDER[:2], *_CMD_TAIL],
     "2: errorlevel 0-2 go on untested past the tests to line 6, together",
     ["@echo off", "sundial /Q /R WK:0800-1700/1 WN/2", *_LADDER[:2],
      "if errorlevel 2 goto weekend", "if errorlevel 1 goto work", *_CMD_TAIL]),
    # A branch to a label that is not there.
    ("/B:CMD", ["@echo off", _OFFICE, *_LADDER[:2], "if errorlevel 1 goto office", *_CMD_TAIL],
     "5: no label :office in the script",
     ["@echo off", _OFFICE, *_LADDER, *_CMD_TAIL]),
    # sh: set -e ends the script at a bare call.
    ("/B:SH", ["#!/bin/sh", "set -e", _OFFICE, "case $? in",
               "    1) echo open ;;", "    0) echo closed ;;", "    *) exit 1 ;;", "esac"],
     "3: under set -e the script ends here for every errorlevel but 0 (set on line 2)",
     ["#!/bin/sh", "set -e", "level=0", f"{_OFFICE} || level=$?", *_SH_CASE]),
    # sh: $? after a test is the test's.
    ("/B:SH", ["#!/bin/sh", _OFFICE, "if [ $? -eq 1 ]; then echo open",
               "elif [ $? -eq 0 ]; then echo closed", "else exit 1", "fi"],
     "4: $? here is the status of the test before it, not the call's (line 2)",
     ["#!/bin/sh", _OFFICE, "level=$?", "if [ $level -eq 1 ]; then echo open",
      "elif [ $level -eq 0 ]; then echo closed", "else exit 1", "fi"]),
    # sh: a level kept only when the call fails.
    ("/B:SH", ["#!/bin/sh", f"{_OFFICE} || level=$?", *_SH_CASE],
     "2: the level's variable keeps what it held before when the call gives 0",
     [*_SH_HEAD, f"{_OFFICE} || level=$?", *_SH_CASE]),
    # What the run alone knows is not read, and not passed.
    ("/B:CMD", ["@echo off", "sundial /Q /R %WINDOW%", "if errorlevel 1 goto work", *_CMD_TAIL],
     "2: not read: a call whose line holds a variable",
     ["@echo off", _OFFICE, *_LADDER, *_CMD_TAIL]),
]


# The system's own change days under EST5EDT (the United States' rules):
# the line, the wall clock's reading then, and the next changes sunweek
# lists, which skip the hour the clock skips and list twice the one it
# shows twice, each said.
SYSTEM_CHANGE_DAYS = [
    # The spring change: 01:59 is followed by 03:00.
    (["SU:0100-0159/1", "SU:0200-0259/2", "SU:0300-0359/3"], "2027-03-13 12:00:00",
     b"The next changes:\n  Sun 03/14/2027 01:00  it answers 1\n"
     b"  Sun 03/14/2027 02:00  the system's clock goes on to 03:00\n"
     b"  Sun 03/14/2027 03:00  it answers 3\n  Sun 03/14/2027 04:00  it answers 0\n"
     b"  Sun 03/21/2027 01:00  it answers 1\n  Sun 03/21/2027 02:00  it answers 2\n"),
    # The autumn change: the hour from 01:00 comes twice.
    (["SU:0100-0129/1", "SU:0130-0159/2"], "2026-10-31 12:00:00",
     b"The next changes:\n  Sun 11/01/2026 01:00  it answers 1\n"
     b"  Sun 11/01/2026 01:30  it answers 2\n"
     b"  Sun 11/01/2026 02:00  the system's clock goes back to 01:00\n"
     b"  Sun 11/01/2026 01:00  it answers 1\n  Sun 11/01/2026 01:30  it answers 2\n"
     b"  Sun 11/01/2026 02:00  it answers 0\n"),
]
