"""clockshift end to end.

Every run is inside an unprivileged user namespace, and but for the one
test of a real refusal every set-clock call goes to the test's stand-in.
"""

import calendar
import os
import shlex
import shutil
import tempfile
import time
import unittest

from harness import (BUILD, JUNE_2040, Pinned, UNREADABLE, UNREADABLE_REASON, UNSET, banner, run,
                     run_clockshift, run_script, script_path)
from programs import BUILD_PROGRAMS
from cases import TUESDAY_1015
from runs import RunCheck

CLOCKSHIFT = BUILD_PROGRAMS["clockshift"]

BANNER = banner("clockshift", b"\n", name="clockshi")
USAGE = (b"\nUsage: clockshi n\nwhere n is the number of hours (positive or negative) to adjust the\n"
         b"system clock.\n\n")


def use_zone(tz):
    if tz is None or tz is UNSET:
        os.environ.pop("TZ", None)
    else:
        os.environ["TZ"] = tz
    time.tzset()


def wall_clock(seconds, tz, zone_name=False):
    """The local reading of an instant under the zone the program had; with
    zone_name, the system's name of the zone too, which tells the two
    passes of a repeated hour apart."""
    saved = os.environ.get("TZ")
    try:
        use_zone(tz)
        return time.strftime("%m/%d/%Y %H:%M:%S" + (" %Z" if zone_name else ""),
                             time.localtime(seconds))
    finally:
        use_zone(saved)


def lines(current, adjusted):
    return BANNER + f"Current:  {current}\nAdjusted: {adjusted}\n".encode()


def current_only(current):
    """Standard output of a run whose new reading the clock did not take."""
    return BANNER + f"Current:  {current}\n".encode()


class Guard(RunCheck):
    def test_clockshift_runs_nowhere_but_in_the_sandbox(self):
        # Named by path, by its DOS name, or in a script's text. Each
        # attempt names a program that does nothing (a copy of true named
        # clockshift), never the build's: were the guard to let one pass,
        # no clock could move.
        with tempfile.TemporaryDirectory() as folder:
            harmless = os.path.join(folder, "clockshift")
            shutil.copy("/bin/true", harmless)
            script = os.path.join(folder, "moves.sh")
            with open(script, "w") as f:
                f.write(f"{shlex.quote(harmless)} 1\n")
            for attempt in (lambda: run([harmless, "1"], fake=JUNE_2040),
                            lambda: run(["sh", "-c", "CLOCKSHI 1"], terminal=False),
                            lambda: run_script(script)):
                with self.assertRaisesRegex(AssertionError, "runs clockshift"):
                    attempt()


