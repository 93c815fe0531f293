"""The pretend clock under Wine: SUNDIAL_NOW, as a cmd batch file or its
caller sets it, in place of the wall clock, each moment held to the
answers of the real clock pinned at it."""

import os
import unittest

import wine
from cases import (PRETEND_MOMENTS, PRETEND_REFUSALS, REAL_CLOCK_ELSEWHERE, TRY_MOMENTS,
                   TUESDAY_1015, pretend_refusal, pretend_unusable)
from harness import script_path
from programs import BUILD_PROGRAMS
from runs import RunCheck

# Moments of the tools' calendar that a script is tried at: a weekday, a
# Saturday at 23:59 and both daylight Sundays.
MOMENTS = PRETEND_MOMENTS[:4]
EXAMPLES = ["greeting.bat", "backup-window.bat", "daylight-note.bat", "levels.bat"]
NOTE = b"(pretend time from SUNDIAL_NOW, not the clock's)\r\n"


def tearDownModule():
    wine.stop_clockshift_prefix()


def pretend(moment):
    return {"SUNDIAL_NOW": moment}


def outcome(done):
    return done.code, done.stdout, done.stderr


class Examples(RunCheck):
    def test_each_example_at_a_pretend_moment_does_what_it_does_then(self):
        for script in EXAMPLES:
            elsewhere = outcome(wine.run_batch(script, REAL_CLOCK_ELSEWHERE))
            moved = 0
            for moment in MOMENTS:
                with self.subTest(script=script, moment=moment):
                    real = outcome(wine.run_batch(script, moment))
                    tried = outcome(wine.run_batch(script, REAL_CLOCK_ELSEWHERE,
                                                   extra_env=pretend(moment)))
                    self.assertEqual(tried, real)
                    moved += real != elsewhere
            self.assertGreater(moved, 0, script)

    def test_clock_forward_sets_nothing_and_ends_as_it_would(self):
        folder = wine.windows_path(os.path.dirname(BUILD_PROGRAMS["clockshift"]))
        command = wine.batch_command(script_path("clock-forward.bat"))
        real = wine.run_clockshift([], fake=TUESDAY_1015, command=command, wine_path=folder,
                                   nt_statuses=(wine.SUCCESS,))
        tried = wine.run_clockshift([], fake=REAL_CLOCK_ELSEWHERE, command=command,
                                    wine_path=folder, nt_statuses=(wine.SUCCESS,),
                                    extra_env=pretend(TUESDAY_1015))
        self.assertEqual((real.code, real.stderr), (0, b""))
        self.assertGreater(len(real.requests), 0)
        self.assertEqual((tried.code, tried.stderr, tried.requests), (0, b"", []))
        self.assertIn(b"Current:  12/22/2026 10:15:00 (pretend time from SUNDIAL_NOW, not the "
                      b"clock's)\r\nAdjusted: 12/22/2026 11:15:00 (pretend: not set; the system "
                      b"clock was not changed)\r\n", tried.stdout)


class TryMoments(RunCheck):
    def test_runs_a_batch_file_at_each_moment_as_it_runs_then(self):
        # It may run any batch file, clock-forward.bat too: it runs in the
        # clockshift sandbox.
        tools = ";".join(wine.windows_path(os.path.dirname(BUILD_PROGRAMS[tool]))
                         for tool in ("sundial", "dstflag", "clockshift"))
        for example in ("greeting.bat", "daylight-note.bat"):
            with self.subTest(example=example):
                command = (f'cmd /c ""{wine.windows_path(script_path("try-moments.bat"))}" '
                           f'"{wine.windows_path(script_path(example))}""')
                done = wine.run_clockshift([], fake=REAL_CLOCK_ELSEWHERE, command=command,
                                           wine_path=tools)
                expected = b""
                for moment in TRY_MOMENTS:
                    real = wine.run_batch(example, f"{moment}:00")
                    self.assertEqual(real.code, 0)
                    expected += moment.encode() + b":\r\n" + real.stdout
                self.assertEqual((done.code, done.stdout, done.stderr, done.requests),
                                 (0, expected, b"", []))


class Tools(RunCheck):
    def test_the_console_says_the_time_is_pretend(self):
        sundial = wine.windows_path(BUILD_PROGRAMS["sundial"])
        done = wine.run(f"{sundial} /H", fake=REAL_CLOCK_ELSEWHERE,
                        extra_env=pretend("2027-04-04 02:30"))
        self.assertEqual(done.code, 1)
        self.assertIn("Runtime: Sun 04/04/127 01:30:00", done.screen)
        self.assertIn(NOTE.decode().rstrip(), done.screen)

    def test_a_value_that_is_no_moment_is_refused(self):
        value, reason = PRETEND_REFUSALS[0]
        for tool, line in (("sundial", "/Q /H"), ("dstflag", ""), ("sunweek", "WK")):
            with self.subTest(tool=tool):
                program = wine.windows_path(BUILD_PROGRAMS[tool])
                done = wine.run(f"{program} {line}", fake=TUESDAY_1015, terminal=False,
                                extra_env=pretend(value))
                self.assertEqual(done.code, 255)
                # Without a console, dstflag's banner goes to standard error too.
                self.assertTrue(done.stderr.endswith(
                    (pretend_refusal(tool, value, reason) + "\r\n").encode()), done.stderr)

    def test_clockshift_with_a_value_that_is_no_moment_sets_nothing(self):
        value, reason = PRETEND_REFUSALS[1]
        done = wine.run_clockshift(["1"], fake=TUESDAY_1015, nt_statuses=(wine.SUCCESS,),
                                   extra_env=pretend(value))
        self.assertEqual((done.code, done.requests), (0, []))
        self.assertEqual(done.stderr, b"clockshift: the system clock was not changed: "
                         + pretend_unusable(value, reason).encode() + b"\r\n")


if __name__ == "__main__":
    unittest.main()
