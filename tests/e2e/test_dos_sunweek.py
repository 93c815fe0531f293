"""sunweek.com under DOSBox: its lists and reports of the shared lines
are the POSIX program's, in CR LF."""

import unittest

import dos
from cases import SUNWEEK_LINES, TUESDAY_1015, report_before_now, week_list, week_report
from dos import CODE
from runs import RunCheck


class Sunweek(RunCheck):
    def test_each_list_and_report_is_the_posix_one(self):
        lines = []
        for index, line in enumerate(SUNWEEK_LINES):
            lines += [f"sunweek /L {' '.join(line)} > L{index}.TXT", CODE,
                      f"sunweek {' '.join(line)} > R{index}.TXT", CODE]
        result = dos.run_session(lines, TUESDAY_1015)
        self.assertEqual(len(result.codes), 2 * len(SUNWEEK_LINES))
        for index, line in enumerate(SUNWEEK_LINES):
            with self.subTest(line=line):
                self.assertIn(result.codes[2 * index], (0, 1))
                self.assertEqual(result.codes[2 * index + 1], result.codes[2 * index])
                self.assertEqual(result.files[f"L{index}.TXT"],
                                 week_list(index).replace(b"\n", b"\r\n"))
                report = report_before_now(result.files[f"R{index}.TXT"])
                self.assertEqual(report, week_report(index).replace(b"\n", b"\r\n"))


if __name__ == "__main__":
    unittest.main()
