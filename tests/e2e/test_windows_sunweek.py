"""sunweek.exe under Wine: its lists of the shared lines are the POSIX
program's, in CR LF."""

import os
import re
import tempfile
import unittest

import wine
from cases import (CMD_RANGES, LADDER_LINES, SCRIPT_FAULTS, PAUSE_PROMPT, ladder_moments, range_texts, PAUSED_LINE, TUESDAY_1015, pauses, report_before_now, view_of,
                   week_list, week_report, SYSTEM_CHANGE_DAYS)
from programs import BUILD_PROGRAMS
from runs import RunCheck

SUNWEEK = wine.windows_path(BUILD_PROGRAMS["sunweek"])


class Example(RunCheck):
    def test_a_ci_job_checks_a_line(self):
        result = wine.run_batch("check-line.bat", TUESDAY_1015)
        self.assertEqual((result.code, result.stdout), (0, b"the line holds no surprise\r\n"))


class SystemChangeDays(RunCheck):
    def test_the_next_changes_follow_the_system_s_own_zone(self):
        """Windows' zone is the one that Wine takes from the host's."""
        for line, reading, said in SYSTEM_CHANGE_DAYS:
            with self.subTest(line=line):
                done = wine.run(f"{SUNWEEK} {' '.join(line)}", fake=reading, tz="EST5EDT",
                                terminal=False, extra_env={"TZ": "America/New_York"})
                self.assertTrue(done.stdout.endswith(said.replace(b"\n", b"\r\n")),
                                done.stdout[-400:])


class Ladders(RunCheck):
    def test_each_branch_is_taken_when_sundial_answers_its_level(self):
        """A ladder written for a line (/G:CMD), run by cmd at a moment of
        intervals of each of the line's levels."""
        # A moment of each level: Wine starts each program the slow way.
        for line in LADDER_LINES:
            with self.subTest(line=line):
                words = " ".join(line)
                written = wine.run(f"{SUNWEEK} /G:CMD {words}", terminal=False)
                listed = wine.run(f"{SUNWEEK} /L {words}", terminal=False)
                self.assertEqual((written.code, written.stderr), (listed.code, b""))
                moments = ladder_moments(listed.stdout, per_level=1)
                folder = tempfile.mkdtemp(dir=wine.SCRATCH)
                with open(os.path.join(folder, "ladder.bat"), "wb") as f:
                    f.write(written.stdout)
                driver = os.path.join(folder, "moments.bat")
                with open(driver, "w", newline="\r\n") as f:
                    f.write("@echo off\n" + "".join(f'set "SUNDIAL_NOW={moment}"\ncall "%~dp0ladder.bat"\n'
                                                     for moment, _ in moments))
                done = wine.run_batch(driver, TUESDAY_1015)
                self.assertEqual(done.stdout.decode(),
                                 "".join(f"errorlevel {level}\r\n" for _, level in moments))

    def test_a_missing_sundial_takes_the_9009_branch(self):
        written = wine.run(f"{SUNWEEK} /G:CMD WK", terminal=False).stdout
        folder = tempfile.mkdtemp(dir=wine.SCRATCH)
        ladder = os.path.join(folder, "ladder.bat")
        with open(ladder, "wb") as f:
            f.write(written)
        done = wine.run_batch(ladder, TUESDAY_1015, wine_path=wine.windows_path(folder))
        self.assertEqual((done.code, done.stdout), (1, b""))
        self.assertTrue(done.stderr.endswith(b"sundial not found\r\n"), done.stderr)


EXAMPLES = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(
    __file__)))), "examples")


class Scripts(RunCheck):
    def test_each_batch_fault_is_warned_and_each_example_reads_clean(self):
        """sunweek.exe /B on batch files in a folder with blanks, all in one
        cmd session: each fault's warning as FILE:LINE:, the examples
        without one."""
        folder = tempfile.mkdtemp(prefix="scripts with blanks ", dir=wine.SCRATCH)
        runs = []
        for number, (switch, lines, warning, _) in enumerate(SCRIPT_FAULTS):
            if switch == "/B:SH":
                continue
            path = os.path.join(folder, f"fault {number}.bat")
            with open(path, "w", newline="\r\n") as f:
                f.write("".join(line + "\n" for line in lines))
            runs.append((switch, wine.windows_path(path), 1, warning))
        for name in ("backup-window.bat", "greeting.bat", "levels.bat", "daylight-note.bat"):
            runs.append(("/B", wine.windows_path(os.path.join(EXAMPLES, name)), 0, None))
        driver = os.path.join(folder, "check.bat")
        with open(driver, "w", newline="\r\n") as f:
            f.write("@echo off\nset TZ=EST5\nset SUNDIAL_NOW=2027-01-05 10:15\n" + "".join(
                f'"{SUNWEEK}" {switch} "{path}"\necho == %errorlevel%\n'
                for switch, path, _, _ in runs))
        done = wine.run_batch(driver, TUESDAY_1015)
        parts = re.split(r"^== (\d+)\n", done.stdout.decode("latin-1").replace("\r\n", "\n"),
                         flags=re.M)
        reports, codes = parts[0:-1:2], [int(code) for code in parts[1::2]]
        self.assertEqual(codes, [code for _, _, code, _ in runs], done.stdout)
        for (_, path, _, warning), report in zip(runs, reports):
            if warning is not None:
                with self.subTest(warning=warning):
                    self.assertIn(f"\n{path}:{warning}", report)