class Shift(RunCheck):
    def check(self, hours, fake, tz, current, adjusted, code):
        done = run_clockshift([hours], fake=fake, tz=tz)
        self.assertEqual(done.stdout, lines(current, adjusted))
        self.assertEqual(done.stderr, b"")
        self.assertEqual(done.code, code)
        self.assertEqual(len(done.requests), 1)
        # The reading was out before the clock moved, the adjusted one only
        # after the clock took it.
        self.assertEqual(done.stdout_at_requests, [len(lines(current, adjusted).split(b"Adjusted")[0])])
        seconds, nanoseconds = done.requests[0]
        self.assertEqual(nanoseconds, 0)  # hundredths cleared
        self.assertEqual(wall_clock(seconds, tz), adjusted)

    def test_shifts_through_the_zone_rule(self):
        cases = [
            # hours, clock, TZ, current, adjusted, exit code
            ("1", "1992-04-05 01:30:00", UNSET, "04/05/1992 01:30:00", "04/05/1992 03:30:00", 1),
            ("-1", "1992-04-05 03:30:00", UNSET, "04/05/1992 03:30:00", "04/05/1992 01:30:00", 255),
            ("1", "1992-10-25 01:30:00", UNSET, "10/25/1992 01:30:00", "10/25/1992 02:30:00", 1),
            ("1", "1992-12-31 23:30:00", UNSET, "12/31/1992 23:30:00", "01/01/1993 00:30:00", 1),
            ("1", "2026-12-31 23:30:00", UNSET, "12/31/2026 23:30:00", "01/01/2027 00:30:00", 1),
            ("-24", "2026-06-10 08:15:42", UNSET, "06/10/2026 08:15:42", "06/09/2026 08:15:42", 232),
            ("1", "1992-04-05 01:30:00", "GMT0", "04/05/1992 01:30:00", "04/05/1992 02:30:00", 1),
            ("-5", "2026-10-25 04:00:00", "GMT0", "10/25/2026 04:00:00", "10/24/2026 23:00:00", 251),
            ("0", TUESDAY_1015, UNSET, "12/22/2026 10:15:00", "12/22/2026 10:15:00", 0),
            (" +2\t", TUESDAY_1015, UNSET, "12/22/2026 10:15:00", "12/22/2026 12:15:00", 2),
            ("+48", "2040-02-28 12:00:00", "UTC0", "02/28/2040 12:00:00", "03/01/2040 12:00:00", 48),
            # A system zone with daylight time in force: the instant set is
            # the summer one.
            ("1", "2026-07-01 10:15:00", "CET-1CEST,M3.5.0,M10.5.0/3", "07/01/2026 10:15:00",
             "07/01/2026 11:15:00", 1),
        ]
        for hours, fake, tz, current, adjusted, code in cases:
            with self.subTest(hours=hours, fake=fake, tz=tz):
                self.check(hours, fake, tz, current, adjusted, code)

    def test_past_2038_on_every_system(self):
        done = run_clockshift(["-1"], fake=JUNE_2040, tz="GMT0")
        self.assertEqual(done.stdout, lines("06/01/2040 12:00:00", "06/01/2040 11:00:00"))
        self.assertEqual((done.code, done.requests), (255, [(JUNE_2040.seconds - 3600, 0)]))

    def test_a_clock_that_cannot_be_read_is_left_alone(self):
        done = run_clockshift(["1"], fake=UNREADABLE, tz="GMT0")
        self.assertEqual((done.stdout, done.code, done.requests), (BANNER, 0, []))
        self.assertEqual(done.stderr, b"clockshift: the system clock was not changed: it cannot be "
                         b"read: " + UNREADABLE_REASON + b"\n")

    def test_wrong_argument_count_shows_usage_and_leaves_the_clock(self):
        for args in ([], ["1", "2"]):
            with self.subTest(args=args):
                done = run_clockshift(args, fake=TUESDAY_1015)
                self.assertEqual((done.code, done.stdout, done.stderr, done.requests),
                                 (0, BANNER + USAGE, b"", []))


OUTSIDE = b"clockshift: the system clock was not changed: "


class OutsideTheYears(RunCheck):
    def test_a_clock_outside_1980_to_2099_is_left_alone(self):
        cases = [
            # hours, clock, TZ, current, what stderr says
            ("-1", "1980-01-01 00:30:00", "GMT0", "01/01/1980 00:30:00",
             b"the adjusted time is outside 1980 to 2099"),
            ("1", "2099-12-31 23:30:00", UNSET, "12/31/2099 23:30:00",
             b"the adjusted time is outside 1980 to 2099"),
            ("1", "1970-01-01 00:00:00", UNSET, "01/01/1970 00:00:00",
             b"01/01/1970 is outside 1980 to 2099"),
            ("0", "2200-01-01 00:00:00", UNSET, "01/01/2200 00:00:00",
             b"01/01/2200 is outside 1980 to 2099"),
            ("1", "2100-02-28 23:30:00", UNSET, "02/28/2100 23:30:00",
             b"02/28/2100 is outside 1980 to 2099"),
            # A year of three digits keeps its four columns: %4d, not %04d.
            ("1", Pinned(-30641760000), "GMT0", "01/01/ 999 00:00:00",
             b"01/01/ 999 is outside 1980 to 2099"),
        ]
        for hours, fake, tz, current, reason in cases:
            with self.subTest(hours=hours, fake=fake):
                done = run_clockshift([hours], fake=fake, tz=tz)
                self.assertEqual(done.stdout, BANNER + f"Current:  {current}\n".encode())
                self.assertEqual(done.stderr, OUTSIDE + reason + b"\n")
                self.assertEqual((done.code, done.requests), (0, []))

    def test_the_last_hour_of_the_years_is_inside(self):
        done = run_clockshift(["1"], fake="2099-12-31 22:30:00", tz="GMT0")
        self.assertEqual(done.stdout, lines("12/31/2099 22:30:00", "12/31/2099 23:30:00"))
        self.assertEqual((done.code, len(done.requests)), (1, 1))


