"""Real cmd batch files (the examples and tests/scripts) under Wine,
branching on the tools' exit codes as users' batch files do."""

import os
import shutil
import tempfile
import unittest

import wine
from cases import SATURDAY, TUESDAY, TUESDAY_1015
from harness import script_path
from identity import banner_line
from wine import run_clockshift
from programs import BUILD_PROGRAMS
from runs import RunCheck


def tearDownModule():
    wine.stop_clockshift_prefix()


class Scripts(RunCheck):
    def check(self, script, cases):
        for fake, said in cases:
            with self.subTest(script=script, fake=fake):
                result = wine.run_batch(script, fake)
                # A scheduled task reads the code: 0 for an answer given.
                self.assertEqual((result.code, result.stdout, result.stderr), (0, said, b""))

    def test_if_errorlevel_in_descending_order(self):
        self.check("greeting.bat", [(f"{TUESDAY} 07:59:00", b"Good morning\r\n"),
                                    (f"{TUESDAY} 12:00:00", b"Good afternoon\r\n"),
                                    (f"{TUESDAY} 18:30:00", b"Good evening\r\n")])

    def test_range_levels_choose_the_backup(self):
        self.check("backup-window.bat",
                   [(f"{TUESDAY} 12:00:00", b"working hours: backup postponed\r\n"),
                    (f"{TUESDAY} 23:30:00", b"night: full backup\r\n"),
                    (f"{SATURDAY} 12:00:00", b"weekend: full backup\r\n"),
                    (f"{TUESDAY} 19:00:00", b"early morning or evening: quick backup\r\n")])

    def test_dstflag(self):
        self.check("daylight-note.bat",
                   [("2026-07-01 10:15:00", b"summer time: meetings move an hour\r\n"),
                    (TUESDAY_1015, b"standard time\r\n")])

    def test_errorlevel_variable(self):
        self.check("levels.bat", [("2026-12-22 14:30:00",
                                   b"weekday 3\r\nhour 14\r\nday 22\r\nmonth 12\r\n")])

    def test_set_tz_reaches_the_tools(self):
        # 02:30 on the first Sunday of April lies in the tools' daylight gap.
        self.check("set-zone.bat", [("2026-04-05 02:30:00", b"hour 1\r\nhour in GMT0 2\r\n")])

    def test_an_example_whose_tool_is_not_found_says_so_and_fails(self):
        # Else cmd's errorlevel 9009 passes every "if errorlevel" test.
        nowhere = tempfile.mkdtemp(dir=wine.SCRATCH)
        for script, tool in (("greeting.bat", b"sundial"), ("backup-window.bat", b"sundial"),
                             ("daylight-note.bat", b"dstflag"), ("levels.bat", b"sundial"),
                             ("check-line.bat", b"sunweek")):
            with self.subTest(script=script):
                result = wine.run_batch(script, f"{TUESDAY} 10:15:00", folders=[nowhere])
                # After cmd's own word, where the example lets it show.
                self.assertEqual((result.code, result.stdout), (1, b""))
                self.assertTrue(result.stderr.endswith(tool + b" not found\r\n"))

    def test_an_example_whose_tool_answers_255_says_it_could_not_answer(self):
        # Past 2099 sundial and dstflag cannot read the clock; sundial.exe
        # named sunweek.exe sees no kind and ends with 255 unasked.
        stand_in = tempfile.mkdtemp(dir=wine.SCRATCH)
        shutil.copy(BUILD_PROGRAMS["sundial"], os.path.join(stand_in, "sunweek.exe"))
        for script, fake, folders, said in (
                ("greeting.bat", "2100-01-01 10:15:00", None, b"sundial could not tell the hour"),
                ("backup-window.bat", "2100-01-01 10:15:00", None, b"sundial failed"),
                ("daylight-note.bat", "2100-01-01 10:15:00", None, b"dstflag could not tell"),
                ("levels.bat", "2100-01-01 10:15:00", None, b"sundial could not answer"),
                ("check-line.bat", f"{TUESDAY} 10:15:00", [stand_in],
                 b"sunweek could not check the line")):
            with self.subTest(script=script):
                result = wine.run_batch(script, fake, folders=folders)
                self.assertEqual((result.code, result.stdout), (1, b""))
                self.assertTrue(result.stderr.endswith(said + b"\r\n"), result.stderr)

    def test_an_example_finds_its_tool_where_cmd_does(self):
        # In the current folder without PATH, and on PATH as a quoted
        # entry with a blank and a letter beyond ASCII.
        tools = os.path.join(tempfile.mkdtemp(dir=wine.SCRATCH), "Werkzeuge Ü")
        os.makedirs(tools)
        for program in (BUILD_PROGRAMS["sundial"], BUILD_PROGRAMS["dstflag"]):
            shutil.copy(program, tools)
        nowhere = tempfile.mkdtemp(dir=wine.SCRATCH)
        for where, cwd, path in (("current folder", tools, wine.windows_path(nowhere)),
                                 ("quoted PATH entry", nowhere,
                                  f'"{wine.windows_path(tools)}"')):
            with self.subTest(where=where):
                result = wine.run_batch("greeting.bat", f"{TUESDAY} 12:00:00", cwd=cwd,
                                        wine_path=path)
                self.assertEqual((result.code, result.stdout, result.stderr),
                                 (0, b"Good afternoon\r\n", b""))

    def test_redirected_output_stays_empty(self):
        scratch = tempfile.mkdtemp(dir=wine.SCRATCH)
        result = wine.run_batch("redirect.bat", f"{TUESDAY} 14:30:00", terminal=True, cwd=scratch)
        self.assertEqual(os.path.getsize(os.path.join(scratch, "out.txt")), 0)
        # cmd passes the name as the batch file typed it.
        self.assertEqual(result.screen[1], banner_line("sundial").decode())
        self.assertIn("Hour of day (0-23): 14", result.screen)
        self.assertEqual(result.stdout, b"exit code 14\r\nout.txt holds 0 bytes\r\n")

    def test_clockshift_errorlevel(self):
        folder = wine.windows_path(os.path.dirname(BUILD_PROGRAMS["clockshift"]))
        command = wine.batch_command(script_path("clock-forward.bat"))
        done = run_clockshift([], fake=f"{TUESDAY} 10:15:00",
                                        command=command, wine_path=folder)
        self.assertEqual(done.code, 1)
        # Refused: the reading before, and no adjusted one.
        self.assertTrue(done.stdout.endswith(b"Current:  12/22/2026 10:15:00\r\n"), done.stdout)
        self.assertNotIn(b"Adjusted:", done.stdout)
        self.assertTrue(done.stderr.endswith(b"administrator rights\r\n"
                                             b"the clock was not moved\r\n"), done.stderr)
        self.assertEqual(len(done.requests), 1)
        # Taken, as by an administrator's run: both settings, and the
        # script's branch for a clock that moved.
        done = run_clockshift([], fake=f"{TUESDAY} 10:15:00", command=command, wine_path=folder,
                              nt_statuses=(wine.SUCCESS,))
        self.assertEqual(done.code, 0)
        self.assertIn(b"Adjusted: 12/22/2026 11:15:00\r\n", done.stdout)
        self.assertTrue(done.stdout.endswith(b"the clock moved an hour\r\n"), done.stdout)
        self.assertEqual(len(done.requests), 2)

    def test_clock_forward_without_clockshift_says_so_and_fails(self):
        nowhere = tempfile.mkdtemp(dir=wine.SCRATCH)
        command = wine.batch_command(script_path("clock-forward.bat"))
        done = run_clockshift([], fake=f"{TUESDAY} 10:15:00",
                                        command=command,
                                        wine_path=wine.windows_path(nowhere))
        self.assertEqual((done.code, done.stdout, done.requests), (1, b"", []))
        self.assertTrue(done.stderr.endswith(b"\r\nclockshift not found\r\n"), done.stderr)


if __name__ == "__main__":
    unittest.main()
