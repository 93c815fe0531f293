"""The DOS examples (examples/dos), as shipped, under COMMAND.COM."""

import os
import unittest

import dos
import tree
from cases import SATURDAY, TUESDAY_1015
from runs import RunCheck


EXAMPLES = tree.path("examples", "dos")


def example(name, fake, with_tools=True, extra=(), files=None, before=()):
    """Runs a DOS example, as shipped, and returns what it said on the
    screen: its last line that is not the prompt's."""
    result = dos.run_session([*before, "SCREEN 50", f"CALL {name}", *extra, "SCREEN SCREEN.TXT"], fake,
                             files={name: os.path.join(EXAMPLES, name), **(files or {})},
                             with_tools=with_tools)
    return result, [row for row in result.screen() if row]


class Examples(RunCheck):
    def check(self, name, cases):
        for fake, said in cases:
            with self.subTest(example=name, fake=fake):
                _, shown = example(name, fake)
                self.assertEqual(shown[-1], said)

    def test_greeting(self):
        self.check("GREETING.BAT", [("2026-12-22 07:59:30", "Good morning"),
                                    ("2026-12-22 12:00:30", "Good afternoon"),
                                    ("2026-12-22 18:30:30", "Good evening")])

    def test_backup(self):
        self.check("BACKUP.BAT", [("2026-12-22 12:00:30", "working hours: backup postponed"),
                                  ("2026-12-22 23:30:30", "night: full backup"),
                                  (f"{SATURDAY} 12:00:30", "weekend: full backup"),
                                  ("2026-12-22 19:00:30", "early morning or evening: quick backup")])

    def test_daylight_note(self):
        self.check("DLNOTE.BAT", [("2026-07-01 10:15:30", "summer time: meetings move an hour"),
                                  ("2026-12-22 10:15:30", "standard time")])

    def test_clock_forward(self):
        _, shown = example("CLOCKFWD.BAT", TUESDAY_1015, before=["RECORD"])
        self.assertEqual(shown[-1], "clockshi moved the clock to the time it shows after Adjusted")
        _, shown = example("CLOCKFWD.BAT", TUESDAY_1015, before=["RECORD R"])
        self.assertEqual(shown[-2:], ["CLOCKSHI: the system clock was not changed: DOS refused "
                                      "the date", "the clock was not moved"])
        # RECORD P passes the requests on to DOSBox, which answers a set
        # time as taken and ignores it.
        _, shown = example("CLOCKFWD.BAT", TUESDAY_1015, before=["RECORD P"])
        self.assertEqual(shown[-2:], ["CLOCKSHI: the system clock was not changed: the system did "
                                      "not take the time", "the clock was not moved"])

    def test_a_missing_tool_is_told_from_an_answer(self):
        # COMMAND.COM leaves the errorlevel of the program before, here a
        # 1, 2, 3, 7 or 9 that would have passed for an answer.
        for name, level, said in (("GREETING.BAT", 1, "sundial not found"),
                                  ("BACKUP.BAT", 2, "sundial not found"),
                                  ("DLNOTE.BAT", 7, "sundial not found"),
                                  ("CLOCKFWD.BAT", 1, "sundial not found")):
            with self.subTest(example=name):
                _, shown = example(name, TUESDAY_1015, with_tools=False,
                                   before=["RECORD", f"LEVEL {level}"])
                self.assertEqual(shown[-1], said)
        # sundial there, dstflag not: the 7 that sundial set stands.
        _, shown = example("DLNOTE.BAT", TUESDAY_1015, with_tools=False,
                           files={"SUNDIAL.COM": dos.PROGRAMS["SUNDIAL.COM"]})
        self.assertEqual(shown[-1], "dstflag not found")
        # sundial there, clockshi not: told from a refusal, which also ends
        # with 0.
        _, shown = example("CLOCKFWD.BAT", TUESDAY_1015, with_tools=False,
                           files={"SUNDIAL.COM": dos.PROGRAMS["SUNDIAL.COM"]},
                           before=["RECORD"])
        self.assertEqual(shown[-1], "clockshi not found")


    def test_an_answer_of_255_is_told_from_a_missing_tool(self):
        # Past 2099 sundial and dstflag cannot read the clock. DLNOTE.BAT
        # and CLOCKFWD.BAT need sundial's 7 to tell whether the next tool
        # is there: without it they stop.
        past = "2100-01-01 10:15:30"
        for name, said in (("GREETING.BAT", "sundial could not tell the time"),
                           ("BACKUP.BAT", "sundial failed"),
                           ("DLNOTE.BAT", "sundial could not answer"),
                           ("CLOCKFWD.BAT", "sundial could not answer")):
            with self.subTest(example=name):
                _, shown = example(name, past, before=["RECORD"])
                self.assertEqual(shown[-1], said)
        # dstflag answers 255 where sundial answers: a copy of sundial
        # under its name, which sees no kind and ends with 255 after the
        # two keys of its help screen.
        _, shown = example("DLNOTE.BAT", TUESDAY_1015, before=["KEYS 1E61 1E61"],
                           files={"DSTFLAG.COM": dos.PROGRAMS["SUNDIAL.COM"]})
        # On the row of the stand-in's last prompt.
        self.assertTrue(shown[-1].endswith("...dstflag could not tell"), shown)


if __name__ == "__main__":
    unittest.main()