# Numbers whose low 16 bits would shift the clock by another amount, years
# the wrong way: 32768 would move it back 32768 hours.
HOURS_BEYOND_16_BITS = ["32768", "100000", "65536", "-32769", "-500000", "+99999999999999999999",
                        " 70000 "]


class HoursBeyond16Bits(RunCheck):
    def test_a_number_outside_the_16_bit_range_is_refused_as_typed(self):
        for hours in HOURS_BEYOND_16_BITS:
            with self.subTest(hours=hours):
                done = run_clockshift([hours], fake=TUESDAY_1015)
                self.assertEqual(done.stdout, BANNER)
                self.assertEqual(done.stderr, OUTSIDE + hours.encode()
                                 + b" is outside -32768 to 32767 hours\n")
                self.assertEqual((done.code, done.requests), (0, []))

    def test_the_ends_of_the_range_still_shift(self):
        for hours, adjusted, code in (("32767", "09/17/2030 17:15:00", 255),
                                      ("-32768", "03/28/2023 02:15:00", 0)):
            with self.subTest(hours=hours):
                done = run_clockshift([hours], fake=TUESDAY_1015, tz="GMT0")
                self.assertEqual(done.stdout, lines("12/22/2026 10:15:00", adjusted))
                self.assertEqual((done.code, len(done.requests)), (code, 1))
                self.assertEqual(wall_clock(done.requests[0][0], "GMT0"), adjusted)


class NotAShift(RunCheck):
    def test_a_help_switch_shows_the_usage_and_leaves_the_clock(self):
        for switch in ("-h", "-H", "-?", "/?", "/h", "/H", "--help", "--version"):
            with self.subTest(switch=switch):
                done = run_clockshift([switch], fake=TUESDAY_1015)
                self.assertEqual((done.code, done.stdout, done.stderr, done.requests),
                                 (0, BANNER + USAGE, b"", []))

    def test_the_quoted_help_switches_pass_zsh(self):
        for switch in ("'-?'", "'/?'"):
            with self.subTest(switch=switch):
                script = ["/usr/bin/zsh", "-o", "extendedglob", "-c",
                          f'exec "$0" "$@" {switch}', *BUILD.argv([CLOCKSHIFT])]
                done = run_clockshift([], fake=TUESDAY_1015, script=script)
                self.assertEqual((done.code, done.stdout, done.stderr, done.requests),
                                 (0, BANNER + USAGE, b"", []))

    def test_a_typo_is_refused_before_the_clock_is_read(self):
        # Each would have shifted by the digits it begins with, or set the
        # clock again to the whole second.
        for typed in ("1.5", "1e3", "5x", "3.7", "abc", "x", "", " ", "+", "-", "--1", "- 5",
                      " 70000x", "--help2", "/hour"):
            with self.subTest(typed=typed):
                done = run_clockshift([typed], fake=UNREADABLE)
                self.assertEqual((done.code, done.stdout, done.requests), (0, BANNER, []))
                self.assertEqual(done.stderr, OUTSIDE + typed.encode()
                                 + b" is not a whole number of hours\n")


