"""sundial.com under DOSBox, driven by real COMMAND.COM batch files: its
kinds, range windows and TZ, a reading across midnight, the console and
the help screen's key prompts."""

import collections
import unittest

import dos
from cases import KIND_CASES, TUESDAY_1015, WORKING_HOURS_CASES
from dos import CODE
from identity import LAST_PROMPT, banner_line
from runs import RunCheck


def by_clock(cases):
    """The cases grouped by their clock, each clock a run of its own."""
    groups = collections.defaultdict(list)
    for case in cases:
        groups[case[1]].append(case)
    return groups


class Kinds(RunCheck):
    def test_each_kind_gives_its_value_and_result_line(self):
        # DOS's clock starts in 1980.
        dated = [c for c in KIND_CASES if c[1] >= "1980"]
        dated += [("/Y", "2099-12-31 23:59:00", 199, b"Year (0-99): 199\r\n"),
                  ("/Y", "1980-01-01 00:00:00", 80, b"Year (0-99): 80\r\n")]
        for fake, cases in by_clock(dated).items():
            with self.subTest(fake=fake):
                lines = ["SCREEN 50"]
                for switch, _, _, _ in cases:
                    lines += [f"sundial {switch}", CODE]
                result = dos.run_session(lines + ["SCREEN SCREEN.TXT"], fake)
                self.assertEqual(result.codes, [code for _, _, code, _ in cases])
                for _, _, _, line in cases:
                    self.assertIn(line.decode().rstrip("\r\n"), result.screen())

    def test_range_windows(self):
        for fake, level in WORKING_HOURS_CASES:
            with self.subTest(fake=fake):
                result = dos.run_session(["sundial /Q /R WK:0800-1700 WN/2", CODE,
                                          "sundial /q /r m#w#f:0900-1200/5 A/7", CODE], fake)
                self.assertEqual(result.codes[0], level)
        result = dos.run_session(["sundial /Q /R M#W#F:0900-1200/5", CODE,
                                  'sundial /Q /R "X Y" A/9', CODE], "2026-12-23 12:00:00")
        self.assertEqual(result.codes, [5, 255])

    def test_the_range_traps_readme_txt_names(self):
        # Each trap as README.TXT tells it: the line, a clock, the answer.
        traps = (("WEEKEND/7", "2026-12-23 10:00:00", 7),        # read as W: Wednesday
                 ("WEEKEND/7", "2026-12-26 10:00:00", 0),
                 ("WK:8:00-17:00/5", "2026-12-22 10:00:00", 0),  # 00:08 to 00:17
                 ("WK:8:00-17:00/5", "2026-12-22 00:10:00", 5),
                 ("M-F/4", "2026-12-22 10:00:00", 0),            # Monday 00:00 alone
                 ("M-F/4", "2026-12-21 00:00:00", 4),
                 ("A:2200-0600/4", "2026-12-22 23:00:00", 0),    # past midnight: no minute
                 ("A/300", "2026-12-22 10:00:00", 255),
                 ("A/0", "2026-12-22 10:00:00", 1),
                 ("A/32768", "2026-12-22 10:00:00", 1),
                 ("A X", "2026-12-22 10:00:00", 1),              # X never reached
                 ("X A", "2026-12-22 10:00:00", 255))
        for fake, cases in by_clock(traps).items():
            with self.subTest(fake=fake):
                lines = []
                for line, _, _ in cases:
                    lines += [f"sundial /Q /R {line}", CODE]
                result = dos.run_session(lines, fake)
                self.assertEqual(result.codes, [code for _, _, code in cases],
                                 [line for line, _, _ in cases])

    def test_set_tz_reaches_the_tools(self):
        # The hour before, in the tools' April change hour, and the zones
        # without daylight time that keep it.
        lines = []
        for tz in ("", "UTC0", "JST-9", "EST5EDT"):
            lines += [f"SET TZ={tz}" if tz else "SET TZ=", "sundial /Q /H", CODE]
        result = dos.run_session(lines, "2031-04-06 02:30:00")
        self.assertEqual(result.codes, [1, 2, 2, 1])


