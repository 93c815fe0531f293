"""sundial on POSIX end to end: the real binary, the clock pinned, a
terminal; its kinds, its range mode, its help screen and its scripts."""

import datetime
import os
import re
import signal
import subprocess
import tempfile
import time
import unittest

import terminal
from cases import KIND_CASES, SATURDAY, TUESDAY, TUESDAY_1015, WORKING_HOURS_CASES
from cases import SUNDIAL_USAGE as USAGE
from harness import (BUILD, JUNE_2040, LAST_MINUTE_OF_2099, UNREADABLE, UNREADABLE_REASON, UNSET,
                     Pinned, banner, check_script, environment, run, run_script, script_path)
from identity import FIRST_PROMPT, LAST_PROMPT
from programs import BUILD_PROGRAMS
from runs import RunCheck

SUNDIAL = BUILD_PROGRAMS["sundial"]
DSTFLAG = BUILD_PROGRAMS["dstflag"]

BANNER = banner("sundial", b"\r\n")

ARROW_UP = b"\x1b[A"

# Tuesday 22 December 2026.


class Kinds(RunCheck):
    def test_each_kind_gives_its_value_and_result_line(self):
        for switch, fake, code, line in KIND_CASES:
            with self.subTest(switch=switch, fake=fake):
                result = run([SUNDIAL, switch], fake=fake)
                self.assertEqual(result.code, code)
                self.assertTrue(result.terminal.startswith(BANNER), result.terminal)
                self.assertTrue(result.terminal.endswith(line), result.terminal)
                self.assertEqual(result.stdout, b"")

    def test_time_line_shows_the_reading(self):
        result = run([SUNDIAL, "/H"], fake="1992-10-04 09:05:00")
        self.assertEqual(result.terminal, BANNER + b"\r\nRuntime: Sun 10/04/92 09:05:00\r\n"
                         b"Hour of day (0-23): 9\r\n")
        result = run([SUNDIAL, "/Y"], fake="2000-01-02 03:04:05")
        self.assertIn(b"\r\nRuntime: Sun 01/02/100 03:04:05\r\n", result.terminal)
        self.assertEqual(result.code, 100)

    def test_time_line_names_each_weekday(self):
        names = [b"Sun", b"Mon", b"Tue", b"Wed", b"Thu", b"Fri", b"Sat"]
        for day, name in zip(range(20, 27), names):
            with self.subTest(day=day):
                result = run([SUNDIAL, "/W"], fake=f"2026-12-{day} 08:09:10")
                self.assertIn(b"\r\nRuntime: " + name + f" 12/{day}/126 08:09:10\r\n".encode(),
                              result.terminal)
                self.assertEqual(result.code, day - 19)

    def test_quiet_prints_nothing(self):
        result = run([SUNDIAL, "/Q", "/H"], fake="2026-12-22 14:30:00")
        self.assertEqual((result.code, result.terminal, result.stdout, result.stderr),
                         (14, b"", b"", b""))

    def test_later_switch_wins_and_words_are_ignored(self):
        result = run([SUNDIAL, "/D", "hello", "/W"], fake=TUESDAY_1015)
        self.assertEqual(result.code, 3)

    def test_zones_keep_the_wall_clock(self):
        # The reading is the system's own local time whatever TZ says; the
        # April change hour of the tools' own rule is the one exception.
        for tz in (UNSET, "", "GMT0", "EST5EDT", "PST8PDT", "CET-1CEST", "NST3:30NDT"):
            with self.subTest(tz=tz):
                result = run([SUNDIAL, "/Q", "/:"], fake="2026-07-01 16:42:00", tz=tz)
                self.assertEqual(result.code, 42)
                result = run([SUNDIAL, "/Q", "/H"], fake="2026-07-01 16:42:00", tz=tz)
                self.assertEqual(result.code, 16)
        gap = run([SUNDIAL, "/Q", "/H"], fake="2026-04-05 02:30:00", tz="UTC0")
        self.assertEqual(gap.code, 2)
        gap = run([SUNDIAL, "/Q", "/H"], fake="2026-04-05 02:30:00", tz="UTC0EDT")
        self.assertEqual(gap.code, 1)

    def test_the_hour_before_and_the_zones_that_avoid_it(self):
        # 02:30 on the tools' April change Sunday comes back as 01:30
        # whenever their own zone has daylight time, whatever the system's
        # is; the zones the docs advise keep it.
        for tz, hour in (("UTC", 1), ("Asia/Tokyo", 1), ("America/New_York", 1),
                         ("EST5EDT,M3.2.0,M11.1.0", 1), ("CET-1CEST,M3.5.0,M10.5.0/3", 1),
                         ("UTC0", 2), ("JST-9", 2), ("EST5<-04>,M3.2.0,M11.1.0", 2),
                         ("CET-1<+02>,M3.5.0,M10.5.0/3", 2)):
            with self.subTest(tz=tz):
                result = run([SUNDIAL, "/Q", "/H"], fake="2031-04-06 02:30:00", tz=tz)
                self.assertEqual(result.code, hour)