class GoldenTexts(RunCheck):
    def test_the_banner_and_the_usage_as_the_design_gives_them(self):
        done = run_clockshift([], fake=TUESDAY_1015)
        self.assertEqual(done.stdout,
                         b"\nclockshi version 1.0 compiled Jun 16 1991\n"
                         b"Copyright (c) 1991, 1992 the Sundial tools authors.\n"
                         b"Free software: copy and share it freely; it comes without warranty.\n"
                         b"Questions and reports: see the README of the Sundial tools.\n"
                         b"\nUsage: clockshi n\nwhere n is the number of hours (positive or "
                         b"negative) to adjust the\nsystem clock.\n\n")


class ClosedOutput(RunCheck):
    def test_a_reader_that_has_gone_neither_ends_the_run_nor_hides_the_refusal(self):
        done = run_clockshift(["2"], fake=TUESDAY_1015, refuse_with=1,
                                        stdout_closed=True)
        self.assertEqual(done.code, 0)
        self.assertEqual(done.stderr, b"clockshift: the system clock was not changed: "
                         b"Operation not permitted; setting the clock needs administrator rights\n")
        self.assertEqual(len(done.requests), 1)
        done = run_clockshift(["2"], fake=TUESDAY_1015, stdout_closed=True)
        self.assertEqual((done.code, done.stderr, len(done.requests)), (2, b"", 1))

    def test_a_report_that_cannot_be_written_is_said_lost_and_the_shift_stands(self):
        done = run_clockshift(["2"], fake=TUESDAY_1015, tz="GMT0",
                                        stdout_full=True)
        self.assertEqual(done.code, 2)
        self.assertEqual(done.stderr, b"clockshift: the system clock was changed, but the report "
                         b"of it was lost: standard output could not be written\n")
        self.assertEqual([wall_clock(seconds, "GMT0") for seconds, _ in done.requests],
                         ["12/22/2026 12:15:00"])

    def test_an_adjusted_line_lost_after_the_current_one_is_said_lost(self):
        # The disk fills up right after the Current line: the clock moved.
        current = BANNER + b"Current:  12/22/2026 10:15:00\n"
        done = run_clockshift(["2"], fake=TUESDAY_1015, tz="GMT0", stdout_limit=len(current))
        self.assertEqual((done.code, done.stdout), (2, current))
        self.assertEqual(done.stderr, b"clockshift: the system clock was changed, but the report "
                         b"of it was lost: standard output could not be written\n")
        self.assertEqual(len(done.requests), 1)


# sudo as the tests stand it in: a rule lets the user run clockshift when
# SUDO_ALLOWS is yes; otherwise sudo fails with 1, as the real one does.
FAKE_SUDO = """#!/bin/sh
[ "$1" = -n ] && shift
if [ "$SUDO_ALLOWS" != yes ]; then echo "sudo: a password is required" >&2; exit 1; fi
[ "$1" = -l ] && exit 0
exec {emulator} "$@"
"""


class ClockForwardExample(RunCheck):
    def run_example(self, allows, refuse_with=None, clockshift=CLOCKSHIFT):
        folder = tempfile.mkdtemp()
        os.chmod(folder, 0o755)  # the namespace's user is not root
        sudo = os.path.join(folder, "sudo")
        with open(sudo, "w") as f:
            f.write(FAKE_SUDO.format(emulator=" ".join(map(shlex.quote, BUILD.argv([])))))
        os.chmod(sudo, 0o755)
        env = f"PATH={folder}:/usr/bin:/bin CLOCKSHIFT={shlex.quote(clockshift)} SUDO_ALLOWS={allows}"
        script = ["sh", "-c", f'{env} exec sh "$0"', script_path("clock-forward.sh")]
        return run_clockshift([], fake=TUESDAY_1015, tz="GMT0", refuse_with=refuse_with,
                              script=script)

    def test_moves_the_clock_through_sudo_and_is_silent(self):
        done = self.run_example("yes")
        self.assertEqual((done.code, done.stdout, done.stderr), (0, b"", b""))
        self.assertEqual([wall_clock(seconds, "GMT0") for seconds, _ in done.requests],
                         ["12/22/2026 11:15:00"])

    def test_a_clockshift_that_is_not_installed_is_not_found(self):
        done = self.run_example("yes", clockshift="/nonexistent/clockshift")
        self.assertEqual((done.code, done.stdout, done.requests), (1, b"", []))
        self.assertEqual(done.stderr, b"/nonexistent/clockshift not found\n")

    def test_tells_a_failure_of_sudo_from_a_shift_of_one_hour(self):
        done = self.run_example("no")
        self.assertEqual((done.code, done.stdout, done.requests), (1, b"", []))
        self.assertEqual(done.stderr, f"sudo may not run {CLOCKSHIFT}\n".encode())

    def test_says_so_when_the_system_refuses(self):
        done = self.run_example("yes", refuse_with=1)
        self.assertEqual((done.code, len(done.requests)), (1, 1))
        self.assertTrue(done.stderr.endswith(b"administrator rights\nthe clock was not moved\n"))


