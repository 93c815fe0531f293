"""sundial's range mode end to end: the real binary, the clock pinned."""

import unittest

from cases import SATURDAY, TUESDAY, WORKING_HOURS_CASES
from harness import check_script, run
from programs import BUILD_PROGRAMS

SUNDIAL = BUILD_PROGRAMS["sundial"]





class RangeMode(unittest.TestCase):
    def test_working_hours_and_weekend(self):
        for fake, level in WORKING_HOURS_CASES:
            with self.subTest(fake=fake):
                result = run([SUNDIAL, "/Q", "/R", "WK:0800-1700", "WN/2"], fake=fake)
                self.assertEqual((result.code, result.screen, result.stdout),
                                 (level, b"", b""))

    def test_result_line_and_lower_case_arguments(self):
        result = run([SUNDIAL, "-r", "m#w#f:0900-1200/5", "tu:1000-1100/7"],
                     fake=f"{TUESDAY} 10:30:00")
        self.assertEqual(result.code, 7)
        self.assertTrue(result.screen.endswith(b"\r\nRuntime: Tue 12/22/126 10:30:00\r\n"
                                                b"Range number: 7\r\n"), result.screen)

    def test_illegal_day_is_shown_even_when_quiet(self):
        for args, shown in ((["/Q", "/R", "m#xy:0800"], b"XY:0800"), (["/R", "S"], b"S")):
            with self.subTest(args=args):
                result = run([SUNDIAL, *args], fake=f"{TUESDAY} 10:15:00")
                self.assertEqual(result.code, 255)
                self.assertTrue(result.screen.endswith(
                    b"Illegal day specified: " + shown + b"\r\n"), result.screen)
                self.assertEqual(result.stdout, b"")
        quiet = run([SUNDIAL, "/Q", "/R", "x"], fake=f"{TUESDAY} 10:15:00")
        self.assertEqual(quiet.screen, b"Illegal day specified: X\r\n")

    def test_ranges_before_the_switches(self):
        result = run([SUNDIAL, "WK:0800-1700", "/R", "/Q"], fake=f"{TUESDAY} 10:00:00")
        self.assertEqual((result.code, result.screen), (1, b""))

    def test_a_match_stops_before_a_bad_argument(self):
        result = run([SUNDIAL, "/Q", "/R", "A", "NONSENSE"], fake=f"{TUESDAY} 10:15:00")
        self.assertEqual((result.code, result.screen), (1, b""))

    def test_a_bad_day_is_noticed_only_when_the_reading_reaches_it(self):
        # The docs' examples: the order of the windows, and the hour.
        for args, fake, code in ((["A", "X"], f"{TUESDAY} 10:15:00", 1),
                                 (["X", "A"], f"{TUESDAY} 10:15:00", 255),
                                 (["WK:0800-1700/3", "Q:0900"], f"{TUESDAY} 10:00:00", 3),
                                 (["WK:0800-1700/3", "Q:0900"], f"{TUESDAY} 20:00:00", 255)):
            with self.subTest(args=args, fake=fake):
                result = run([SUNDIAL, "/Q", "/R", *args], fake=fake)
                self.assertEqual(result.code, code)

    def test_a_quoted_window_with_hashes_passes_zsh(self):
        # The docs' form, typed at zsh with extendedglob.
        for fake, code in ((f"{TUESDAY} 12:00:00", 0), ("2026-12-23 12:00:00", 5)):
            with self.subTest(fake=fake):
                result = run([SUNDIAL], fake=fake, wrapper=(
                    "/usr/bin/zsh", "-o", "extendedglob", "-c",
                    """exec "$0" "$@" /Q /R 'M#W#F:0900-1200/5'"""))
                self.assertEqual((result.code, result.screen), (code, b""))

    def test_a_script_branches_on_the_level(self):
        check_script(self, "backup-window.sh",
                     [(f"{TUESDAY} 12:00:00", b"working hours: backup postponed"),
                      (f"{TUESDAY} 23:30:00", b"night: full backup"),
                      (f"{SATURDAY} 12:00:00", b"weekend: full backup"),
                      (f"{TUESDAY} 19:00:00", b"early morning or evening: quick backup")])

    def test_office_hours(self):
        check_script(self, "office-hours.sh",
                     [(f"{TUESDAY} 08:00:00", b"office is open"),
                      (f"{TUESDAY} 17:01:00", b"office is closed"),
                      (f"{SATURDAY} 12:00:00", b"office is closed")])


if __name__ == "__main__":
    unittest.main()