def date_now():
    """The system's wall clock as date(1) reads it, in UTC."""
    seconds = subprocess.run(["date", "-u", "+%s"], check=True, capture_output=True, text=True,
                             env={"PATH": "/usr/bin:/bin", "TZ": "UTC0"}).stdout
    return datetime.datetime.fromtimestamp(int(seconds), datetime.timezone.utc).replace(tzinfo=None)


class ClockReading(RunCheck):
    def test_a_leap_second_reads_as_the_last_second_of_its_minute(self):
        # Under a right/ zone the system counts leap seconds and shows
        # 2016-12-31 23:59:60.
        result = run([SUNDIAL, "/H"], fake="1483228826", tz="right/UTC",
                     extra_env={"FAKETIME_FMT": "%s"})
        self.assertIn(b"\r\nRuntime: Sat 12/31/116 23:59:59\r\n", result.terminal)
        self.assertEqual(result.code, 23)

    def test_readings_past_2038_through_2099(self):
        cases = [
            # clock, switch, exit code, time line
            (JUNE_2040, "/Y", 140, b"Fri 06/01/140 12:00:00"),
            (JUNE_2040, "/D", 1, b"Fri 06/01/140 12:00:00"),
            (LAST_MINUTE_OF_2099, "/Y", 199, b"Thu 12/31/199 23:59:00"),
            (LAST_MINUTE_OF_2099, "/T", 96, b"Thu 12/31/199 23:59:00"),
        ]
        for fake, switch, code, line in cases:
            with self.subTest(fake=fake, switch=switch):
                result = run([SUNDIAL, switch], fake=fake, tz="GMT0")
                self.assertIn(b"\r\nRuntime: " + line + b"\r\n", result.terminal)
                self.assertEqual(result.code, code)

    def test_a_clock_that_cannot_be_read_is_never_made_up(self):
        # A clock the system fails to give, one the C library cannot break
        # down (a year beyond 2**32), and the first second past the last
        # year a reading holds, 32767.
        for fake, args in ((UNREADABLE, ["/H"]), (UNREADABLE, ["/Q", "/R", "A"]),
                           (Pinned(135536077761364800), ["/Y"]), (Pinned(971890963200), ["/Y"])):
            with self.subTest(fake=fake, args=args):
                result = run([SUNDIAL, *args], fake=fake, tz="GMT0")
                self.assertEqual((result.code, result.terminal, result.stdout), (255, b"", b""))
                self.assertEqual(result.stderr,
                                 b"sundial: cannot read the system clock: " + UNREADABLE_REASON
                                 + b"\n")

    def test_a_reading_past_2099_is_none_the_tools_can_use(self):
        # The conversions hold up to 2099: past it, 2100-03-01 (a Monday)
        # would read as a Tuesday, with nothing said. 2100-01-01 00:00,
        # 2100-03-01, 2107-12-31 (DOS's last year) and the year 32767.
        past = b"its date is past 2099, where the tools' calendar ends\n"
        for fake in (Pinned(4102444800), Pinned(4107542400), Pinned(4354732800),
                     Pinned(971890963199)):
            with self.subTest(fake=fake):
                for args in (["/Q", "/W"], ["/H"]):
                    result = run([SUNDIAL, *args], fake=fake, tz="GMT0")
                    self.assertEqual((result.code, result.terminal, result.stdout), (255, b"", b""))
                    self.assertEqual(result.stderr, b"sundial: cannot read the system clock: " + past)

    def test_the_real_clock_is_the_wall_clock(self):
        # No libfaketime here: it fakes the other clocks too, so only a real
        # run tells the wall clock from, say, the time since boot.
        before = date_now()
        result = run([SUNDIAL, "/H"], tz="UTC0", terminal=False)
        after = date_now()
        found = re.search(rb"Runtime: \w{3} (\d\d)/(\d\d)/(\d+) (\d\d):(\d\d):(\d\d)",
                          result.stderr)
        self.assertIsNotNone(found, result.stderr)
        month, day, years, hour, minute, second = map(int, found.groups())
        shown = datetime.datetime(1900 + years, month, day, hour, minute, second)
        slack = datetime.timedelta(seconds=2)
        self.assertTrue(before - slack <= shown <= after + slack, (before, shown, after))
        self.assertEqual(result.code, hour)


