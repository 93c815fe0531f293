"""sunweek.com under DOSBox: its lists and reports of the shared lines
are the POSIX program's, in CR LF."""

import unittest

import dos
from cases import (LADDER_LINES, PAUSE_PROMPT, TUESDAY_1015, ladder_moments, pauses, report_before_now, view_of,
                   week_list, week_report)
from dos import CODE
from runs import RunCheck


class Sunweek(RunCheck):
    def test_each_list_and_report_is_the_posix_one(self):
        rows = view_of("dos")
        self.assertGreater(len(rows), 20)
        lines = []
        # DOS's names hold eight characters: the files go by the row's place.
        for number, (_, row) in enumerate(rows):
            line = " ".join(row["line"])
            # The row's zone, as the POSIX references were written in it.
            lines += [f"SET TZ={row['tz']}", f"sunweek /L {line} > L{number}.TXT", CODE,
                      f"sunweek {line} > R{number}.TXT", CODE]
        result = dos.run_session(lines, TUESDAY_1015)
        self.assertEqual(len(result.codes), 2 * len(rows))
        for number, ((key, row), list_code, report_code) in enumerate(
                zip(rows, result.codes[::2], result.codes[1::2])):
            with self.subTest(line=row["line"]):
                self.assertEqual((list_code, report_code), (row["code"], row["code"]))
                self.assertEqual(result.files[f"L{number}.TXT"],
                                 week_list(key).replace(b"\n", b"\r\n"))
                report = result.files[f"R{number}.TXT"]
                if b"\nNow" in report:
                    report = report_before_now(report)
                self.assertEqual(report, week_report(key).replace(b"\n", b"\r\n"))


class Ladders(RunCheck):
    def test_each_branch_is_taken_when_sundial_answers_its_level(self):
        """A ladder SUNWEEK writes for a line (/G:DOS), run by COMMAND.COM in
        the same session at a moment of intervals of each of its levels."""
        for line in LADDER_LINES:
            with self.subTest(line=line):
                words = " ".join(line)
                listed = dos.run_session([f"SUNWEEK /L {words} > LIST.TXT"], TUESDAY_1015)
                moments = ladder_moments(listed.files["LIST.TXT"], per_level=2)
                lines = [f"SUNWEEK /G:DOS {words} > LADDER.BAT"]
                screens = [moments[at:at + 40] for at in range(0, len(moments), 40)]
                for number, screen in enumerate(screens):
                    lines.append("SCREEN 50")
                    for moment, _ in screen:
                        lines += [f"SET SUNDIAL_NOW={moment}", "CALL LADDER.BAT"]
                    lines.append(f"SCREEN S{number}.TXT")
                session = dos.run_session(lines, TUESDAY_1015)
                shown = [row for number in range(len(screens))
                         for row in session.screen(f"S{number}.TXT") if row]
                self.assertEqual(shown, [f"errorlevel {level}" for _, level in moments])


class Scripts(RunCheck):
    def test_a_script_is_refused_for_the_room_it_needs(self):
        """SUNWEEK.COM has no room for /B: it says so, and where to read a
        script, with 255."""
        session = dos.run_session(["SCREEN 50", "SUNWEEK /B GO.BAT", CODE, "SCREEN S.TXT"],
                                  TUESDAY_1015)
        self.assertEqual(session.codes, [255])
        shown = " ".join(row.strip() for row in session.screen("S.TXT") if row)
        self.assertIn("SUNWEEK: /B: this sunweek reads no scripts", shown)
        self.assertIn("/B:DOS for COMMAND.COM", shown)


class Pauses(RunCheck):
    def test_each_screen_waits_for_a_key(self):
        # README.TXT's two commands for a long report, with three keys
        # typed ahead, in 80x50: a key a full screen is taken, and each
        # prompt is gone with its key.
        result = dos.run_session(["SCREEN 50", "KEYS 1E61 1E61 1E61", "SUNWEEK /P WK:0800-1700/3",
                                  CODE, "SCREEN SCREEN.TXT", "KEYS > LEFT.TXT",
                                  "SUNWEEK WK:0800-1700/3 > WEEK.TXT", CODE], TUESDAY_1015)
        report = result.text("WEEK.TXT").split("\r\n")[:-1]
        self.assertEqual(result.codes[0], result.codes[1])
        taken = pauses(report, 50)
        self.assertGreaterEqual(taken, 1)
        self.assertEqual(result.text("LEFT.TXT"), f"keys left {3 - taken:02X}\r\n")
        screen = result.screen()
        self.assertGreater(len(screen), 40)
        self.assertNotIn(PAUSE_PROMPT.decode(), "\n".join(screen))
        self.assertEqual(screen, [row.rstrip(" ") for row in report[-len(screen):]])

    def test_a_report_to_a_device_that_is_no_console_never_waits(self):
        # NUL is a character device, but not the console: no key is taken.
        result = dos.run_session(["KEYS 1E61 1E61 1E61", "SUNWEEK /P WK:0800-1700/3 > NUL", CODE,
                                  "KEYS > LEFT.TXT"], TUESDAY_1015)
        self.assertEqual(result.codes, [0])
        self.assertEqual(result.text("LEFT.TXT"), "keys left 03\r\n")

    def test_a_ctrl_break_typed_ahead_ends_the_first_wait_with_255(self):
        # Ctrl-Break leaves 0000h in the BIOS buffer, which DOSBox's CON
        # takes away when /P asks whether the output is a console.
        result = dos.run_session(["SCREEN 50", "KEYS 0000 1E61 1E61", "SUNWEEK /P WK:0800-1700/3",
                                  CODE, "SCREEN SCREEN.TXT", "KEYS > LEFT.TXT",
                                  "SUNWEEK WK:0800-1700/3 > WEEK.TXT"], TUESDAY_1015)
        self.assertEqual(result.codes, [255])
        self.assertEqual(result.text("LEFT.TXT"), "keys left 02\r\n")
        # The first screen: the 50 rows of the BIOS's count less the prompt's.
        report = result.text("WEEK.TXT").split("\r\n")
        self.assertEqual(result.screen(), [row.rstrip(" ") for row in report[:49]]
                         + [PAUSE_PROMPT.decode()])

    def test_each_report_row_takes_one_screen_row(self):
        # A row of 80 columns would fill the screen's row, move the cursor
        # on, and leave an empty row under it after its line end: an
        # interval with a range of 36 characters is one, broken.
        line = "M#TU#W#TH#F#M#TU#W#TH#F:0800-1700/10"
        result = dos.run_session(["SCREEN 50", f"SUNWEEK {line}", CODE, "SCREEN SCREEN.TXT",
                                  f"SUNWEEK {line} > WEEK.TXT", CODE], TUESDAY_1015)
        report = result.text("WEEK.TXT").split("\r\n")[:-1]
        screen = result.screen()
        self.assertGreater(len(screen), 40)
        self.assertIn("  Mon 08:00-17:00  errorlevel  10  range 1:", report[-len(screen):])
        self.assertEqual(screen, [row.rstrip(" ") for row in report[-len(screen):]])
        self.assertEqual(result.codes, [0, 0])

if __name__ == "__main__":
    unittest.main()