def pinned(utc):
    """The clock pinned at a UTC reading, "YYYY-MM-DD HH:MM:SS"."""
    return Pinned(calendar.timegm(time.strptime(utc, "%Y-%m-%d %H:%M:%S")))


def skips(reading):
    return ("skipped", reading)


# The change days of the system's zone: the clock at a UTC instant, the
# hours asked, and what the clock was set to (its local reading and zone
# name), or the reading that the change skips and clockshift refuses.
US_CHANGE_DAYS = [
    ("2026-03-08 05:59:59", 1, "03/08/2026 01:59:59 EST"),
    ("2026-03-08 06:59:59", 0, "03/08/2026 01:59:59 EST"),
    ("2026-03-08 06:00:00", 1, skips("03/08/2026 02:00:00")),
    ("2026-03-08 06:30:00", 1, skips("03/08/2026 02:30:00")),
    ("2026-03-08 07:30:00", -1, skips("03/08/2026 02:30:00")),
    ("2026-03-08 07:00:00", 0, "03/08/2026 03:00:00 {daylight}"),
    ("2026-03-08 08:00:00", -1, "03/08/2026 03:00:00 {daylight}"),
    ("2026-11-01 04:59:59", 1, "11/01/2026 01:59:59 {daylight}"),
    ("2026-11-01 04:30:00", 1, "11/01/2026 01:30:00 {daylight}"),
    # Inside the repeated hour a shift of 0 keeps the pass it is in.
    ("2026-11-01 05:30:00", 0, "11/01/2026 01:30:00 {daylight}"),
    ("2026-11-01 06:30:00", 0, "11/01/2026 01:30:00 EST"),
    ("2026-11-01 05:30:00", 1, "11/01/2026 02:30:00 EST"),
    ("2026-11-01 07:00:00", -1, "11/01/2026 01:00:00 EST"),
    ("2026-11-01 07:30:00", -1, "11/01/2026 01:30:00 EST"),
]
CHANGE_DAYS = {
    "EST5EDT,M3.2.0,M11.1.0": [(utc, hours, set_to.format(daylight="EDT") if isinstance(set_to, str)
                                else set_to) for utc, hours, set_to in US_CHANGE_DAYS],
    "EST5<-04>,M3.2.0,M11.1.0": [(utc, hours, set_to.format(daylight="-04")
                                  if isinstance(set_to, str) else set_to)
                                 for utc, hours, set_to in US_CHANGE_DAYS],
    "America/New_York": [(utc, hours, set_to.format(daylight="EDT") if isinstance(set_to, str)
                          else set_to) for utc, hours, set_to in US_CHANGE_DAYS],
    "Europe/Berlin": [
        ("2026-03-29 00:59:59", 0, "03/29/2026 01:59:59 CET"),
        ("2026-03-29 00:00:00", 1, skips("03/29/2026 02:00:00")),
        ("2026-03-29 00:30:00", 1, skips("03/29/2026 02:30:00")),
        ("2026-03-29 01:30:00", -1, skips("03/29/2026 02:30:00")),
        ("2026-03-29 02:00:00", -1, "03/29/2026 03:00:00 CEST"),
        ("2026-10-24 23:30:00", 1, "10/25/2026 02:30:00 CEST"),
        ("2026-10-25 00:30:00", 0, "10/25/2026 02:30:00 CEST"),
        ("2026-10-25 01:30:00", 0, "10/25/2026 02:30:00 CET"),
        ("2026-10-25 00:30:00", 1, "10/25/2026 03:30:00 CET"),
        ("2026-10-25 02:30:00", -1, "10/25/2026 02:30:00 CET"),
    ],
    # The tools read this TZ as their default zone, whose own daylight rule
    # starts on 5 April 2026 as well: the shifts there are theirs.
    "Australia/Sydney": [
        ("2026-10-03 15:59:59", 0, "10/04/2026 01:59:59 AEST"),
        ("2026-10-03 15:00:00", 1, skips("10/04/2026 02:00:00")),
        ("2026-10-03 15:30:00", 1, skips("10/04/2026 02:30:00")),
        ("2026-10-03 16:30:00", -1, skips("10/04/2026 02:30:00")),
        ("2026-04-04 14:30:00", 1, "04/05/2026 03:30:00 AEST"),
        ("2026-04-04 15:30:00", 0, "04/05/2026 01:30:00 AEDT"),
        ("2026-04-04 16:30:00", 0, "04/05/2026 01:30:00 AEDT"),
        ("2026-04-04 17:30:00", -1, "04/05/2026 01:30:00 AEDT"),
    ],
}