class HelpScreen(RunCheck):
    def test_takes_exactly_two_key_presses_and_ends_with_255(self):
        result = run([SUNDIAL], fake=TUESDAY_1015,
                     keys=[(FIRST_PROMPT, ARROW_UP), (LAST_PROMPT, b"x")])
        self.assertEqual(result.code, 255)
        # Byte for byte, and nothing echoed, not even the arrow's tail.
        self.assertEqual(result.terminal, HELP_SCREEN)
        self.assertEqual(result.termios_after, result.termios_before)

    def test_a_key_of_several_bytes_ends_one_prompt_only(self):
        keys = [("arrow", ARROW_UP), ("UTF-8 character", "é".encode()),
                ("arrow over a slow link", (b"\x1b", b"[", b"A"))]
        for what, key in keys:
            with self.subTest(key=what):
                result = run([SUNDIAL, "/X"], fake=TUESDAY_1015, keys=[(FIRST_PROMPT, key)],
                             leave_waiting=True)
                self.assertTrue(result.still_waiting)
                self.assertTrue(result.terminal.endswith(USAGE + LAST_PROMPT))

    def test_quiet_alone_still_shows_banner_time_and_help(self):
        result = run([SUNDIAL, "/Q"], fake=TUESDAY_1015,
                     keys=[(FIRST_PROMPT, b" "), (LAST_PROMPT, b"\r")])
        self.assertEqual(result.code, 255)
        self.assertTrue(result.terminal.startswith(BANNER + b"\r\nRuntime: "))
        self.assertIn(b"Usage: sundial", result.terminal)

    def test_ctrl_c_at_a_prompt_leaves_the_terminal_as_it_was(self):
        for prompts in ([FIRST_PROMPT], [FIRST_PROMPT, LAST_PROMPT]):
            keys = [(p, b"k") for p in prompts[:-1]] + [(prompts[-1], b"\x03")]
            with self.subTest(at=prompts[-1]):
                result = run([SUNDIAL], fake=TUESDAY_1015, keys=keys)
                self.assertEqual(result.code, -2)  # ended by SIGINT
                self.assertEqual(result.termios_after, result.termios_before)

    def test_without_a_terminal_it_does_not_wait(self):
        # On standard error the lines end in LF, and each unanswered prompt
        # ends its line, so that a log's next line starts on its own.
        result = run([SUNDIAL], fake=TUESDAY_1015, terminal=False, timeout=5)
        self.assertEqual((result.code, result.stdout), (255, b""))
        self.assertEqual(result.stderr, line_feeds(
            HELP_SCREEN.replace(FIRST_PROMPT, FIRST_PROMPT + b"\n") + b"\n"))

    def test_outside_the_terminal_s_foreground_it_does_not_wait(self):
        # timeout(1) runs its command in a process group of its own, which
        # the terminal would stop at the key wait. (Started by a shell, as a
        # user's is: a session leader could not leave its group.)
        timeout = ["sh", "-c", 'timeout 5 "$@"; status=$?; exit $status', "sh"]
        for args in ([], ["/Z"], ["--help"], ["/Q"]):
            with self.subTest(args=args):
                result = run([SUNDIAL, *args], fake=TUESDAY_1015, wrapper=timeout, timeout=8)
                self.assertEqual((result.code, result.terminal), (255, b""))
                self.assertTrue(result.stderr.endswith(line_feeds(LAST_PROMPT) + b"\n"))

    def test_a_closed_output_never_costs_the_answer(self):
        for closed in ("stdout", "stderr"):
            for terminal in (True, False):
                for argv, code in (([SUNDIAL, "/H"], 10), ([SUNDIAL, "/R", "X"], 255),
                                   ([DSTFLAG], 0)):
                    with self.subTest(closed=closed, terminal=terminal, argv=argv[1:]):
                        result = run(argv, fake=TUESDAY_1015, terminal=terminal,
                                     closed=[closed], timeout=5)
                        self.assertEqual(result.code, code)


