"""The pretend clock on POSIX: SUNDIAL_NOW in place of the wall clock, for
every tool and every example, each moment held to the answers of the real
clock pinned at it."""

import os
import shlex
import tempfile
import unittest

from cases import (PRETEND_MOMENTS, PRETEND_REFUSALS, PRETEND_ZONE, REAL_CLOCK_ELSEWHERE,
                   TRY_MOMENTS, TUESDAY_1015, pretend_refusal, pretend_unusable)
from harness import BUILD, run, run_clockshift, run_script, script_path, script_tools_path
from programs import BUILD_PROGRAMS
from runs import RunCheck

SUNDIAL = BUILD_PROGRAMS["sundial"]
DSTFLAG = BUILD_PROGRAMS["dstflag"]
SUNWEEK = BUILD_PROGRAMS["sunweek"]
CLOCKSHIFT = BUILD_PROGRAMS["clockshift"]

NOTE = b"(pretend time from SUNDIAL_NOW, not the clock's)\r\n"
PRETEND_NOW = b"Now is a pretend time from SUNDIAL_NOW, not the clock's.\n"

# The shipped sh examples that read the tools, and whether what they say
# depends on the moment at all (check-line.sh checks a line, at any time).
EXAMPLES = [("greeting.sh", True), ("backup-window.sh", True), ("office-hours.sh", True),
            ("daylight-note.sh", True), ("check-line.sh", False)]


def pretend(moment):
    return {"SUNDIAL_NOW": moment}


def outcome(done):
    return done.returncode, done.stdout, done.stderr


class Examples(RunCheck):
    def test_each_example_at_a_pretend_moment_does_what_it_does_then(self):
        for script, timed in EXAMPLES:
            elsewhere = outcome(run_script(script_path(script), fake=REAL_CLOCK_ELSEWHERE,
                                           tz=PRETEND_ZONE))
            moved = 0
            for moment in PRETEND_MOMENTS:
                with self.subTest(script=script, moment=moment):
                    real = outcome(run_script(script_path(script), fake=moment, tz=PRETEND_ZONE))
                    tried = outcome(run_script(script_path(script), fake=REAL_CLOCK_ELSEWHERE,
                                               tz=PRETEND_ZONE, extra_env=pretend(moment)))
                    self.assertEqual(tried, real)
                    moved += real != elsewhere
            # A pretend clock that went unread would pass where the real
            # clock's answers are the same wherever it stands.
            if timed:
                self.assertGreater(moved, 0, script)

    def test_clock_forward_sets_nothing_and_ends_as_it_would(self):
        folder = tempfile.mkdtemp()
        os.chmod(folder, 0o755)  # the namespace's user is not root
        sudo = os.path.join(folder, "sudo")
        with open(sudo, "w") as f:
            f.write('#!/bin/sh\n[ "$1" = -n ] && shift\n[ "$1" = -l ] && exit 0\nexec '
                    + " ".join(map(shlex.quote, BUILD.argv([]))) + ' "$@"\n')
        os.chmod(sudo, 0o755)
        env = f"PATH={folder}:/usr/bin:/bin CLOCKSHIFT={shlex.quote(CLOCKSHIFT)}"
        script = ["sh", "-c", f'{env} exec sh "$0"', script_path("clock-forward.sh")]
        for moment in PRETEND_MOMENTS[:2]:
            with self.subTest(moment=moment):
                real = run_clockshift([], fake=moment, tz=PRETEND_ZONE, script=script)
                tried = run_clockshift([], fake=REAL_CLOCK_ELSEWHERE, tz=PRETEND_ZONE,
                                       script=script, extra_env=pretend(moment))
                self.assertEqual((real.code, len(real.requests)), (0, 1))
                self.assertEqual((tried.code, tried.stdout, tried.stderr, tried.requests),
                                 (real.code, real.stdout, real.stderr, []))


class TryMoments(RunCheck):
    """examples/try-moments.sh, which may run any script, clock-forward.sh
    too: it runs in the clockshift sandbox."""

    def try_moments(self, *args):
        script = ["sh", "-c", 'PATH="$0:$PATH" exec sh "$@"', script_tools_path(),
                  script_path("try-moments.sh"), *args]
        return run_clockshift([], fake=REAL_CLOCK_ELSEWHERE, tz=PRETEND_ZONE, script=script)

    def test_runs_a_script_at_each_moment_as_it_runs_then(self):
        for example in ("greeting.sh", "backup-window.sh"):
            with self.subTest(example=example):
                done = self.try_moments(script_path(example))
                expected = b""
                for moment in TRY_MOMENTS:
                    real = run_script(script_path(example), fake=f"{moment}:00", tz=PRETEND_ZONE)
                    self.assertEqual(real.returncode, 0)
                    expected += moment.encode() + b":\n" + real.stdout
                self.assertEqual((done.code, done.stdout, done.stderr, done.requests),
                                 (0, expected, b"", []))

    def test_takes_the_moments_given_and_says_an_exit_code(self):
        done = self.try_moments(script_path("office-hours.sh"), "2027-01-09 12:00", "2027-01-11")
        self.assertEqual(done.code, 0)
        self.assertEqual(done.stdout, b"2027-01-09 12:00:\noffice is closed\n2027-01-11:\n"
                         b"(exit 1)\n")
        self.assertEqual(done.stderr, pretend_refusal("sundial", "2027-01-11", "not of the form "
                                                      "YYYY-MM-DD HH:MM[:SS]").encode()
                         + b"\nsundial failed\n")


