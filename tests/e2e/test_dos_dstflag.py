"""dstflag.com under DOSBox: its answer on both change days."""

import unittest

import dos
from cases import DSTFLAG_DAYLIGHT, DSTFLAG_STANDARD
from runs import RunCheck


class Dstflag(RunCheck):
    def test_both_change_days(self):
        for day, answer, said in (("2026-04-04", 0, DSTFLAG_STANDARD),
                                  ("2026-04-05", 1, DSTFLAG_DAYLIGHT),
                                  ("2026-10-24", 1, DSTFLAG_DAYLIGHT),
                                  ("2026-10-25", 0, DSTFLAG_STANDARD)):
            with self.subTest(day=day):
                result = dos.run("dstflag", f"{day} 12:00:00")
                self.assertEqual(result.code, answer)
                self.assertIn(said.decode().strip(), result.screen)


if __name__ == "__main__":
    unittest.main()