class WhatIsATerminal(RunCheck):
    def test_a_dev_tty_that_is_no_terminal_is_not_written_to(self):
        # A regular file bound over /dev/tty, in a mount namespace of the
        # test's own: it opens, but it is no terminal.
        with tempfile.NamedTemporaryFile() as stand_in:
            bind = ["unshare", "--user", "--map-root-user", "--mount", "sh", "-c",
                    'mount --bind "$0" /dev/tty && exec "$@"', stand_in.name]
            result = run([SUNDIAL, "/H"], fake=TUESDAY_1015, terminal=False, wrapper=bind)
            self.assertEqual(result.code, 10)
            self.assertEqual(os.path.getsize(stand_in.name), 0)
            self.assertEqual(result.stderr, line_feeds(
                BANNER + b"\r\nRuntime: Tue 12/22/126 10:15:00\r\nHour of day (0-23): 10\r\n"))

    def test_after_a_hang_up_under_nohup_nothing_moves_to_standard_error(self):
        # The terminal stays the console once opened: a hung-up one takes
        # the rest of the help text (and loses it), standard error none.
        master, slave = terminal.open_terminal()
        with tempfile.TemporaryFile() as err:
            proc = subprocess.Popen(
                BUILD.argv([SUNDIAL]), stdin=slave, stdout=subprocess.DEVNULL, stderr=err,
                env=environment(TUESDAY_1015, UNSET, {}), start_new_session=True,
                preexec_fn=lambda: (terminal.take_as_controlling_terminal(),
                                    signal.signal(signal.SIGHUP, signal.SIG_IGN)))
            os.close(slave)
            terminal.wait_for(master, b"", lambda raw: FIRST_PROMPT in raw,
                              time.monotonic() + 10)
            os.close(master)  # the hang-up
            self.assertEqual(proc.wait(timeout=10), 255)
            err.seek(0)
            self.assertEqual(err.read(), b"")


def line_feeds(text):
    """Console text as it reaches standard error without a terminal."""
    return text.replace(b"\r\n", b"\n")


HELP_SCREEN = (BANNER + b"\r\nRuntime: Tue 12/22/126 10:15:00\r\n" + FIRST_PROMPT + USAGE
               + LAST_PROMPT)


