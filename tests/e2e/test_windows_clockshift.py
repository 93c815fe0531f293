"""clockshift.exe under Wine, only ever through the tests' clockshift runner:
inside a user namespace without capabilities, the set-clock stand-in loaded
into Wine itself, where it takes the place of Wine's own system-time entry
(NtSetSystemTime) and answers each request as the test chooses: by default
as Debian's Wine does, with the refusal that SetLocalTime reports as 1314.
The shift arithmetic is shared code, tested on POSIX."""

import calendar
import datetime
import os
import shutil
import tempfile
import unittest

import wine
from harness import UNSET, banner
from wine import run_clockshift
from programs import BUILD_PROGRAMS
from cases import TUESDAY_1015
from runs import RunCheck

BANNER = banner("clockshift", b"\r\n", name="clockshi")
USAGE = (b"\r\nUsage: clockshi n\r\nwhere n is the number of hours (positive or negative) to "
         b"adjust the\r\nsystem clock.\r\n\r\n")
REFUSED = (b"clockshift: the system clock was not changed: Privilege not held; "
           b"setting the clock needs administrator rights\r\n")


def tearDownModule():
    wine.stop_clockshift_prefix()


def current_only(current):
    """Standard output of a run whose new reading the clock did not take."""
    return BANNER + f"Current:  {current}\r\n".encode()


class Refusal(RunCheck):
    def test_the_refusal_is_reported_and_the_exit_code_is_zero(self):
        cases = [
            # hours, clock, TZ, current
            ("2", TUESDAY_1015, UNSET, "12/22/2026 10:15:00"),
            ("-1", "1992-04-05 03:30:00", UNSET, "04/05/1992 03:30:00"),
            ("-5", "2026-10-25 04:00:00", "GMT0", "10/25/2026 04:00:00"),
        ]
        for hours, fake, tz, current in cases:
            with self.subTest(hours=hours, fake=fake):
                done = run_clockshift([hours], fake=fake, tz=tz)
                # Text mode: CR LF; no adjusted reading, since none was set.
                self.assertEqual(done.stdout, current_only(current))
                self.assertEqual(done.stderr, REFUSED)
                self.assertEqual((done.code, len(done.requests)), (0, 1))

    def test_outside_the_years_the_clock_is_not_even_tried(self):
        done = run_clockshift(["-1"], fake="1980-01-01 00:30:00", tz="GMT0")
        self.assertEqual(done.stdout, BANNER + b"Current:  01/01/1980 00:30:00\r\n")
        self.assertEqual(done.stderr, b"clockshift: the system clock was not changed: "
                         b"the adjusted time is outside 1980 to 2099\r\n")
        self.assertEqual(done.code, 0)


# The change days of the host's zone, which Wine gives Windows: the clock
# (a reading there), the hours asked, and the reading that the change
# skips, or None for one that exists. Debian's Wine refuses to set any.
CHANGE_DAYS = [
    (tz, fake, hours, skipped)
    for tz in ("EST5EDT,M3.2.0,M11.1.0", "EST5<-04>,M3.2.0,M11.1.0", "America/New_York")
    for fake, hours, skipped in (("2026-03-08 00:59:59", "1", None),
                                 ("2026-03-08 01:30:00", "1", "03/08/2026 02:30:00"),
                                 ("2026-03-08 03:00:00", "-1", "03/08/2026 02:00:00"),
                                 ("2026-03-08 04:00:00", "-1", None))
] + [
    ("Europe/Berlin", "2026-03-29 01:30:00", "1", "03/29/2026 02:30:00"),
    ("Europe/Berlin", "2026-03-29 04:00:00", "-1", None),
    ("Australia/Sydney", "2026-10-04 03:30:00", "-1", "10/04/2026 02:30:00"),
    ("Australia/Sydney", "2026-10-04 00:59:59", "1", None),
]


class ChangeDays(RunCheck):
    def test_a_reading_the_system_zone_skips_is_refused_as_such(self):
        for tz, fake, hours, skipped in CHANGE_DAYS:
            with self.subTest(tz=tz, fake=fake, hours=hours):
                done = run_clockshift([hours], fake=fake, tz=tz, host_tz=tz)
                current = fake[5:7] + "/" + fake[8:10] + "/" + fake[:4] + fake[10:]
                self.assertEqual(done.stdout, current_only(current))
                self.assertEqual(done.stderr, REFUSED if skipped is None else
                                 b"clockshift: the system clock was not changed: "
                                 + skipped.encode()
                                 + b" does not exist here: the system's daylight change skips "
                                 b"it\r\n")
                # A skipped reading is never asked for; any other is, once.
                self.assertEqual((done.code, len(done.requests)), (0, 0 if skipped else 1))


def instant(reading):
    """The seconds since 1970 of a reading in the Wine prefix's zone, UTC."""
    return calendar.timegm(datetime.datetime.fromisoformat(reading).timetuple())


# NTSTATUS codes the stand-in answers with, and what Windows makes of them.
ACCESS_DENIED = 0xC0000022  # ERROR_ACCESS_DENIED, 5
INVALID_PARAMETER = 0xC000000D  # ERROR_INVALID_PARAMETER, 87
WIN32_WITHOUT_TEXT = 0xC0071234  # the Win32 error 4660, which has no message


