"""dstflag.exe under Wine."""

import unittest

import wine
from cases import DSTFLAG_ANSWER_CASES as ANSWER_CASES, TUESDAY_1015
from cases import DSTFLAG_DAYLIGHT as DAYLIGHT
from cases import DSTFLAG_STANDARD as STANDARD
from cases import DSTFLAG_USAGE as USAGE
from harness import banner
from programs import BUILD_PROGRAMS
from runs import RunCheck

BANNER = banner("dstflag", b"\r\n")
DSTFLAG = wine.windows_path(BUILD_PROGRAMS["dstflag"])


class Answer(RunCheck):
    def test_answers_by_the_date_rule_on_the_console(self):
        for fake, code in ANSWER_CASES:
            with self.subTest(fake=fake):
                result = wine.run(DSTFLAG, fake=fake)
                self.assertEqual(result.code, code)
                self.assertEqual(result.screen, wine.screen(BANNER + (DAYLIGHT if code else STANDARD)))
                self.assertEqual((result.stdout, result.stderr), (b"", b""))

    def test_any_argument_adds_the_usage_text_and_still_answers(self):
        result = wine.run(f"{DSTFLAG} /?", fake="2026-07-01 10:15:00")
        self.assertEqual(result.code, 1)
        self.assertEqual(result.screen, wine.screen(BANNER + USAGE + DAYLIGHT))

    def test_without_a_console_the_text_goes_to_standard_error_as_written(self):
        # No console at all, and one without a window (CREATE_NO_WINDOW).
        for terminal, flags in ((False, []), (True, ["--no-window"])):
            with self.subTest(flags=flags):
                result = wine.run(DSTFLAG, fake=TUESDAY_1015, terminal=terminal,
                                  flags=flags)
                self.assertEqual((result.code, result.stdout, result.stderr),
                                 (0, b"", BANNER + STANDARD))


if __name__ == "__main__":
    unittest.main()