class Tools(RunCheck):
    def test_sundial_and_dstflag_answer_at_the_moment_and_say_it_is_pretend(self):
        for argv in ([SUNDIAL, "/H"], [SUNDIAL, "/W"], [SUNDIAL, "/R", "WK:0800-1700", "WN/2"],
                     [DSTFLAG]):
            for moment in PRETEND_MOMENTS:
                with self.subTest(argv=argv, moment=moment):
                    real = run(argv, fake=moment, tz=PRETEND_ZONE)
                    tried = run(argv, fake=REAL_CLOCK_ELSEWHERE, tz=PRETEND_ZONE,
                                extra_env=pretend(moment))
                    self.assertEqual(tried.code, real.code)
                    self.assertIn(NOTE, tried.terminal)
                    self.assertEqual(tried.terminal.replace(NOTE, b""), real.terminal)
                    self.assertNotIn(NOTE, real.terminal)

    def test_quiet_mode_stays_quiet(self):
        done = run([SUNDIAL, "/Q", "/H"], fake=REAL_CLOCK_ELSEWHERE, tz=PRETEND_ZONE,
                   extra_env=pretend("2027-04-04 02:30"))
        self.assertEqual((done.code, done.terminal, done.stdout, done.stderr), (1, b"", b"", b""))

    def test_a_value_that_is_no_moment_is_refused_and_never_passed_over(self):
        for value, reason in PRETEND_REFUSALS:
            for argv, tool in (([SUNDIAL, "/Q", "/H"], "sundial"), ([DSTFLAG], "dstflag"),
                               ([SUNWEEK, "WK:0800-1700"], "sunweek")):
                with self.subTest(value=value, tool=tool):
                    done = run(argv, fake=TUESDAY_1015, tz=PRETEND_ZONE, extra_env=pretend(value))
                    self.assertEqual(done.code, 255)
                    self.assertEqual(done.stderr, (pretend_refusal(tool, value, reason) + "\n")
                                     .encode())
                    self.assertEqual(done.stdout, b"")

    def test_an_empty_value_is_none(self):
        # As cmd and COMMAND.COM have it, where SET NAME= removes the name.
        done = run([SUNDIAL, "/Q", "/H"], fake=TUESDAY_1015, tz=PRETEND_ZONE,
                   extra_env=pretend(""))
        self.assertEqual((done.code, done.stderr), (10, b""))

    def test_sunweek_takes_now_and_its_next_changes_from_it(self):
        line = ["WK:0800-1700", "WN/2"]
        for moment in PRETEND_MOMENTS:
            with self.subTest(moment=moment):
                real = run([SUNWEEK, *line], fake=moment, tz=PRETEND_ZONE, terminal=False)
                tried = run([SUNWEEK, *line], fake=REAL_CLOCK_ELSEWHERE, tz=PRETEND_ZONE,
                            terminal=False, extra_env=pretend(moment))
                self.assertEqual(tried.code, real.code)
                # The legend's mark of now, and a line below the answer now.
                self.assertIn(b", pretend (SUNDIAL_NOW)\n", tried.stdout)
                self.assertIn(b").\n" + PRETEND_NOW, tried.stdout)
                plain = (tried.stdout.replace(b", pretend (SUNDIAL_NOW)", b"")
                         .replace(PRETEND_NOW, b""))
                self.assertEqual(plain, real.stdout)


class Clockshift(RunCheck):
    def test_shows_what_it_would_set_sets_nothing_and_ends_as_it_would(self):
        for hours, moment in (("1", TUESDAY_1015), ("-3", "2027-04-04 02:30:00"),
                              ("24", "2026-12-26 23:59:00")):
            with self.subTest(hours=hours, moment=moment):
                real = run_clockshift([hours], fake=moment, tz=PRETEND_ZONE)
                tried = run_clockshift([hours], fake=REAL_CLOCK_ELSEWHERE, tz=PRETEND_ZONE,
                                       extra_env=pretend(moment))
                self.assertEqual(len(real.requests), 1)
                self.assertEqual((tried.code, tried.requests, tried.stderr),
                                 (real.code, [], b""))
                current, adjusted = tried.stdout.splitlines()[-2:]
                real_current, real_adjusted = real.stdout.splitlines()[-2:]
                self.assertEqual(current, real_current
                                 + b" (pretend time from SUNDIAL_NOW, not the clock's)")
                self.assertEqual(adjusted, real_adjusted
                                 + b" (pretend: not set; the system clock was not changed)")

    def test_a_value_that_is_no_moment_sets_nothing(self):
        for value, reason in PRETEND_REFUSALS:
            with self.subTest(value=value):
                done = run_clockshift(["1"], fake=TUESDAY_1015, tz=PRETEND_ZONE,
                                      extra_env=pretend(value))
                self.assertEqual((done.code, done.requests), (0, []))
                self.assertEqual(done.stderr.decode(), "clockshift: the system clock was not "
                                 f"changed: {pretend_unusable(value, reason)}\n")


if __name__ == "__main__":
    unittest.main()
