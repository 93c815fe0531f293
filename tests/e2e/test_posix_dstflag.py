"""dstflag end to end: the real binary, the clock pinned, a terminal."""

import unittest

from cases import DSTFLAG_ANSWER_CASES as ANSWER_CASES, TUESDAY_1015
from cases import DSTFLAG_DAYLIGHT as DAYLIGHT
from cases import DSTFLAG_STANDARD as STANDARD
from cases import DSTFLAG_USAGE as USAGE
from harness import (JUNE_2040, LAST_MINUTE_OF_2099, Pinned, UNREADABLE, UNREADABLE_REASON, UNSET,
                     banner, check_script, run)
from programs import BUILD_PROGRAMS
from runs import RunCheck

DSTFLAG = BUILD_PROGRAMS["dstflag"]

BANNER = banner("dstflag", b"\r\n")
class Answer(RunCheck):
    def test_answers_by_the_date_rule(self):
        for fake, code in ANSWER_CASES:
            with self.subTest(fake=fake):
                result = run([DSTFLAG], fake=fake)
                self.assertEqual(result.code, code)
                self.assertEqual(result.terminal, BANNER + (DAYLIGHT if code else STANDARD))
                self.assertEqual(result.stdout, b"")

    def test_the_date_is_read_in_the_zone_of_tz(self):
        # Broken down in another zone than the one it was read through
        # (readLocalTime's two steps), a reading near midnight would fall
        # on the day before or after.
        for fake, code in ANSWER_CASES:
            with self.subTest(fake=fake):
                self.assertEqual(run([DSTFLAG], fake=fake, tz="GMT0").code, code)

    def test_answers_past_2038(self):
        for fake, code in ((JUNE_2040, 1), (LAST_MINUTE_OF_2099, 0)):
            with self.subTest(fake=fake):
                result = run([DSTFLAG], fake=fake, tz="GMT0")
                self.assertEqual(result.terminal, BANNER + (DAYLIGHT if code else STANDARD))
                self.assertEqual(result.code, code)

    def test_a_clock_that_cannot_be_read_gives_no_answer(self):
        result = run([DSTFLAG], fake=UNREADABLE, tz="GMT0")
        self.assertEqual((result.code, result.terminal), (255, BANNER))
        self.assertEqual(result.stderr,
                         b"dstflag: cannot read the system clock: " + UNREADABLE_REASON + b"\n")

    def test_a_reading_past_2099_gives_no_answer(self):
        # 2100-01-01 00:00 and 2107-12-31, DOS's last year.
        for fake in (Pinned(4102444800), Pinned(4354732800)):
            with self.subTest(fake=fake):
                result = run([DSTFLAG], fake=fake, tz="GMT0")
                self.assertEqual((result.code, result.terminal), (255, BANNER))
                self.assertEqual(result.stderr, b"dstflag: cannot read the system clock: its date "
                                 b"is past 2099, where the tools' calendar ends\n")

    def test_the_docs_silent_form_is_silent_on_a_terminal(self):
        # setsid -w dstflag 2>/dev/null, typed at a terminal.
        result = run([DSTFLAG], fake="2026-07-01 10:15:00", tz="GMT0",
                     wrapper=("sh", "-c", 'exec setsid -w "$@" 2>/dev/null', "sh"))
        self.assertEqual((result.code, result.terminal, result.stdout, result.stderr),
                         (1, b"", b"", b""))

    def test_the_banner_as_the_design_gives_it(self):
        result = run([DSTFLAG], fake="2026-07-01 10:15:00", tz="GMT0")
        self.assertEqual(result.terminal,
                         b"\r\ndstflag version 1.1 compiled Oct 04 1992\r\n"
                         b"Copyright (c) 1991, 1992 the Sundial tools authors.\r\n"
                         b"Free software: copy and share it freely; it comes without warranty.\r\n"
                         b"Questions and reports: see the README of the Sundial tools.\r\n"
                         b"\r\nDaylight Savings Time is in effect (Errorlevel=1)\r\n")

    def test_zone_without_daylight_does_not_change_the_answer(self):
        for tz in (UNSET, "GMT0", "CET-1CEST"):
            with self.subTest(tz=tz):
                self.assertEqual(run([DSTFLAG], fake="2026-07-01 10:15:00", tz=tz).code, 1)

    def test_any_argument_adds_the_usage_text_and_still_answers(self):
        result = run([DSTFLAG, "/?"], fake="2026-07-01 10:15:00")
        self.assertEqual(result.code, 1)
        self.assertEqual(result.terminal, BANNER + USAGE + DAYLIGHT)

    def test_without_a_terminal_the_text_goes_to_standard_error(self):
        result = run([DSTFLAG], fake=TUESDAY_1015, terminal=False)
        # with LF line ends, as every other line a script or a log reads
        self.assertEqual((result.code, result.stdout, result.stderr),
                         (0, b"", (BANNER + STANDARD).replace(b"\r\n", b"\n")))

    def test_a_script_switches_on_the_answer(self):
        check_script(self, "daylight-note.sh",
                     [("2026-07-01 10:15:00", b"summer time: meetings move an hour"),
                      (TUESDAY_1015, b"standard time")])


if __name__ == "__main__":
    unittest.main()
