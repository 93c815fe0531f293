"""sunweek.com under DOSBox: its lists and reports of the shared lines
are the POSIX program's, in CR LF."""

import unittest

import dos
from cases import TUESDAY_1015, report_before_now, view_of, week_list, week_report
from dos import CODE
from runs import RunCheck


class Sunweek(RunCheck):
    def test_each_list_and_report_is_the_posix_one(self):
        rows = view_of("dos")
        self.assertGreater(len(rows), 20)
        lines = []
        for index, row in rows:
            line = " ".join(row["line"])
            lines += [f"sunweek /L {line} > L{index}.TXT", CODE, f"sunweek {line} > R{index}.TXT", CODE]
        result = dos.run_session(lines, TUESDAY_1015)
        self.assertEqual(len(result.codes), 2 * len(rows))
        for (index, row), list_code, report_code in zip(rows, result.codes[::2], result.codes[1::2]):
            with self.subTest(line=row["line"]):
                self.assertEqual((list_code, report_code), (row["code"], row["code"]))
                self.assertEqual(result.files[f"L{index}.TXT"],
                                 week_list(index).replace(b"\n", b"\r\n"))
                report = result.files[f"R{index}.TXT"]
                if b"\nNow" in report:
                    report = report_before_now(report)
                self.assertEqual(report, week_report(index).replace(b"\n", b"\r\n"))

if __name__ == "__main__":
    unittest.main()