class ChangeDays(RunCheck):
    """The system's zone skips an hour and repeats one: clockshift reports
    as adjusted only a reading that the clock took, as it reads there."""

    def test_the_adjusted_reading_is_the_one_the_clock_took(self):
        for tz, cases in CHANGE_DAYS.items():
            for utc, hours, set_to in cases:
                with self.subTest(tz=tz, utc=utc, hours=hours):
                    now = pinned(utc)
                    done = run_clockshift([str(hours)], fake=now, tz=tz)
                    current = wall_clock(now.seconds, tz)
                    if isinstance(set_to, tuple):
                        self.assertEqual((done.code, done.requests), (0, []))
                        self.assertEqual(done.stdout, current_only(current))
                        self.assertEqual(done.stderr, OUTSIDE + set_to[1].encode()
                                         + b" does not exist here: the system's daylight change "
                                         b"skips it\n")
                        continue
                    self.assertEqual(done.code, hours & 0xFF)
                    self.assertEqual(done.stderr, b"")
                    self.assertEqual([wall_clock(s, tz, zone_name=True) for s, _ in done.requests], [set_to])
                    self.assertEqual(done.stdout, lines(current, set_to.rsplit(" ", 1)[0]))


class Refusal(RunCheck):
    def test_a_refused_clock_is_reported_and_ends_with_zero(self):
        for error, reason in ((1, b"Operation not permitted; setting the clock needs administrator rights"),
                              (13, b"Permission denied; setting the clock needs administrator rights"),
                              (22, b"Invalid argument")):
            with self.subTest(error=error):
                done = run_clockshift(["3"], fake=TUESDAY_1015, refuse_with=error)
                self.assertEqual(done.code, 0)
                self.assertEqual(done.stdout, current_only("12/22/2026 10:15:00"))
                self.assertEqual(done.stderr,
                                 b"clockshift: the system clock was not changed: " + reason + b"\n")
                self.assertEqual(len(done.requests), 1)

    def test_the_system_itself_refuses_a_process_without_the_right(self):
        # No stand-in here: the real call, made by a process that holds no
        # capabilities (run_clockshift checks that first), must be refused.
        done = run_clockshift(["2"], fake=TUESDAY_1015, stand_in=False)
        self.assertEqual(done.code, 0)
        self.assertEqual(done.requests, [])
        self.assertEqual(done.stdout, current_only("12/22/2026 10:15:00"))
        self.assertEqual(done.stderr, b"clockshift: the system clock was not changed: "
                         b"Operation not permitted; setting the clock needs administrator rights\n")


if __name__ == "__main__":
    unittest.main()
