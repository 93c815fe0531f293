"""sunweek.exe under Wine: its lists of the shared lines are the POSIX
program's, in CR LF."""

import unittest

import wine
from cases import SUNWEEK_LINES, report_before_now, week_list, week_report, TUESDAY_1015
from programs import BUILD_PROGRAMS
from runs import RunCheck

SUNWEEK = wine.windows_path(BUILD_PROGRAMS["sunweek"])


class Example(RunCheck):
    def test_a_ci_job_checks_a_line(self):
        result = wine.run_batch("check-line.bat", TUESDAY_1015)
        self.assertEqual((result.code, result.stdout), (0, b"the line holds no surprise\r\n"))


class List(RunCheck):
    def test_each_list_is_the_posix_one(self):
        for index, line in enumerate(SUNWEEK_LINES):
            with self.subTest(line=line):
                result = wine.run(" ".join([SUNWEEK, "/L", *line]), fake=TUESDAY_1015,
                                  terminal=False, timeout=30)
                self.assertIn(result.code, (0, 1))
                self.assertEqual(result.stdout, week_list(index).replace(b"\n", b"\r\n"))

    def test_each_report_is_the_posix_one(self):
        for index, line in enumerate(SUNWEEK_LINES):
            with self.subTest(line=line):
                result = wine.run(" ".join([SUNWEEK, *line]), fake=TUESDAY_1015,
                                  terminal=False, timeout=30)
                self.assertEqual(report_before_now(result.stdout),
                                 week_report(index).replace(b"\n", b"\r\n"))

    def test_the_report_ends_with_now(self):
        result = wine.run(f"{SUNWEEK} WK:0800-1700/3", fake=TUESDAY_1015, tz="UTC0",
                          terminal=False, timeout=30)
        self.assertEqual(result.code, 0)
        self.assertTrue(result.stdout.endswith(
            b"\r\nNow, Tue 10:15: sundial /R answers 3 (range 1),\r\n"
            b"  until Tue 17:01, when it answers 0.\r\n"), result.stdout)


if __name__ == "__main__":
    unittest.main()