class Midnight(RunCheck):
    def test_a_reading_across_midnight_takes_the_later_date_and_its_time(self):
        # The date is read before midnight and the time after it: the date
        # read again shows it, and the time goes with the later date.
        # First read: 12-22 23:59:59.99; then 12-23 and 00:00:00.05.
        for switch, code in (("/D", 23), ("/H", 0)):
            with self.subTest(switch=switch):
                result = dos.run_session(["RECORD M", f"sundial /Q {switch}", CODE], TUESDAY_1015)
                self.assertEqual(result.codes, [code])


class Console(RunCheck):
    def test_the_name_comes_from_the_path(self):
        result = dos.run_session(["SCREEN 50", "T\\longerna /H", "SET PATH=C:\\T", "longerna /H",
                                  "sundial /H", "SCREEN SCREEN.TXT"], TUESDAY_1015,
                                 files={"T/LONGERNA.COM": dos.PROGRAMS["SUNDIAL.COM"]})
        screen = result.screen()
        self.assertEqual(screen.count(banner_line("sundial", "LONGERNA").decode()), 2)
        self.assertIn(banner_line("sundial", "SUNDIAL").decode(), screen)

    def test_console_text_goes_to_the_console_device_not_standard_error(self):
        # RECORD F2 drops every write to standard error: the console's
        # text, written to CON, still shows.
        result = dos.run_session(["RECORD F2", "SCREEN 50", "sundial /H", CODE, "SCREEN SCREEN.TXT"],
                                 TUESDAY_1015)
        self.assertEqual(result.codes, [10])
        self.assertIn("Hour of day (0-23): 10", result.screen())

    def test_console_text_bypasses_standard_output(self):
        result = dos.run_session(["RECORD", "SCREEN 50", "sundial /H > OUT.TXT", CODE,
                                  "dstflag > FLAG.TXT", "clockshi 0 > SHIFT.TXT", "SCREEN SCREEN.TXT"],
                                 TUESDAY_1015)
        self.assertEqual((result.files["OUT.TXT"], result.files["FLAG.TXT"]), (b"", b""))
        self.assertEqual(result.codes, [10])
        self.assertIn("Hour of day (0-23): 10", result.screen())
        self.assertIn("Standard Time is in effect (Errorlevel=0)", result.screen())
        # Standard output in text mode: CR LF. The pinned clock goes on
        # from 10:15:00, a second or more on a loaded machine.
        self.assertRegex(result.files["SHIFT.TXT"],
                         rb"Current:  12/22/2026 10:15:\d\d\r\nAdjusted: 12/22/2026 10:15:\d\d\r\n$")


