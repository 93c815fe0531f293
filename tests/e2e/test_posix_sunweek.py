"""sunweek end to end: its list of a week against sundial's own answers at
each interval's edges, its warnings, its report and its exit codes."""

import calendar
import datetime
import re
import unittest

from cases import (FIRST_SUNDAY, SUNWEEK_LINES, TUESDAY_1015, WARNINGS, report_before_now,
                   week_list, week_report)
from harness import Pinned, UNREADABLE, UNREADABLE_REASON, check_script, run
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


class List(RunCheck):
    def test_each_interval_is_what_sundial_answers_at_its_edges(self):
        for line in SUNWEEK_LINES:
            with self.subTest(line=line):
                done = sunweek(["/L", *line])
                self.assertIn(done.code, (0, 1))
                # The list the Windows and DOS suites compare with.
                self.assertEqual(done.stdout, week_list(SUNWEEK_LINES.index(line)))
                rows = intervals(done.stdout)
                self.assertTrue(rows)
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
                        result = run([SUNDIAL, "/Q", "/R", *line],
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


# A range for each warning, and what the warning says.


class Warnings(RunCheck):
    def test_each_warning_and_the_exit_code_it_gives(self):
        for line, said in WARNINGS:
            with self.subTest(line=line):
                done = sunweek(line)
                self.assertEqual(done.code, 1)
                self.assertIn(said.encode(), done.stdout)
                self.assertEqual(sunweek(["/L", *line]).code, 1)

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

    def test_no_ranges_give_the_usage_and_255(self):
        for args in ([], ["/Q", "/R"], ["/L"]):
            with self.subTest(args=args):
                done = sunweek(args)
                self.assertEqual(done.code, 255)
                self.assertEqual(done.stdout, b"")
                self.assertIn(b"Usage: sunweek [/L] range1 [range2 ...]", done.stderr)


class Example(RunCheck):
    def test_a_ci_job_checks_a_line(self):
        check_script(self, "check-line.sh", [(TUESDAY_1015, b"the line holds no surprise")])


class Report(RunCheck):
    def test_each_report_tells_its_list(self):
        # The reports that the other platforms and the week page are held
        # to: each interval of the list in words, in the list's order.
        for index, line in enumerate(SUNWEEK_LINES):
            with self.subTest(line=line):
                report = report_before_now(sunweek(line).stdout)
                self.assertEqual(report, week_report(index))
                said = re.findall(r"^  (\w\w\w) (\d\d:\d\d)-(\d\d:\d\d)  errorlevel +(\d+)  "
                                  r"(?:range (\d+)|Illegal day specified, range (\d+)|no range)",
                                  report.decode(), re.M)
                listed = [(d, f, l, int(e), int(r or i or 0), bool(i))
                          for d, f, l, e, r, i in said]
                self.assertEqual(listed, intervals(week_list(index)))

    def test_fits_80_columns_in_ascii(self):
        for line in SUNWEEK_LINES + [w[0] for w in WARNINGS]:
            with self.subTest(line=line):
                text = sunweek(line).stdout.decode("ascii")
                self.assertTrue(text)
                for row in text.split("\n"):
                    self.assertLessEqual(len(row), 80, row)

    def test_the_picture_marks_each_quarter_hour(self):
        text = sunweek(["/Q", "/R", "WK:0800-1700/3", "WN/2"]).stdout.decode()
        rows = {row[2:4]: row[5:] for row in text.split("\n") if re.match(r"  \d\d ", row)}
        self.assertEqual(len(rows), 24)
        self.assertEqual(rows["07"], "2222 .... .... .... .... .... 2222")
        self.assertEqual(rows["10"], "2222 1111 1111 1111 1111 1111 2222")
        # 17:00 is the window's last minute: that quarter holds two answers.
        self.assertEqual(rows["17"], "2222 *... *... *... *... *... 2222")
        self.assertIn(b"  1   errorlevel   3  range 1: WK:0800-1700/3\n", text.encode())
        self.assertIn(b"  2   errorlevel   2  range 2: WN/2\n", text.encode())
        self.assertIn(b"  *   more than one answer in the quarter hour\n", text.encode())
        self.assertIn(b"  Mon 08:00-17:00  errorlevel   3  range 1: WK:0800-1700/3\n",
                      text.encode())

    def test_now_and_when_the_answer_changes(self):
        text = sunweek(["WK:0800-1700/3", "WN/2"]).stdout
        self.assertTrue(text.endswith(b"\nNow, Tue 10:15: sundial /R answers 3 (range 1),\n"
                                      b"  until Tue 17:01, when it answers 0.\n"), text)
        text = sunweek(["A/4"]).stdout
        self.assertTrue(text.endswith(b"answers 4 (range 1),\n  all week.\n"), text)

    def test_a_clock_that_cannot_be_read_leaves_out_now(self):
        done = sunweek(["WK"], fake=UNREADABLE)
        self.assertEqual(done.code, 0)
        self.assertTrue(done.stdout.endswith(b"\nNow: not shown: the clock cannot be read: "
                                             + UNREADABLE_REASON + b"\n"), done.stdout)

    def test_now_is_read_as_sundial_reads_it(self):
        # The tools' zone: under TZ=JST-9, 2026-12-22 20:00 UTC is already
        # Wednesday 05:00.
        text = sunweek(["W:0500-0600"], fake="2026-12-22 20:00:00", tz="UTC0").stdout
        self.assertIn(b"Now, Tue 20:00", text)
        pinned = Pinned(calendar.timegm((2026, 12, 22, 20, 0, 0)))
        text = sunweek(["W:0500-0600"], fake=pinned, tz="JST-9").stdout
        self.assertIn(b"Now, Wed 05:00: sundial /R answers 1 (range 1)", text)


if __name__ == "__main__":
    unittest.main()