class SystemTimeEntry(RunCheck):
    """The paths past SetLocalTime, each answered by the stand-in."""

    def test_a_setting_the_system_takes_is_made_twice_and_reported(self):
        # The second SetLocalTime is Windows' own advice for a change that
        # crosses a daylight change: both ask for the same instant.
        done = run_clockshift(["2"], fake=TUESDAY_1015, nt_statuses=(wine.SUCCESS,))
        self.assertEqual(done.requests, [(instant("2026-12-22 12:15:00"), 0)] * 2)
        self.assertEqual(done.stdout, current_only("12/22/2026 10:15:00")
                         + b"Adjusted: 12/22/2026 12:15:00\r\n")
        self.assertEqual((done.code, done.stderr), (2, b""))

    def test_a_second_setting_that_fails_leaves_the_shift_reported_as_unsettled(self):
        done = run_clockshift(["2"], fake=TUESDAY_1015, nt_statuses=(wine.SUCCESS, ACCESS_DENIED))
        self.assertEqual(len(done.requests), 2)
        self.assertIn(b"Adjusted: 12/22/2026 12:15:00\r\n", done.stdout)
        self.assertEqual(done.stderr, b"clockshift: the system clock was changed, but setting it "
                         b"again failed: Access denied; it may be an hour off\r\n")
        # The first setting took: the code is the shift's, not a refusal's.
        self.assertEqual(done.code, 2)

    def test_each_refusal_is_told_in_the_systems_words_and_rights_are_named(self):
        rights = b"; setting the clock needs administrator rights"
        for status, told in ((wine.PRIVILEGE_NOT_HELD, b"Privilege not held" + rights),
                             (ACCESS_DENIED, b"Access denied" + rights),
                             (INVALID_PARAMETER, b"Invalid parameter"),
                             # No text: the error's number, in decimal.
                             (WIN32_WITHOUT_TEXT, b"error 4660")):
            with self.subTest(status=f"{status:08X}"):
                done = run_clockshift(["2"], fake=TUESDAY_1015, nt_statuses=(status,))
                self.assertEqual(done.stderr,
                                 b"clockshift: the system clock was not changed: " + told + b"\r\n")
                self.assertEqual(done.stdout, current_only("12/22/2026 10:15:00"))
                self.assertEqual((done.code, len(done.requests)), (0, 1))

    def test_the_exit_code_is_the_shift_cut_to_8_bits(self):
        # Windows' exit codes have 32 bits; a batch file sees what DOS would.
        for hours, code in (("300", 44), ("-1", 255), ("256", 0)):
            with self.subTest(hours=hours):
                done = run_clockshift([hours], fake=TUESDAY_1015, nt_statuses=(wine.SUCCESS,))
                self.assertEqual((done.code, len(done.requests)), (code, 2))


class HoursBeyond16Bits(RunCheck):
    def test_a_number_outside_the_16_bit_range_is_refused_as_typed(self):
        for hours in ("32768", "-500000"):
            with self.subTest(hours=hours):
                done = run_clockshift([hours], fake=TUESDAY_1015)
                self.assertEqual(done.stdout, BANNER)
                self.assertEqual(done.stderr, b"clockshift: the system clock was not changed: "
                                 + hours.encode() + b" is outside -32768 to 32767 hours\r\n")
                self.assertEqual((done.code, done.requests), (0, []))


class OnAConsole(RunCheck):
    """clockshift's standard error the console itself, its standard output
    a file, as a prompt's "clockshift.exe 1 >out.txt" has them."""

    def test_a_refusal_on_the_console_shows_the_argument_as_typed(self):
        done = run_clockshift(["70000é"], fake=TUESDAY_1015, console=True)
        self.assertEqual((done.code, done.requests), (0, []))
        self.assertIn("clockshift: the system clock was not changed: 70000é is not a whole "
                      "number of hours", "".join(done.screen))

    def test_the_lines_go_to_the_file_and_the_refusal_to_the_console(self):
        done = run_clockshift(["1"], fake=TUESDAY_1015, console=True)
        self.assertEqual((done.code, len(done.requests)), (0, 1))
        self.assertEqual(done.stdout, current_only("12/22/2026 10:15:00"))
        self.assertIn(REFUSED.rstrip(b"\r\n").decode(), "".join(done.screen))


class OnAConsoleOnly(RunCheck):
    def test_standard_output_on_a_console_shows_the_name_as_typed(self):
        # A renamed copy: é is one byte of the ANSI code page (1252), which
        # the console's own (437) would show as another character.
        folder = tempfile.mkdtemp(dir=wine.SCRATCH)
        copy = os.path.join(folder, "décale.exe")
        shutil.copy(BUILD_PROGRAMS["clockshift"], copy)
        done = run_clockshift([], fake=TUESDAY_1015, console=True,
                                        stdout_on_console=True,
                                        command=wine.windows_path(copy) + " 1 2")
        self.assertEqual((done.code, done.requests), (0, []))
        self.assertIn("décale version 1.0 compiled Jun 16 1991", done.screen)
        self.assertIn("Usage: décale n", done.screen)


class Usage(RunCheck):
    def test_the_usage_text_ends_with_0_and_leaves_the_clock(self):
        for args in ([], ["1", "2"]):
            with self.subTest(args=args):
                command = " ".join([wine.windows_path(BUILD_PROGRAMS["clockshift"]), *args])
                done = run_clockshift(args, fake=TUESDAY_1015,
                                                command=command)
                self.assertEqual((done.code, done.stdout, done.stderr, done.requests),
                                 (0, BANNER + USAGE, b"", []))


if __name__ == "__main__":
    unittest.main()
