"""The pretend clock under DOSBox: SET SUNDIAL_NOW in a batch file, in
place of the wall clock, each moment held to the answers of DOS's clock
set to it. A pretend clock lets one session try every moment."""

import os
import unittest

import dos
from cases import (PRETEND_MOMENTS, PRETEND_REFUSALS, REAL_CLOCK_ELSEWHERE, TRY_MOMENTS,
                   TUESDAY_1015, pretend_refusal)
import tree
from runs import RunCheck

EXAMPLES = tree.path("examples", "dos")
NAMES = ["GREETING.BAT", "BACKUP.BAT", "DLNOTE.BAT"]
# A weekday, a Saturday at 23:59 and both daylight Sundays of the tools.
MOMENTS = PRETEND_MOMENTS[:4]
FILES = {name: os.path.join(EXAMPLES, name) for name in [*NAMES, "CLOCKFWD.BAT", "TRYMOMS.BAT"]}


def screen_file(example, before):
    return f"E{example}S{len(before)}.TXT"


def each_example(before=()):
    """The lines that run every example once, each on a screen of its own,
    after the lines before."""
    lines = list(before)
    for example, name in enumerate(NAMES):
        lines += ["SCREEN 50", f"CALL {name}", f"SCREEN {screen_file(example, before)}"]
    return lines


def last_rows(session, before=()):
    """What each example said last, by its name."""
    return {name: [row for row in session.screen(screen_file(example, before)) if row][-1]
            for example, name in enumerate(NAMES)}


class Examples(RunCheck):
    def test_each_example_at_a_pretend_moment_does_what_it_does_then(self):
        # Every moment tried in one session whose clock stands elsewhere.
        tried_lines, settings = [], []
        for moment in MOMENTS:
            settings.append(f"SET SUNDIAL_NOW={moment}")
            tried_lines += each_example(settings)
        tried = dos.run_session([*tried_lines, "SET SUNDIAL_NOW="], REAL_CLOCK_ELSEWHERE,
                                files=FILES)
        elsewhere = last_rows(dos.run_session(each_example(), REAL_CLOCK_ELSEWHERE, files=FILES))
        moved = 0
        for count, moment in enumerate(MOMENTS, start=1):
            real = last_rows(dos.run_session(each_example(), moment, files=FILES))
            with self.subTest(moment=moment):
                self.assertEqual(last_rows(tried, settings[:count]), real)
            moved += sum(real[name] != elsewhere[name] for name in NAMES)
        self.assertGreater(moved, len(NAMES))

    def test_clock_forward_sets_nothing_and_ends_as_it_would(self):
        lines = ["RECORD", "SCREEN 50", "CALL CLOCKFWD.BAT", "RECORD D > REC.TXT",
                 "SCREEN SCREEN.TXT"]
        real = dos.run_session(lines, TUESDAY_1015, files=FILES)
        tried = dos.run_session([f"SET SUNDIAL_NOW={TUESDAY_1015}", *lines], REAL_CLOCK_ELSEWHERE,
                                files=FILES)
        said = "clockshi moved the clock to the time it shows after Adjusted"
        self.assertEqual([row for row in real.screen() if row][-1], said)
        self.assertEqual([row for row in tried.screen() if row][-1], said)
        self.assertEqual(len(dos.requests(real)), 2)
        self.assertEqual(dos.requests(tried), [])


class TryMoments(RunCheck):
    def test_runs_a_batch_file_at_each_moment_as_it_runs_then(self):
        lines = []
        for example, name in enumerate(NAMES):
            lines += ["SCREEN 50", f"CALL TRYMOMS.BAT {name}", f"SCREEN T{example}.TXT"]
        lines += ["SET > ENV.TXT"]
        tried = dos.run_session(lines, REAL_CLOCK_ELSEWHERE, files=FILES)
        real = [last_rows(dos.run_session(each_example(), f"{moment}:00", files=FILES))
                for moment in TRY_MOMENTS]
        for example, name in enumerate(NAMES):
            with self.subTest(example=name):
                # Each moment's rows, from its heading to the next one's.
                rows = [row for row in tried.screen(f"T{example}.TXT") if row]
                starts = [rows.index(f"{moment}:") for moment in TRY_MOMENTS]
                ends = [*starts[1:], len(rows)]
                self.assertEqual([rows[end - 1] for end in ends],
                                 [said[name] for said in real])
        # The pretend clock is unset at the end.
        self.assertIn("COMSPEC=", tried.text("ENV.TXT"))
        self.assertNotIn("SUNDIAL_NOW", tried.text("ENV.TXT"))


class Tools(RunCheck):
    def test_the_screen_says_the_time_is_pretend(self):
        session = dos.run_session(["SET SUNDIAL_NOW=2027-04-04 02:30", "SCREEN 50", "SUNDIAL /H",
                                   dos.CODE, "SCREEN SCREEN.TXT"], REAL_CLOCK_ELSEWHERE)
        self.assertEqual(session.codes, [1])
        rows = session.screen()
        self.assertIn("Runtime: Sun 04/04/127 01:30:00", rows)
        self.assertIn("(pretend time from SUNDIAL_NOW, not the clock's)", rows)

    def test_clockshi_shows_what_it_would_set_and_sets_nothing(self):
        session = dos.run_session(["SET SUNDIAL_NOW=2026-12-26 23:59:00", "RECORD",
                                   "CLOCKSHI 1 > OUT.TXT", dos.CODE, "RECORD D > REC.TXT"],
                                  REAL_CLOCK_ELSEWHERE)
        self.assertEqual((session.codes, dos.requests(session)), ([1], []))
        self.assertTrue(session.files["OUT.TXT"].endswith(
            b"Current:  12/26/2026 23:59:00 (pretend time from SUNDIAL_NOW, not the clock's)\r\n"
            b"Adjusted: 12/27/2026 00:59:00 (pretend: not set; the system clock was not "
            b"changed)\r\n"), session.files["OUT.TXT"])

    def test_a_value_that_is_no_moment_is_refused(self):
        lines = []
        for value, _ in PRETEND_REFUSALS:
            lines += [f"SET SUNDIAL_NOW={value}", "SCREEN 50", "SUNDIAL /Q /H", dos.CODE,
                      "DSTFLAG > NUL", dos.CODE, f"SCREEN S{len(lines)}.TXT"]
        session = dos.run_session(lines, TUESDAY_1015)
        self.assertEqual(session.codes, [255] * 2 * len(PRETEND_REFUSALS))
        for index, (value, reason) in enumerate(PRETEND_REFUSALS):
            with self.subTest(value=value):
                # A message wider than the screen goes on at the next row.
                shown = " ".join(session.screen(f"S{index * 7}.TXT"))
                self.assertIn(pretend_refusal("SUNDIAL", value, reason), shown)
                self.assertIn(pretend_refusal("DSTFLAG", value, reason), shown)


if __name__ == "__main__":
    unittest.main()