class HelpScreen(RunCheck):
    def test_waits_for_exactly_two_keys_an_arrow_being_one(self):
        # Up arrow (scan code 48h, no character), then "a" twice.
        result = dos.run_session(["SCREEN 50", "KEYS 4800 1E61 1E61", "sundial", CODE,
                                  "SCREEN SCREEN.TXT", "KEYS > LEFT.TXT"], TUESDAY_1015)
        self.assertEqual(result.codes, [255])
        self.assertEqual(result.text("LEFT.TXT"), "keys left 01\r\n")
        screen = result.screen()
        self.assertIn("Usage: sundial {type} [range1  ...]", screen)
        self.assertEqual(screen[-1], LAST_PROMPT.decode().strip())
        self.assertIn(banner_line("sundial", "SUNDIAL").decode(), screen[:3])

    def test_ctrl_break_at_a_prompt_ends_it_there(self):
        # Ctrl-Break leaves 0000h in the BIOS buffer; DOSBox's DOS would
        # read it as a key. From the console and with input redirected from
        # NUL, a device that is no console: the keys come from the keyboard.
        for command in ("sundial", "sundial < NUL"):
            with self.subTest(command=command):
                result = dos.run_session(["SCREEN 50", "KEYS 0000 1E61 1E61", command, CODE,
                                          "SCREEN SCREEN.TXT", "KEYS > LEFT.TXT"], TUESDAY_1015)
                self.assertEqual(result.codes, [255])
                self.assertEqual(result.screen()[-1], "Press any key for help....")
                self.assertEqual(result.text("LEFT.TXT"), "keys left 02\r\n")

    def test_redirected_input_still_takes_two_keys_from_the_keyboard(self):
        result = dos.run_session(["SCREEN 50", "KEYS 1E61 1E61 1E61", "sundial < NUL", CODE,
                                  "SCREEN SCREEN.TXT", "KEYS > LEFT.TXT"], TUESDAY_1015)
        self.assertEqual(result.codes, [255])
        self.assertEqual(result.text("LEFT.TXT"), "keys left 01\r\n")
        self.assertEqual(result.screen()[-1], LAST_PROMPT.decode().strip())

    def test_switches_written_together_are_the_first_alone(self):
        # README.TXT's first trap: /Q/H is /Q, no kind: the help, two keys.
        result = dos.run_session(["SCREEN 50", "KEYS 1E61 1E61 1E61", "sundial /Q/H", CODE,
                                  "SCREEN SCREEN.TXT", "KEYS > LEFT.TXT"], TUESDAY_1015)
        self.assertEqual(result.codes, [255])
        self.assertEqual(result.text("LEFT.TXT"), "keys left 01\r\n")
        self.assertIn("Usage: sundial {type} [range1  ...]", result.screen())

    def test_ctrl_c_at_a_prompt_ends_it_there(self):
        result = dos.run_session(["SCREEN 50", "KEYS 2E03 1E61", "sundial", CODE, "SCREEN SCREEN.TXT",
                                  "KEYS > LEFT.TXT"], TUESDAY_1015)
        self.assertEqual(result.codes, [255])
        screen = result.screen()
        self.assertEqual(screen[-1], "Press any key for help....")
        self.assertEqual(result.text("LEFT.TXT"), "keys left 01\r\n")


class KeysThroughInterrupt16h(RunCheck):
    """MACRO hands each key over through interrupt 16h after four checks
    that found none, and counts the time slices given back meanwhile."""

    def test_the_wait_asks_bios_gives_time_back_and_ends_on_ctrl_break_or_ctrl_c(self):
        # keys handed over, what the run does, and the keys left after it.
        cases = (("1E61 1E61 1E61", "sundial", 1),
                 ("1E61 1E61", "sundial < NUL", 0),
                 ("FFFF 1E61 1E61", "sundial", 2),   # Ctrl-Break at the first prompt
                 ("1E61 FFFF 1E61", "sundial", 1),   # and at the second
                 ("2E03 1E61", "sundial", 1))        # Ctrl-C
        lines = ["SCREEN 50"]
        for i, (keys, command, _) in enumerate(cases):
            lines += [f"MACRO {keys}", command, CODE, f"MACRO > LEFT{i}.TXT"]
        result = dos.run_session(lines + ["SCREEN SCREEN.TXT"], TUESDAY_1015)
        self.assertEqual(result.codes, [255] * len(cases))
        for i, (keys, command, left) in enumerate(cases):
            with self.subTest(keys=keys, command=command):
                counts = result.text(f"LEFT{i}.TXT").split()
                self.assertEqual(counts[:3], ["keys", "left", f"{left:04X}"], counts)
                # Four empty checks before each key: a slice given back each.
                self.assertGreaterEqual(int(counts[4], 16), 4, counts)
                # The BIOS's Ctrl-Break vector is the one it was.
                self.assertEqual(counts[5:], ["break", "vector", "same"], counts)
        self.assertEqual(result.screen()[-1], "Press any key for help....")


if __name__ == "__main__":
    unittest.main()
