"""Real cmd batch files (tests/scripts/*.bat) under Wine, branching on the
tools' exit codes as users' batch files do."""

import os
import tempfile
import unittest

import wine
from harness import run_clockshift

TUESDAY = "2026-12-22"
SATURDAY = "2026-12-26"


def tearDownModule():
    wine.stop_clockshift_prefix()


class Scripts(unittest.TestCase):
    def check(self, script, cases):
        for fake, said in cases:
            with self.subTest(script=script, fake=fake):
                result = wine.run_batch(script, fake)
                self.assertEqual((result.stdout, result.stderr), (said, b""))

    def test_if_errorlevel_in_descending_order(self):
        self.check("greeting.bat", [(f"{TUESDAY} 07:59:00", b"Good morning\r\n"),
                                    (f"{TUESDAY} 12:00:00", b"Good afternoon\r\n"),
                                    (f"{TUESDAY} 18:30:00", b"Good evening\r\n")])

    def test_range_levels_choose_the_backup(self):
        self.check("backup-window.bat",
                   [(f"{TUESDAY} 12:00:00", b"working hours: backup postponed\r\n"),
                    (f"{TUESDAY} 23:30:00", b"night: full backup\r\n"),
                    (f"{SATURDAY} 12:00:00", b"weekend: full backup\r\n"),
                    (f"{TUESDAY} 19:00:00", b"evening: quick backup\r\n")])

    def test_dstflag(self):
        self.check("daylight-note.bat",
                   [("2026-07-01 10:15:00", b"summer time: meetings move an hour\r\n"),
                    ("2026-12-22 10:15:00", b"standard time\r\n")])

    def test_errorlevel_variable_and_set_tz(self):
        # 02:30 on the first Sunday of April lies in the tools' daylight gap:
        # the default zone reports the hour before, GMT0 the hour itself.
        self.check("levels.bat", [("2026-04-05 02:30:00",
                                   b"weekday 1\r\nhour 1\r\nhour in GMT0 2\r\n")])

    def test_redirected_output_stays_empty(self):
        scratch = tempfile.mkdtemp(dir=wine.SCRATCH)
        result = wine.run_batch("redirect.bat", f"{TUESDAY} 14:30:00", terminal=True, cwd=scratch)
        self.assertEqual(os.path.getsize(os.path.join(scratch, "out.txt")), 0)
        # cmd passes the name as the batch file typed it.
        self.assertEqual(result.console[1], b"sundial version 2.1a compiled Oct 04 1992")
        self.assertIn(b"Hour of day (0-23): 14", result.console)
        self.assertEqual(result.stdout, b"exit code 14\r\nout.txt holds 0 bytes\r\n")

    def test_clockshift_errorlevel(self):
        folder = wine.windows_path(os.path.dirname(wine.CLOCKSHIFT))
        command = f"cmd /c {wine.windows_path(os.path.join(wine.SCRIPTS, 'clock-forward.bat'))}"
        done, requests = run_clockshift([], fake=f"{TUESDAY} 10:15:00",
                                        windows={"command": command, "WINEPATH": folder})
        self.assertEqual(done.returncode, 1)
        self.assertTrue(done.stdout.endswith(b"Current:  12/22/2026 10:15:00\r\n"
                                             b"Adjusted: 12/22/2026 11:15:00\r\n"))
        self.assertTrue(done.stderr.endswith(b"administrator rights\r\n"
                                             b"the clock was not moved\r\n"), done.stderr)
        self.assertEqual(requests, [])


if __name__ == "__main__":
    unittest.main()
