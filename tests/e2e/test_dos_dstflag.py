"""dstflag.com under DOSBox: its answer on both change days."""

import unittest

import dos


class Dstflag(unittest.TestCase):
    def test_both_change_days(self):
        for day, answer, line in (
                ("2026-04-04", 0, "Standard Time is in effect (Errorlevel=0)"),
                ("2026-04-05", 1, "Daylight Savings Time is in effect (Errorlevel=1)"),
                ("2026-10-24", 1, "Daylight Savings Time is in effect (Errorlevel=1)"),
                ("2026-10-25", 0, "Standard Time is in effect (Errorlevel=0)")):
            with self.subTest(day=day):
                result = dos.run("dstflag", f"{day} 12:00:00")
                self.assertEqual(result.code, answer)
                self.assertIn(line, result.screen)


if __name__ == "__main__":
    unittest.main()