class GoldenTexts(RunCheck):
    """The texts as the design gives them, written out here: the tests
    elsewhere read them from the sources, where a slip would go unseen."""

    def test_the_banner_and_the_prompts(self):
        result = run([SUNDIAL], fake=TUESDAY_1015, keys=[(FIRST_PROMPT, b"a"), (LAST_PROMPT, b"b")])
        self.assertTrue(result.terminal.startswith(
            b"\r\nsundial version 2.1a compiled Oct 04 1992\r\n"
            b"Copyright (c) 1991, 1992 the Sundial tools authors.\r\n"
            b"Free software: copy and share it freely; it comes without warranty.\r\n"
            b"Questions and reports: see the README of the Sundial tools.\r\n"
            b"\r\nRuntime: Tue 12/22/126 10:15:00\r\n"
            b"\r\nPress any key for help...."), result.terminal)
        self.assertTrue(result.terminal.endswith(b"\r\nHit any key to end..."), result.terminal)
        self.assertEqual((FIRST_PROMPT, LAST_PROMPT),
                         (b"\r\nPress any key for help....", b"\r\nHit any key to end..."))


class Redirection(RunCheck):
    def test_without_a_terminal_only_cr_lf_becomes_lf(self):
        # A lone CR, inside a text or at the end of one, is the text's own.
        for day, shown in (("X\rY", b"X\rY\n"), ("X\r", b"X\r\n")):
            with self.subTest(day=day):
                result = run([SUNDIAL, "/Q", "/R", day], fake=TUESDAY_1015, terminal=False)
                self.assertEqual(result.code, 255)
                self.assertEqual(result.stderr, b"Illegal day specified: " + shown)

    def test_standard_output_stays_empty(self):
        for args in (["/H"], ["/R", "X"], ["/R", "A"]):
            with self.subTest(args=args):
                result = run([SUNDIAL, *args], fake=TUESDAY_1015)
                self.assertEqual(result.stdout, b"")
                self.assertEqual(result.stderr, b"")
                self.assertTrue(result.terminal.startswith(BANNER))


class Scripts(RunCheck):
    def test_a_script_branches_on_the_hour(self):
        check_script(self, "greeting.sh", [("2026-12-22 07:59:00", b"Good morning"),
                                           ("2026-12-22 12:00:00", b"Good afternoon"),
                                           ("2026-12-22 18:30:00", b"Good evening")])

    def test_an_example_whose_tool_is_not_found_says_so_and_fails(self):
        # Else the shell's status 127 reads as an hour, a level or an answer.
        with tempfile.TemporaryDirectory() as nowhere:
            for script, tool in (("greeting.sh", b"sundial"), ("backup-window.sh", b"sundial"),
                                 ("office-hours.sh", b"sundial"), ("daylight-note.sh", b"dstflag"),
                                 ("check-line.sh", b"sunweek")):
                with self.subTest(script=script):
                    done = run_script(script_path(script), fake="2026-12-22 20:00:00",
                                      path=nowhere)
                    self.assertEqual((done.returncode, done.stdout, done.stderr),
                                     (1, b"", tool + b" not found\n"))

    def test_an_example_whose_tool_answers_255_says_it_could_not_answer(self):
        # 255 is no hour, level or answer, and the tool is there: a stand-in
        # under its name that ends with 255, on an otherwise empty PATH.
        for script, tool, said in (
                ("greeting.sh", "sundial", b"sundial could not tell the hour\n"),
                ("office-hours.sh", "sundial", b"sundial failed\n"),
                ("backup-window.sh", "sundial", b"sundial failed\n"),
                ("daylight-note.sh", "dstflag", b"dstflag could not tell\n"),
                ("check-line.sh", "sunweek", b"sunweek could not check the line\n")):
            with self.subTest(script=script), tempfile.TemporaryDirectory() as folder:
                stand_in = os.path.join(folder, tool)
                with open(stand_in, "w") as f:
                    f.write("#!/bin/sh\nexit 255\n")
                os.chmod(stand_in, 0o755)
                done = run_script(script_path(script), fake=TUESDAY_1015, path=folder)
                self.assertEqual((done.returncode, done.stdout, done.stderr), (1, b"", said))


