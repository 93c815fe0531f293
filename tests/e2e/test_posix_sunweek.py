"""sunweek end to end: its list of a week against sundial's own answers at
each interval's edges, its warnings, its report and its exit codes."""

import calendar
import datetime
import fcntl
import glob
import os
import re
import struct
import subprocess
import tempfile
import termios
import unittest

import pyte

from cases import (FIRST_SUNDAY, FIXES, LADDER_LINES, PAUSE_PROMPT, PAUSED_LINE, SCRIPT_FAULTS,
                   SYSTEM_CHANGE_DAYS,
                   TUESDAY_1015, VIEW, WARNINGS, ladder_moments, pauses, report_before_now, view_of, week_list,
                   week_report)
from harness import (Pinned, UNREADABLE, UNREADABLE_REASON, build_target, check_script, environment,
                     run, run_script)
from programs import BUILD_PROGRAMS
from runs import RunCheck

SUNDIAL = BUILD_PROGRAMS["sundial"]
SUNWEEK = BUILD_PROGRAMS["sunweek"]

DAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]


def sunweek(args, fake=TUESDAY_1015, tz="UTC0"):
    return run([SUNWEEK, *args], fake=fake, tz=tz, terminal=False)


def intervals(listing):
    """The /L lines as (day, first, last, errorlevel, range, illegal)."""
    rows = []
    for line in listing.decode("ascii").split("\n")[:-1]:
        fields = line.split("\t")
        rows.append((fields[0], fields[1], fields[2], int(fields[3]), int(fields[4]),
                     fields[5:] == ["illegal"]))
    return rows


def minute_of(day, clock):
    hours, minutes = map(int, clock.split(":"))
    return DAYS.index(day) * 1440 + hours * 60 + minutes


def clock_at(minute):
    """libfaketime's reading of a minute of the test week, mid-minute."""
    moment = datetime.datetime(*FIRST_SUNDAY) + datetime.timedelta(minutes=minute, seconds=30)
    return moment.strftime("%Y-%m-%d %H:%M:%S")


def sundial_line(line):
    """The line as sundial runs it here: without sunweek's own switches,
    quiet, and in range mode for a line of ranges alone, as sunweek reads
    such a line."""
    line = [word for word in line if not (word[:1] in "/-" and word[1:].upper() in ("L", "P"))]
    if any(word[:1] in "/-" for word in line):
        return ["/Q", *line]
    return ["/Q", "/R", *line]


class Pauses(RunCheck):
    """/P on a terminal: a screen at a time, each waiting for a key."""
    ROWS, COLUMNS = 24, 100

    def test_each_screen_is_full_and_none_scrolls_away_unread(self):
        unpaged = sunweek(PAUSED_LINE)
        report = unpaged.stdout.decode().split("\n")[:-1]
        paged = run([SUNWEEK, "/P", *PAUSED_LINE], fake=TUESDAY_1015, tz="UTC0",
                    keys=[(PAUSE_PROMPT, b"x")] * 10, screen=(self.ROWS, self.COLUMNS))
        self.assertEqual(paged.code, unpaged.code)
        pages = paged.terminal.split(PAUSE_PROMPT)
        self.assertEqual(len(pages) - 1, pauses(report, self.ROWS))
        self.assertGreaterEqual(len(pages), 3)
        shown = pyte.Screen(self.COLUMNS, self.ROWS)
        shown.set_mode(pyte.modes.LNM)  # the terminal's LF is a new line
        stream = pyte.ByteStream(shown)
        page_lines = self.ROWS - 1
        for number, page in enumerate(pages[:-1]):
            stream.feed(page + PAUSE_PROMPT)
            with self.subTest(page=number):
                first = number * page_lines
                self.assertEqual([row.rstrip() for row in shown.display],
                                 report[first:first + page_lines] + [PAUSE_PROMPT.decode()])
        # Each prompt gone with its key: the last screen is the report's end.
        stream.feed(pages[-1])
        self.assertEqual([row.rstrip() for row in shown.display],
                         report[-page_lines:] + [""])

    def test_on_a_terminal_narrower_than_its_rows_no_row_scrolls_away_unread(self):
        # 40 columns: a report row takes as many screen rows as it fills.
        # Each screen at its prompt shows a run of the report's screen rows
        # that begins no later than the row after the last one shown before.
        rows, columns = 24, 40
        report = sunweek(PAUSED_LINE).stdout.decode().split("\n")[:-1]
        wrapped = [line[i:i + columns].rstrip() for line in report
                   for i in range(0, max(len(line), 1), columns)]
        paged = run([SUNWEEK, "/P", *PAUSED_LINE], fake=TUESDAY_1015, tz="UTC0",
                    keys=[(PAUSE_PROMPT, b"x")] * 40, screen=(rows, columns))
        pages = paged.terminal.split(PAUSE_PROMPT)
        self.assertGreaterEqual(len(pages), 5)
        shown = pyte.Screen(columns, rows)
        shown.set_mode(pyte.modes.LNM)
        stream = pyte.ByteStream(shown)
        first, last = 0, -1
        for number, page in enumerate(pages[:-1]):
            stream.feed(page + PAUSE_PROMPT)
            display = [row.rstrip() for row in shown.display]
            with self.subTest(page=number):
                self.assertEqual(display[-1], PAUSE_PROMPT.decode()[:columns])
                above = display[:-1]
                first = next((at for at in range(first, len(wrapped))
                              if wrapped[at:at + len(above)] == above), None)
                self.assertIsNotNone(first, display)
                self.assertLessEqual(first, last + 1, display)
                last = first + len(above) - 1

    def test_a_terminal_that_is_not_the_controlling_one_gets_each_prompt_ended(self):
        # Standard output a terminal of 24 rows, but no controlling
        # terminal to read a key from: each page's prompt goes to standard
        # error and ends its line there, and its erasing, two CRs, each as
        # written (a CR at the end of a piece, and no LF after it).
        master, slave = os.openpty()
        try:
            fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 100, 0, 0))
            env = environment(TUESDAY_1015, "UTC0", None)
            done = subprocess.run([*build_target().argv([SUNWEEK, "/P", *PAUSED_LINE])],
                                  stdin=subprocess.DEVNULL, stdout=slave, stderr=subprocess.PIPE,
                                  start_new_session=True, env=env, timeout=20)
        finally:
            os.close(slave)
            os.close(master)
        report = sunweek(PAUSED_LINE).stdout.decode().split("\n")[:-1]
        page = PAUSE_PROMPT + b"\n\r" + b" " * len(PAUSE_PROMPT) + b"\r"
        self.assertEqual(done.stderr, page * pauses(report, 24))
        self.assertGreaterEqual(pauses(report, 24), 2)

    def test_never_stops_where_its_output_is_no_terminal(self):
        # A terminal to read keys from, standard output a file: no key is
        # typed, and a wait would not end.
        paged = run([SUNWEEK, "/P", *PAUSED_LINE], fake=TUESDAY_1015, tz="UTC0")
        unpaged = sunweek(PAUSED_LINE)
        self.assertEqual((paged.code, paged.stdout, paged.stderr), (unpaged.code, unpaged.stdout, b""))