class List(RunCheck):
    def test_each_list_and_report_is_the_posix_one(self):
        rows = view_of("windows")
        self.assertGreater(len(rows), 20)
        for index, row in rows:
            line = " ".join(row["line"])
            with self.subTest(line=row["line"]):
                listed = wine.run(f"{SUNWEEK} /L {line}", fake=TUESDAY_1015, tz=row["tz"],
                                  terminal=False, timeout=30)
                self.assertEqual(listed.code, row["code"])
                self.assertEqual(listed.stdout, week_list(index).replace(b"\n", b"\r\n"))
                reported = wine.run(f"{SUNWEEK} {line}", fake=TUESDAY_1015, tz=row["tz"],
                                    terminal=False, timeout=30)
                self.assertEqual(reported.code, row["code"])
                report = reported.stdout
                if b"\r\nNow" in report:
                    report = report_before_now(report)
                self.assertEqual(report, week_report(index).replace(b"\n", b"\r\n"))

    def test_the_report_ends_with_now(self):
        result = wine.run(f"{SUNWEEK} WK:0800-1700/3", fake=TUESDAY_1015, tz="UTC0",
                          terminal=False, timeout=30)
        self.assertEqual(result.code, 0)
        self.assertIn(b"\r\nNow, Tue 10:15: sundial answers 3 (range 1).\r\n"
                      b"The next changes:\r\n  Tue 12/22/2026 17:01  it answers 0\r\n",
                      result.stdout)

class CmdQuoting(RunCheck):
    def test_a_batch_file_hands_each_line_as_the_page_reads_it(self):
        # The week page's cmd reading is held to the same table. The
        # output's redirection comes first: a quote a line leaves open
        # would take it in.
        with tempfile.TemporaryDirectory(dir=wine.SCRATCH) as folder:
            script = os.path.join(folder, "quoted lines.bat")
            with open(script, "w", newline="") as f:
                f.write("@echo off\r\n" + "".join(
                    f"> R{i}.TXT sunweek {line}\r\n" for i, (line, _) in enumerate(CMD_RANGES)))
            wine.run_batch(script, TUESDAY_1015, cwd=folder)
            for i, (line, ranges) in enumerate(CMD_RANGES):
                with self.subTest(line=line):
                    with open(os.path.join(folder, f"R{i}.TXT"), "rb") as f:
                        report = f.read().decode("latin-1").replace("\r\n", "\n")
                    self.assertEqual(range_texts(report), ranges)


class Pauses(RunCheck):
    def test_each_console_screen_waits_for_a_key(self):
        line = " ".join(PAUSED_LINE)
        unpaged = wine.run(f"{SUNWEEK} {line}", fake=TUESDAY_1015, tz="UTC0", terminal=False,
                           timeout=30)
        report = unpaged.stdout.decode().split("\r\n")[:-1]
        paged = wine.run(f"{SUNWEEK} /P {line}", fake=TUESDAY_1015, tz="UTC0",
                         keys=[(PAUSE_PROMPT, b"x")] * 5, stdout_on_console=True, timeout=60)
        self.assertEqual(paged.code, unpaged.code)
        self.assertEqual(paged.text.count(PAUSE_PROMPT), pauses(report, wine.ROWS))
        self.assertGreaterEqual(paged.text.count(PAUSE_PROMPT), 1)
        # The first screen: the window's rows less the prompt's, no fewer.
        first = paged.text[:paged.text.index(PAUSE_PROMPT)]
        last_shown, next_unshown = (row.encode() for row in report[wine.ROWS - 2:wine.ROWS])
        self.assertEqual(paged.text.count(last_shown), 1)
        self.assertIn(last_shown, first)
        self.assertNotIn(next_unshown, first)
        # Each prompt gone with its key: the console holds the report alone.
        self.assertEqual(paged.screen, [row.rstrip(" ") for row in report])

if __name__ == "__main__":
    unittest.main()