class RangeMode(RunCheck):
    def test_working_hours_and_weekend(self):
        for fake, level in WORKING_HOURS_CASES:
            with self.subTest(fake=fake):
                result = run([SUNDIAL, "/Q", "/R", "WK:0800-1700", "WN/2"], fake=fake)
                self.assertEqual((result.code, result.terminal, result.stdout),
                                 (level, b"", b""))

    def test_result_line_and_lower_case_arguments(self):
        result = run([SUNDIAL, "-r", "m#w#f:0900-1200/5", "tu:1000-1100/7"],
                     fake=f"{TUESDAY} 10:30:00")
        self.assertEqual(result.code, 7)
        self.assertTrue(result.terminal.endswith(b"\r\nRuntime: Tue 12/22/126 10:30:00\r\n"
                                                b"Range number: 7\r\n"), result.terminal)

    def test_illegal_day_is_shown_even_when_quiet(self):
        for args, shown in ((["/Q", "/R", "m#xy:0800"], b"XY:0800"), (["/R", "S"], b"S")):
            with self.subTest(args=args):
                result = run([SUNDIAL, *args], fake=f"{TUESDAY} 10:15:00")
                self.assertEqual(result.code, 255)
                self.assertTrue(result.terminal.endswith(
                    b"Illegal day specified: " + shown + b"\r\n"), result.terminal)
                self.assertEqual(result.stdout, b"")
        quiet = run([SUNDIAL, "/Q", "/R", "x"], fake=f"{TUESDAY} 10:15:00")
        self.assertEqual(quiet.terminal, b"Illegal day specified: X\r\n")

    def test_ranges_before_the_switches(self):
        result = run([SUNDIAL, "WK:0800-1700", "/R", "/Q"], fake=f"{TUESDAY} 10:00:00")
        self.assertEqual((result.code, result.terminal), (1, b""))

    def test_a_match_stops_before_a_bad_argument(self):
        result = run([SUNDIAL, "/Q", "/R", "A", "NONSENSE"], fake=f"{TUESDAY} 10:15:00")
        self.assertEqual((result.code, result.terminal), (1, b""))

    def test_a_bad_day_is_noticed_only_when_the_reading_reaches_it(self):
        # The docs' examples: the order of the windows, and the hour.
        for args, fake, code in ((["A", "X"], f"{TUESDAY} 10:15:00", 1),
                                 (["X", "A"], f"{TUESDAY} 10:15:00", 255),
                                 (["WK:0800-1700/3", "Q:0900"], f"{TUESDAY} 10:00:00", 3),
                                 (["WK:0800-1700/3", "Q:0900"], f"{TUESDAY} 20:00:00", 255)):
            with self.subTest(args=args, fake=fake):
                result = run([SUNDIAL, "/Q", "/R", *args], fake=fake)
                self.assertEqual(result.code, code)

    def test_a_quoted_window_with_hashes_passes_zsh(self):
        # The docs' form, typed at zsh with extendedglob.
        for fake, code in ((f"{TUESDAY} 12:00:00", 0), ("2026-12-23 12:00:00", 5)):
            with self.subTest(fake=fake):
                result = run([SUNDIAL], fake=fake, wrapper=(
                    "/usr/bin/zsh", "-o", "extendedglob", "-c",
                    """exec "$0" "$@" /Q /R 'M#W#F:0900-1200/5'"""))
                self.assertEqual((result.code, result.terminal), (code, b""))

    def test_a_script_branches_on_the_level(self):
        check_script(self, "backup-window.sh",
                     [(f"{TUESDAY} 12:00:00", b"working hours: backup postponed"),
                      (f"{TUESDAY} 23:30:00", b"night: full backup"),
                      (f"{SATURDAY} 12:00:00", b"weekend: full backup"),
                      (f"{TUESDAY} 19:00:00", b"early morning or evening: quick backup")])

    def test_office_hours(self):
        check_script(self, "office-hours.sh",
                     [(f"{TUESDAY} 08:00:00", b"office is open"),
                      (f"{TUESDAY} 17:01:00", b"office is closed"),
                      (f"{SATURDAY} 12:00:00", b"office is closed")])


if __name__ == "__main__":
    unittest.main()