class List(RunCheck):
    def test_each_interval_is_what_sundial_answers_at_its_edges(self):
        for index, row in view_of("posix"):
            line = row["line"]
            with self.subTest(line=line):
                done = sunweek(["/L", *line], tz=row["tz"])
                self.assertEqual(done.code, row["code"])
                # The list the Windows and DOS suites compare with.
                self.assertEqual(done.stdout, week_list(index))
                rows = intervals(done.stdout)
                if not rows:
                    # A kind whose answer depends on the date: no week.
                    self.assertIn("depends on the date", row["said"])
                    continue
                # From Sunday 00:00 to Saturday 23:59, none across midnight.
                expected_start = 0
                for day, first, last, level, _, illegal in rows:
                    self.assertEqual(minute_of(day, first), expected_start, (day, first))
                    self.assertEqual(minute_of(day, last) // 1440, minute_of(day, first) // 1440)
                    expected_start = minute_of(day, last) + 1
                    if illegal:
                        self.assertEqual(level, 255)
                self.assertEqual(expected_start, 7 * 1440)
                for day, first, last, level, _, _ in rows:
                    for clock in sorted({first, last}):
                        result = run([SUNDIAL, *sundial_line(line)],
                                     fake=clock_at(minute_of(day, clock)), tz="UTC0",
                                     terminal=False)
                        self.assertEqual(result.code, level, (day, clock))

    def test_the_fields_of_a_line(self):
        done = sunweek(["/L", "WK:0800-1700/3", "Q:0900"])
        self.assertEqual(done.stdout.decode().split("\n")[:4],
                         ["Sun\t00:00\t23:59\t255\t2\tillegal",
                          "Mon\t00:00\t07:59\t255\t2\tillegal",
                          "Mon\t08:00\t17:00\t3\t1",
                          "Mon\t17:01\t23:59\t255\t2\tillegal"])

    def test_any_number_of_ranges(self):
        # Past the ranges whose readings are kept, the rest are read from
        # their text; the last of 300 decides all but the first minute.
        line = ["A:0000-0000/1"] * 299 + ["A/7"]
        done = sunweek(["/L", *line])
        self.assertEqual(done.code, 1)  # 298 ranges decide nothing
        self.assertEqual(done.stdout.decode().split("\n")[:2],
                         ["Sun\t00:00\t00:00\t1\t1", "Sun\t00:01\t23:59\t7\t300"])
        for clock, level in (("2026-12-20 00:00:30", 1), ("2026-12-20 00:01:30", 7)):
            result = run([SUNDIAL, "/Q", "/R", *line], fake=clock, tz="UTC0", terminal=False)
            self.assertEqual(result.code, level)
        done = sunweek(["A"] * 130)
        self.assertEqual(done.code, 1)
        self.assertIn(b"sunweek: 130 ranges, 129 warnings; exit code 1\n", done.stdout)


class Warnings(RunCheck):
    def test_each_warning_and_the_exit_code_it_gives(self):
        for line, said in WARNINGS:
            with self.subTest(line=line):
                done = sunweek(line)
                self.assertEqual(done.code, 1)
                self.assertIn(said.encode(), done.stdout)
                self.assertEqual(sunweek(["/L", *line]).code, 1)

    def test_a_switch_that_only_begins_as_sunweeks_is_sundials(self):
        # sundial takes /LX for a switch of no kind: its help screen.
        done = sunweek(["/LX", "A"])
        self.assertEqual(done.code, 1)
        self.assertTrue(done.stdout.startswith(b"sunweek: 1 range, 2 warnings"), done.stdout)
        self.assertIn(b"no /R: sundial shows its help screen and returns 255", done.stdout)
        self.assertIn(b"/LX is read as a switch, and sundial ignores it", done.stdout)

    def test_the_usual_day_names_mean_their_own_day(self):
        # A word that begins with its day's short or full name, in any
        # form: the plural, the usual four-letter ones.
        for word in ("MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN", "ALL", "MO", "FR",
                     "MONDAY", "SUNDAY", "THURSDAY", "MONDAYS", "TUES", "WEDS", "THURS",
                     "FRIDAYS", "SUNDAYS", "SATURDAYS"):
            with self.subTest(word=word):
                done = sunweek([word])
                self.assertEqual(done.code, 0, done.stdout)
                self.assertIn(b"\nNo warnings.\n", done.stdout)

    def test_lines_that_hold_no_surprise_get_no_warning(self):
        # A sign before a time is part of its number; a window of one
        # minute holds; a level of 254 is a script's own.
        for line, tz in ((["A:+0800-0900"], "UTC0"), (["A:0900-0900/2"], "UTC0"),
                         (["A/254"], "UTC0"), (["WK:0000-2400"], "UTC0"),
                         # A window that starts where one of the same level
                         # ends: the shared minute's answer is the same.
                         (["WK:0800-1700/1", "WK:1700-1800/1"], "UTC0"),
                         # The fix of WK:08-17, and minutes after midnight
                         # that cannot be hours.
                         (["WK:0800-1700"], "UTC0"), (["A:0-30"], "UTC0"), (["A:0-1200"], "UTC0"),
                         # A pasted call's fix, and a day that begins as a
                         # tool's name does.
                         (["/Q", "/R", "WK:0800-1700"], "UTC0"), (["SUNDAY"], "UTC0"),
                         # The hour that the April Sunday reads back as the
                         # one before gives the same answers.
                         (["SU:0100-0259/2"], "EST5EDT"), (["WK:0800-1700"], "EST5EDT"),
                         # The tools' zone of TZ has no daylight time: no
                         # hour is read back.
                         (["SU:0200-0259/2"], "EST5"), (["SU:0200-0259/2"], "GMT0")):
            with self.subTest(line=line):
                done = sunweek(line, tz=tz)
                self.assertEqual(done.code, 0, done.stdout)
                self.assertIn(b"\nNo warnings.\n", done.stdout)

    def test_a_report_that_cannot_be_written_is_said_so_with_255(self):
        # A full disk and a closed output; the line itself has no warning.
        # The real clock: libfaketime, loaded first, would take the closed
        # descriptor for a file of its own.
        for where in (">/dev/full", ">&-"):
            for args in (["/L", "A"], ["A"]):
                with self.subTest(where=where, args=args):
                    done = run([SUNWEEK, *args], tz="UTC0", terminal=False,
                               wrapper=("sh", "-c", f'exec "$@" {where}', "sh"))
                    self.assertEqual(done.code, 255)
                    self.assertEqual(done.stderr, b"sunweek: the report could not be written: "
                                     b"standard output took no more\n")

    def test_a_kind_switch_alone_shows_the_week_sundial_answers(self):
        # sundial /H answers the hour: a line of no range but its kind.
        self.assertTrue(sunweek(["/L", "/H"]).stdout.startswith(
            b"Sun\t00:00\t00:59\t0\t0\nSun\t01:00\t01:59\t1\t0\n"))
        for line, now in ((["/H"], b"Now, Tue 10:15: sundial answers 10 "),
                          (["/Q", "/T"], b"Now, Tue 10:15: sundial answers 42 ")):
            with self.subTest(line=line):
                done = sunweek(line)
                self.assertEqual(done.code, 0)
                self.assertTrue(done.stdout.startswith(b"sunweek: 0 ranges, 0 warnings"), done.stdout)
                self.assertIn(b"\nThe week, a mark a quarter hour:\n", done.stdout)
                self.assertIn(now, done.stdout)

    def test_no_ranges_give_the_usage_and_255(self):
        for args in ([], ["/Q", "/R"], ["/L"]):
            with self.subTest(args=args):
                done = sunweek(args)
                self.assertEqual(done.code, 255)
                self.assertEqual(done.stdout, b"")
                self.assertIn(b"Usage: sunweek [/L] [/P] [/G:CMD|/G:DOS|/G:SH] range1 [range2 ...]", done.stderr)


NEVER = ["SU:0000-0000/9"] * 256  # ranges that hold at one minute of the week


# What the report (or with /L first, the list) says of a line, as sundial
# reads it: each a fault that no other test told from the right reading.
READINGS = [
    # A day word that only begins a keyword's spelling is warned.
    (["AL"], b"AL is read as A: every day"),
    # A window to Saturday 23:58 leaves the week's last minute out.
    (["/L", "SA:2300-2358/3"], b"Sat\t23:00\t23:58\t3\t1\nSat\t23:59\t23:59\t0\t0\n"),
    # Every quarter hour and every minute has its own answer.
    (["/L", "/Q", "/T", "A"], b"Sun\t00:00\t00:14\t1\t0\nSun\t00:15\t00:29\t2\t0\n"),
    (["/L", "/:", "A"], b"Sun\t00:00\t00:00\t0\t0\nSun\t00:01\t00:01\t1\t0\n"),
    # The day of the week is a week's answer, shown as one.
    (["/W", "A"], b"The week, a mark a quarter hour"),
    # Any /R makes a kind switch one that comes after it, /Q or not.
    (["/R", "/H", "A"], b"/H comes after /R: sundial answers the hour, not the ranges"),
    # The days in words, Monday first as the picture has them.
    (["SU#M:0800-0900"], b"range 1, SU#M:0800-0900: Monday and Sunday, 08:00 through 09:00"),
    # Now, for another kind than ranges: its own answer.
    (["/H", "A"], b"Now, Tue 10:15: sundial answers 10 (sundial's answer)."),
    # The line's bytes as typed: a backslash doubled, ~ and a blank as they are.
    (["X\\Y"], b"X\\\\Y is no day"),
    (["X~"], b"X~ is no day"),
    (["X Y"], b"X Y is no day"),
    # A range after an unknown day: sundial ends before it, at all of its
    # minutes or at those that earlier ranges leave.
    (["X", "WK"], b"range 2, WK:\n    decides no minute: at all of its minutes sundial ends first at "
                  b"range 1's\n    unknown day\n"),
    (["M", "X", "WK"], b"range 3, WK:\n    decides no minute: earlier ranges hold at some of its "
                       b"minutes, and at the\n    others sundial ends first at range 2's unknown day\n"),
    # The answers that depend on the date: two whole sentences.
    (["/D", "A"], b"/D: sundial answers the day of the month, not the ranges. That answer\n"
                  b"    depends on the date, not on the minute of the week, so no week is shown.\n"),
    # A call pasted with the program's path, as cmd and DOS have it.
    (["C:\\TOOLS\\SUNDIAL.EXE", "A"], b"C:\\\\TOOLS\\\\SUNDIAL.EXE is a tool's name, not a range"),
    # Past the 256 ranges whose readings are kept: the next is read, and
    # each keeps its own text.
    (["/L", *NEVER, "A/7"], b"Sun\t00:01\t23:59\t7\t257\n"),
    ([*NEVER, "A/7", "XQ:1000"], b"range 258, XQ:1000:\n    XQ is no day"),
    # An unknown day is told at the minutes sundial meets it, which are
    # its range's, past the kept 256 too; one after it is met at none.
    ([*NEVER, "M#XZ:0800-0900"], b"XZ is no day: sundial ends with \"Illegal day specified\" and "
                                 b"255 at Sun\n    00:01-23:59, Mon-Sat all day\n"),
    (["M#X:0800-0900", "Y"], b"Y is no day: sundial ends with \"Illegal day specified\" and 255 "
                             b"at no\n    minute: earlier ranges always hold first\n"),
]


# The answer now and its next changes: the line, the clock, TZ, and what
# follows "Now".
NOW_CASES = [
    # Now at an edge: the same answer a week on is no change.
    (["TU:1000-1100/2"], "2026-12-22 10:00:30", "UTC0",
     b"Now, Tue 10:00: sundial answers 2 (range 1).\nThe next changes:\n"
     b"  Tue 12/22/2026 11:01  it answers 0\n  Tue 12/29/2026 10:00  it answers 2\n"
     b"  Tue 12/29/2026 11:01  it answers 0\n  Tue 01/05/2027 10:00  it answers 2\n"
     b"  Tue 01/05/2027 11:01  it answers 0\n"),
    # A change's date across the autumn change, whose day has 25 hours
    # (the system's, which is said), and across the spring change's 23.
    (["M:0900-1000/3"], "2026-10-24 12:00:00", "EST5EDT",
     b"The next changes:\n  Mon 10/26/2026 09:00  it answers 3\n  Mon 10/26/2026 10:01  it answers 0\n"
     b"  Sun 11/01/2026 02:00  the system's clock goes back to 01:00\n"
     b"  Mon 11/02/2026 09:00  it answers 3\n  Mon 11/02/2026 10:01  it answers 0\n"
     b"  Mon 11/09/2026 09:00  it answers 3\n"),
    (["M:0900-1000/3"], "2027-04-03 12:00:00", "EST5EDT",
     b"The next changes:\n  Mon 04/05/2027 09:00  it answers 3\n  Mon 04/05/2027 10:01  it answers 0\n"
     b"  Mon 04/12/2027 09:00  it answers 3\n  Mon 04/12/2027 10:01  it answers 0\n"
     b"  Mon 04/19/2027 09:00  it answers 3\n"),
    # Five changes, across as many weeks as they take.
    (["SU:1000-1100/2"], TUESDAY_1015, "UTC0",
     b"The next changes:\n  Sun 12/27/2026 10:00  it answers 2\n  Sun 12/27/2026 11:01  it answers 0\n"
     b"  Sun 01/03/2027 10:00  it answers 2\n  Sun 01/03/2027 11:01  it answers 0\n"
     b"  Sun 01/10/2027 10:00  it answers 2\n"),
    # sundial's calendar ends with 2099: from then on it answers 255.
    (["A/3"], Pinned(calendar.timegm((2099, 12, 31, 23, 59, 0))), "UTC0",
     b"The next changes:\n  Fri 01/01/2100 00:00  it answers 255: sundial reads no date past 2099\n"),
    (["WK:0800-1700/4"], Pinned(calendar.timegm((2099, 12, 31, 12, 0, 0))), "UTC0",
     b"The next changes:\n  Thu 12/31/2099 17:01  it answers 0\n"
     b"  Fri 01/01/2100 00:00  it answers 255: sundial reads no date past 2099\n"),
]


class Readings(RunCheck):
    def test_now_and_the_next_changes(self):
        for line, fake, tz, said in NOW_CASES:
            with self.subTest(line=line, fake=fake):
                done = sunweek(line, fake=fake, tz=tz)
                self.assertTrue(done.stdout.endswith(said), done.stdout[-300:])

    def test_each_line_reads_as_sundial_reads_it(self):
        for line, said in READINGS:
            with self.subTest(line=line[:4]):
                done = sunweek(line)
                self.assertIn(said, done.stdout)


class Example(RunCheck):
    def test_a_ci_job_checks_a_line(self):
        check_script(self, "check-line.sh", [(TUESDAY_1015, b"the line holds no surprise")])


INTERVAL = re.compile(r"^  (\w\w\w) (\d\d:\d\d)-(\d\d:\d\d)  errorlevel +(\d+)  "
                      r"(?:range (\d+)|Illegal day specified, range (\d+)|no range|sundial's)", re.M)


class Report(RunCheck):
    def test_each_report_says_what_it_should_and_tells_its_list(self):
        # The reports that the other platforms and the week page are held
        # to: each interval of the list in words, in the list's order.
        for index, row in view_of("posix"):
            with self.subTest(line=row["line"]):
                done = sunweek(row["line"], tz=row["tz"])
                self.assertEqual(done.code, row["code"])
                self.assertIn(row["said"].encode("latin-1"), done.stdout)
                self.assertTrue(done.stdout.startswith(
                    f"sunweek: {len([w for w in row['line'] if w[:1] not in '/-'])} range".encode()))
                report = report_before_now(done.stdout) if b"\nNow" in done.stdout else done.stdout
                self.assertEqual(report, week_report(index))
                listed = [(d, f, l, int(e), int(r or i or 0), bool(i))
                          for d, f, l, e, r, i in INTERVAL.findall(report.decode())]
                self.assertEqual(listed, intervals(week_list(index)))

    def test_fits_79_columns_in_printable_ascii(self):
        for line in [row["line"] for row in VIEW] + [w[0] for w in WARNINGS]:
            with self.subTest(line=line):
                text = sunweek(line).stdout
                self.assertTrue(text)
                self.assertRegex(text, rb"^[ -~\n]*$")
                for row in text.decode().split("\n"):
                    self.assertLessEqual(len(row), 79, row)

    def test_the_picture_marks_each_answer_and_now(self):
        text = sunweek(["/Q", "/R", "WK:0800-1200/3", "WK:1300-1700/3", "WN/2"]).stdout.decode()
        rows = {row[2:4]: row[5:] for row in text.split("\n") if re.match(r"[ >] \d\d ", row)}
        self.assertEqual(len(rows), 24)
        self.assertEqual(rows["07"], "2222 0000 0000 0000 0000 0000 2222")
        self.assertEqual(rows["10"], "2222 3333 3333 3333 3333 3333 2222")
        # 12:00 is the first window's last minute: that quarter holds two answers.
        self.assertEqual(rows["12"], "2222 *000 *000 *000 *000 *000 2222")
        self.assertIn("      Sun  Mon  TUE  Wed  Thu  Fri  Sat\n", text)
        self.assertIn("\n> 10 ", text)
        # The same errorlevel, one mark, and the ranges that give it.
        self.assertIn("  3   errorlevel   3  ranges 1 and 2\n", text)
        self.assertIn("  2   errorlevel   2  range 3\n", text)
        self.assertIn("  0   errorlevel   0  no range holds\n", text)
        self.assertIn("  *   more than one answer in the quarter hour\n", text)
        self.assertIn("  >   now, TUE 10:15\n", text)
        self.assertIn("  Mon 08:00-12:00  errorlevel   3  range 1: WK:0800-1200/3\n", text)

    def test_marks_stay_distinct_until_they_run_out(self):
        # Errorlevels past 61 take the marks no present one has, from z.
        text = sunweek(["A:0000-0000/100", "A:0001-0001/200", "A:0002-0002/3"]).stdout.decode()
        self.assertIn("  z   errorlevel 100  range 1\n", text)
        self.assertIn("  y   errorlevel 200  range 2\n", text)
        self.assertIn("  3   errorlevel   3  range 3\n", text)
        # 62 levels and no range's 0: 63 answers for 62 marks.
        line = [f"A:{m // 60:02d}{m % 60:02d}-{m // 60:02d}{m % 60:02d}/{m + 1}" for m in range(62)]
        text = sunweek(line).stdout.decode()
        self.assertIn("  +   errorlevels 62: more answers than marks\n", text)

    def test_now_and_the_next_changes(self):
        # Only a change of the answer counts: 12:01 answers 3 as before.
        text = sunweek(["A:0800-1200/3", "A:1200-1700/3", "SA/5"]).stdout
        self.assertTrue(text.endswith(b"\nNow, Tue 10:15: sundial answers 3 (range 1).\n"
                                      b"The next changes:\n"
                                      b"  Tue 12/22/2026 17:01  it answers 0\n"
                                      b"  Wed 12/23/2026 08:00  it answers 3\n"
                                      b"  Wed 12/23/2026 17:01  it answers 0\n"
                                      b"  Thu 12/24/2026 08:00  it answers 3\n"
                                      b"  Thu 12/24/2026 17:01  it answers 0\n"), text)
        # Across the week's end: from Saturday to Sunday.
        text = sunweek(["SA/5"], fake="2026-12-26 12:00:00").stdout
        self.assertIn(b"The next changes:\n  Sun 12/27/2026 00:00  it answers 0\n"
                      b"  Sat 01/02/2027 00:00  it answers 5\n", text)
        text = sunweek(["A/4"]).stdout
        self.assertTrue(text.endswith(b"answers 4 (range 1).\nIt answers the same all week.\n"),
                        text)

    def test_a_clock_that_cannot_be_read_leaves_out_now(self):
        done = sunweek(["WK"], fake=UNREADABLE)
        self.assertEqual(done.code, 0)
        self.assertTrue(done.stdout.endswith(b"\nNow: not shown: the clock cannot be read: "
                                             + UNREADABLE_REASON + b"\n"), done.stdout)

    def test_a_clock_past_2099_is_warned_with_the_255_it_gives(self):
        done = sunweek(["WK"], fake=Pinned(calendar.timegm((2100, 1, 5, 10, 0, 0))))
        self.assertEqual(done.code, 1)
        self.assertIn(b"1 range, 1 warning; exit code 1\n", done.stdout)
        self.assertIn(b"  the line:\n    the clock reads a date past 2099, where sundial's calendar "
                      b"ends: it\n    answers 255 now, whatever the line; set the clock to 2099 or "
                      b"earlier\n", done.stdout)
        self.assertTrue(done.stdout.endswith(
            b"\nNow: sundial answers 255: the clock reads a date past 2099.\n"), done.stdout)
        # As sundial answers then.
        self.assertEqual(run([BUILD_PROGRAMS["sundial"], "/Q", "/R", "WK"],
                             fake=Pinned(calendar.timegm((2100, 1, 5, 10, 0, 0))),
                             tz="UTC0").code, 255)

    def test_now_is_read_as_sundial_reads_it(self):
        # The tools' zone: under TZ=JST-9, 2026-12-22 20:00 UTC is already
        # Wednesday 05:00.
        text = sunweek(["W:0500-0600"], fake="2026-12-22 20:00:00", tz="UTC0").stdout
        self.assertIn(b"Now, Tue 20:00", text)
        pinned = Pinned(calendar.timegm((2026, 12, 22, 20, 0, 0)))
        text = sunweek(["W:0500-0600"], fake=pinned, tz="JST-9").stdout
        self.assertIn(b"Now, Wed 05:00: sundial answers 1 (range 1)", text)


# Lines whose answers in the hour from 02:00 on the tools' April Sunday
# differ from those of the hour before, which sundial reads then, and the
# first such minute.
APRIL_SUNDAY = [(["SU:0200-0259/2"], 0), (["A:0000-0159/1", "A:0200-0300/2"], 0),
                (["SU:0130-0330/6"], 0), (["WN:0000-0230/3"], 31), (["/H"], 0)]


class AprilSunday(RunCheck):
    def test_a_line_is_warned_with_what_sundial_answers_in_that_hour(self):
        for line, minute in APRIL_SUNDAY:
            with self.subTest(line=line):
                done = run([SUNWEEK, *line], tz="EST5EDT", terminal=False,
                           extra_env={"SUNDIAL_NOW": "2027-01-03 12:00"})
                self.assertEqual(done.code, 1)
                said = " ".join(done.stdout.decode().split())
                found = re.search(r"sundial reads the clock's 02:00-02:59 as 01:00-01:59 \(next on "
                                  r"04/04/2027\): at 02:(\d\d) it answers (\d+), where the week "
                                  r"shows (\d+); give 01:00-01:59 the answers of 02:00-02:59, or "
                                  r"set TZ without a daylight name \(TZ=EST5\)", said)
                self.assertIsNotNone(found, said)
                self.assertEqual(int(found.group(1)), minute)
                # sundial at that minute, and the week at it a week later.
                args = line if line[0].startswith("/") else ["/Q", "/R", *line]
                at = f"2027-04-04 02:{minute:02d}"
                self.assertEqual(run([SUNDIAL, "/Q", *args], tz="EST5EDT",
                                     extra_env={"SUNDIAL_NOW": at}).code, int(found.group(2)))
                self.assertEqual(run([SUNDIAL, "/Q", *args], tz="EST5EDT",
                                     extra_env={"SUNDIAL_NOW": f"2027-04-11 02:{minute:02d}"}).code,
                                 int(found.group(3)))
                # The fix as it says: a zone without daylight time.
                fixed = run([SUNWEEK, *line], tz="EST5", terminal=False)
                self.assertNotIn(b"sundial reads the clock", fixed.stdout)


class NextChangesAsRead(RunCheck):
    """The next changes are those sundial will show: on the tools' April
    Sunday its hour from 02:00 answers as the hour before."""

    def test_each_listed_change_is_one_that_sundial_makes(self):
        for line in (["SU:0100-0159/1", "SU:0200-0259/2", "SU:0300-0359/3"], ["SU:0130-0330/6"],
                     ["WN:0000-0230/3"]):
            with self.subTest(line=line):
                done = run([SUNWEEK, *line], tz="EST5EDT", terminal=False,
                           extra_env={"SUNDIAL_NOW": "2027-04-03 12:00"})
                listed = re.findall(rb"^  \w{3} (\d\d)/(\d\d)/(\d{4}) (\d\d):(\d\d)  it answers (\d+)$",
                                    done.stdout, re.M)
                self.assertEqual(len(listed), 5, done.stdout)
                for month, day, year, hours, minutes, level in listed:
                    at = datetime.datetime(int(year), int(month), int(day), int(hours),
                                           int(minutes))
                    before = at - datetime.timedelta(minutes=1)

                    def answer(moment):
                        return run([SUNDIAL, "/Q", "/R", *line], tz="EST5EDT",
                                   extra_env={"SUNDIAL_NOW": moment.strftime("%Y-%m-%d %H:%M")}).code

                    self.assertEqual(answer(at), int(level), at)
                    self.assertNotEqual(answer(before), int(level), before)
        done = run([SUNWEEK, "SU:0100-0159/1", "SU:0200-0259/2", "SU:0300-0359/3"], tz="EST5EDT",
                   terminal=False, extra_env={"SUNDIAL_NOW": "2027-04-03 12:00"})
        self.assertTrue(done.stdout.endswith(
            b"The next changes:\n  Sun 04/04/2027 01:00  it answers 1\n"
            b"  Sun 04/04/2027 03:00  it answers 3\n  Sun 04/04/2027 04:00  it answers 0\n"
            b"  Sun 04/11/2027 01:00  it answers 1\n  Sun 04/11/2027 02:00  it answers 2\n"),
            done.stdout)


def instant_in(tz, date, clock):
    """The UTC instant at which the system's zone reads a wall clock: its
    first such instant, for a reading shown twice."""
    done = subprocess.run(["date", "-d", f"{date} {clock}", "+%s"], env={"TZ": tz, "LC_ALL": "C"},
                          check=True, capture_output=True, text=True)
    return int(done.stdout)


class SystemChangeDays(RunCheck):
    """On the days the system's own zone moves its clock, the next changes
    are those that sundial, reading the system's wall clock, makes: none
    in the hour it skips, and those of the hour it shows twice twice, each
    said; each listed change is held to sundial at that real instant and
    the minute before."""

    def test_the_changes_are_those_sundial_makes_on_the_real_clock(self):
        for line, reading, said in SYSTEM_CHANGE_DAYS:
            with self.subTest(line=line):
                done = sunweek(line, fake=reading, tz="EST5EDT")
                self.assertTrue(done.stdout.endswith(said), done.stdout[-400:])
                moved_back = set()
                checked = 0
                for entry in re.finditer(rb"^  \w{3} (\d\d)/(\d\d)/(\d{4}) (\d\d:\d\d)  (it answers "
                                         rb"(\d+)|the system's clock goes back)", done.stdout, re.M):
                    month, day, year, clock = (group.decode() for group in entry.groups()[:4])
                    date = f"{year}-{month}-{day}"
                    if entry.group(6) is None:
                        moved_back.add(date)
                        continue
                    at = instant_in("EST5EDT", date, clock)
                    # After the clock went back, the reading is its second.
                    if date in moved_back and clock < "02:00":
                        at += 3600

                    def answer(seconds):
                        return run([SUNDIAL, "/Q", "/R", *line], tz="EST5EDT",
                                   fake=Pinned(seconds)).code

                    self.assertEqual(answer(at), int(entry.group(6)), (date, clock))
                    self.assertNotEqual(answer(at - 60), int(entry.group(6)), (date, clock))
                    checked += 1
                self.assertGreater(checked, 3)


class Fixes(RunCheck):
    def test_each_fix_does_what_it_says(self):
        for line, fix, fixed in FIXES:
            with self.subTest(line=line, fix=fix):
                warned = sunweek(line)
                self.assertEqual(warned.code, 1)
                self.assertIn(" ".join(fix.split()), " ".join(warned.stdout.decode().split()))
                done = sunweek(fixed)
                self.assertEqual(done.code, 0, done.stdout.decode())
                self.assertIn(b"\nNo warnings.\n", done.stdout)


class Ladders(RunCheck):
    """A ladder written for a line (/G:SH) takes, at a moment of every
    interval of the week, the branch of the errorlevel sundial gives then,
    under sh and zsh, with and without set -e."""

    def test_each_branch_is_taken_when_sundial_answers_its_level(self):
        for line in LADDER_LINES:
            with self.subTest(line=line):
                written = sunweek(["/G:SH", *line])
                listed = sunweek(["/L", *line])
                # The list's exit code: 1 for a line with a warning (/H alone).
                self.assertEqual((written.code, written.stderr), (listed.code, b""))
                with tempfile.NamedTemporaryFile("wb", suffix=".sh", delete=False) as f:
                    f.write(written.stdout)
                moments = ladder_moments(listed.stdout)
                levels = set()
                for moment, level in moments:
                    answer = run([SUNDIAL, *(line if "/Q" in line else ["/Q", "/R", *line])],
                                 tz="EST5EDT", extra_env={"SUNDIAL_NOW": moment}).code
                    self.assertEqual(answer, level, moment)
                    levels.add(level)
                    for shell, options in (("/bin/sh", []), ("/usr/bin/zsh", ["-e"])):
                        done = run_script(f.name, shell=shell, options=options, tz="EST5EDT",
                                          extra_env={"SUNDIAL_NOW": moment})
                        self.assertEqual((done.returncode, done.stdout),
                                         (0, f"errorlevel {level}\n".encode()), (moment, shell))
                self.assertGreater(len(levels), 1 if line != ["A/3"] else 0)

    def test_no_answer_and_no_program_take_their_own_branches(self):
        written = sunweek(["/G:SH", "WK", "X"]).stdout
        with tempfile.NamedTemporaryFile("wb", suffix=".sh", delete=False) as f:
            f.write(written)
        done = run_script(f.name, tz="EST5EDT", extra_env={"SUNDIAL_NOW": "2026-12-20 10:00"})
        self.assertEqual(done.returncode, 1)
        self.assertTrue(done.stderr.endswith(b"\nsundial could not answer\n"), done.stderr)
        with tempfile.TemporaryDirectory() as nowhere:
            done = run_script(f.name, path=nowhere)
        self.assertEqual(done.returncode, 1)
        self.assertTrue(done.stderr.endswith(b"\nsundial failed or was not found (127)\n"),
                        done.stderr)


EXAMPLES = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(
    __file__)))), "examples")


def check(script, switch="/B", tz="EST5EDT"):
    """sunweek /B of a script, on a Tuesday morning: what it printed, its
    rows carried on joined to the row they carry on."""
    done = run([SUNWEEK, switch, script], tz=tz, terminal=False,
               extra_env={"SUNDIAL_NOW": "2027-01-05 10:15"})
    return done, done.stdout.decode("ascii")


def written(directory, name, lines, ending="\n"):
    path = os.path.join(directory, name)
    with open(path, "w", newline="") as f:
        f.write("".join(line + ending for line in lines))
    return path


class Scripts(RunCheck):
    """sunweek /B reads the errorlevel tests after each call in a script."""

    def test_every_shipped_script_reads_without_a_warning(self):
        # The docs' ladders are each part of one of these (test_docs). In a
        # zone without daylight time, where the /H and /T lines are warned
        # of nothing (the tools' April hour).
        scripts = [("/B", path) for path in sorted(glob.glob(os.path.join(EXAMPLES, "*.*")))]
        scripts += [("/B:DOS", path) for path in sorted(glob.glob(os.path.join(EXAMPLES, "dos", "*.BAT")))]
        calls = 0
        for switch, path in scripts:
            with self.subTest(script=os.path.basename(path)):
                done, out = check(path, switch, tz="EST5")
                self.assertEqual((done.code, done.stderr), (0, b""), out)
                self.assertNotIn(": not read:", out)
                calls += int(re.search(r"^(\d+) calls? of sundial", out, re.M).group(1))
        self.assertGreater(calls, 15)

    def test_each_fault_is_warned_where_it_stands_and_its_fix_reads_clean(self):
        with tempfile.TemporaryDirectory(prefix="scripts with blanks ") as directory:
            for switch, lines, warning, fixed in SCRIPT_FAULTS:
                with self.subTest(warning=warning):
                    path = written(directory, "fault.bat", lines, "\r\n")
                    done, out = check(path, switch)
                    self.assertEqual(done.code, 1, out)
                    self.assertIn(f"\n{path}:{warning}", out)
                    # The warning's fix applied: nothing more to say.
                    done, out = check(written(directory, "fixed.bat", fixed, "\r\n"), switch)
                    self.assertEqual(done.code, 0, out)
                    self.assertIn(" read, 0 warnings: exit code 0.\n", out)

    def test_written_ladders_read_clean_for_their_own_shell(self):
        with tempfile.TemporaryDirectory(prefix="ladders ") as directory:
            for line in LADDER_LINES:
                for shell in ("CMD", "DOS", "SH"):
                    with self.subTest(line=line, shell=shell):
                        path = os.path.join(directory, "ladder.txt")
                        with open(path, "wb") as f:
                            f.write(sunweek([f"/G:{shell}", *line], tz="EST5").stdout)
                        done, out = check(path, f"/B:{shell}", tz="EST5")
                        self.assertEqual(done.code, 0, out)
                        self.assertIn("1 call of sundial or dstflag read, 0 warnings: exit code 0.",
                                      out)

    def test_the_week_by_branch(self):
        done, out = check(os.path.join(EXAMPLES, "backup-window.bat"))
        self.assertEqual(done.code, 0, out)
        for row in ("    Mon-Fri 08:00-18:00: goto working (line 10), errorlevel 1\n",
                    "    Sun all day, Sat all day: goto weekend (line 9), errorlevel 2\n",
                    "    No answer: goto failed (line 7), errorlevel 255\n",
                    "    Not found: goto notfound (line 6), errorlevel 9009\n"):
            self.assertIn(row, out)
        done, out = check(os.path.join(EXAMPLES, "greeting.sh"))
        self.assertIn('    Sun-Sat 17:00-17:59: echo "Good afternoon" (line 12), errorlevel 17\n', out)

    def test_the_shell_from_the_name_and_first_line(self):
        with tempfile.TemporaryDirectory() as directory:
            for name, first, heading in (("a.sh", "sundial /Q /H", "an sh script"),
                                         ("run", "#!/bin/sh", "an sh script"),
                                         ("a.cmd", "@echo off", "a cmd batch file"),
                                         ("A.BAT", "@echo off", "a cmd batch file")):
                with self.subTest(name=name):
                    done, out = check(written(directory, name, [first]))
                    self.assertIn(f", read as {heading}:\n", out)

    def test_a_script_that_cannot_be_read_or_a_shell_unknown_gives_255(self):
        with tempfile.TemporaryDirectory() as directory:
            missing = os.path.join(directory, "missing.bat")
            for args, message in (([missing], b"the script cannot be opened"),
                                  ([directory], b"the script cannot be read to its end"),
                                  (["/B:ZSH", missing], b"a script is read for /B:CMD"),
                                  (["/B"], b"Usage:")):
                with self.subTest(args=args):
                    switch, *rest = args if args[0].startswith("/B") else ["/B", *args]
                    done = run([SUNWEEK, switch, *rest], tz="EST5", terminal=False)
                    self.assertEqual(done.code, 255)
                    self.assertIn(message, done.stderr)


if __name__ == "__main__":
    unittest.main()
