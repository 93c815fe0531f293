"""The DOS programs under DOSBox, driven by real COMMAND.COM batch files:
if errorlevel, SET TZ=, CALL and redirection, the screen read back."""

import collections
import os
import unittest

import dos
from cases import (KIND_CASES, SATURDAY, SUNWEEK_LINES, TUESDAY_1015, WORKING_HOURS_CASES,
                   report_before_now, week_list, week_report)
from dos import CODE
from identity import LAST_PROMPT, banner_line



def by_clock(cases):
    """The cases grouped by their clock, each clock a run of its own."""
    groups = collections.defaultdict(list)
    for case in cases:
        groups[case[1]].append(case)
    return groups


class Kinds(unittest.TestCase):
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
                result = dos.run(lines + ["SCREEN SCREEN.TXT"], fake)
                self.assertEqual(result.codes, [code for _, _, code, _ in cases])
                for _, _, _, line in cases:
                    self.assertIn(line.decode().rstrip("\r\n"), result.screen())

    def test_range_windows(self):
        for fake, level in WORKING_HOURS_CASES:
            with self.subTest(fake=fake):
                result = dos.run(["sundial /Q /R WK:0800-1700 WN/2", CODE,
                                  "sundial /q /r m#w#f:0900-1200/5 A/7", CODE], fake)
                self.assertEqual(result.codes[0], level)
        result = dos.run(["sundial /Q /R M#W#F:0900-1200/5", CODE,
                          'sundial /Q /R "X Y" A/9', CODE], "2026-12-23 12:00:00")
        self.assertEqual(result.codes, [5, 255])

    def test_set_tz_reaches_the_tools(self):
        # The hour before, in the tools' April change hour, and the zones
        # without daylight time that keep it.
        lines = []
        for tz in ("", "UTC0", "JST-9", "EST5EDT"):
            lines += [f"SET TZ={tz}" if tz else "SET TZ=", "sundial /Q /H", CODE]
        result = dos.run(lines, "2031-04-06 02:30:00")
        self.assertEqual(result.codes, [1, 2, 2, 1])


class Midnight(unittest.TestCase):
    def test_a_reading_across_midnight_takes_the_later_date_and_its_time(self):
        # The date is read before midnight and the time after it: the date
        # read again shows it, and the time goes with the later date.
        # First read: 12-22 23:59:59.99; then 12-23 and 00:00:00.05.
        for switch, code in (("/D", 23), ("/H", 0)):
            with self.subTest(switch=switch):
                result = dos.run(["RECORD M", f"sundial /Q {switch}", CODE], TUESDAY_1015)
                self.assertEqual(result.codes, [code])


class Dstflag(unittest.TestCase):
    def test_both_change_days(self):
        for day, answer, line in (
                ("2026-04-04", 0, "Standard Time is in effect (Errorlevel=0)"),
                ("2026-04-05", 1, "Daylight Savings Time is in effect (Errorlevel=1)"),
                ("2026-10-24", 1, "Daylight Savings Time is in effect (Errorlevel=1)"),
                ("2026-10-25", 0, "Standard Time is in effect (Errorlevel=0)")):
            with self.subTest(day=day):
                result = dos.run(["dstflag", CODE, "SCREEN SCREEN.TXT"], f"{day} 12:00:00")
                self.assertEqual(result.codes, [answer])
                self.assertIn(line, result.screen())


def requests(result):
    """The set date and set time requests RECORD.COM kept: ("date", y, m,
    d) and ("time", h, m, s, hundredths)."""
    found = []
    for line in result.text("REC.TXT").splitlines():
        function, cx, dx = (int(word, 16) for word in line.split())
        if function == dos.SERVICES["DOS_SET_DATE"]:
            found.append(("date", cx, dx >> 8, dx & 0xFF))
        else:
            found.append(("time", cx >> 8, cx & 0xFF, dx >> 8, dx & 0xFF))
    return found


class Clockshift(unittest.TestCase):
    def test_the_requests_across_midnight_a_year_end_and_a_leap_day(self):
        # DOS counts time in ticks of 1/18.2 s, so a pinned second may
        # read as the one before: the clocks are pinned mid-minute.
        for hours, fake, tz, wanted in (
                ("1", "2026-12-31 23:30:30", "", [("date", 2027, 1, 1), ("time", 0, 30)]),
                ("-1", "2026-06-01 00:30:30", "GMT0", [("date", 2026, 5, 31), ("time", 23, 30)]),
                ("+25", "2028-02-28 00:00:30", "GMT0", [("date", 2028, 2, 29), ("time", 1, 0)])):
            with self.subTest(hours=hours, fake=fake):
                result = dos.run(["RECORD", f"clockshi {hours} > SHIFT.TXT", CODE,
                                  "RECORD D > REC.TXT"], fake, tz=tz)
                got = requests(result)
                self.assertEqual(len(got), 2, got)
                self.assertEqual(got[0], wanted[0])
                self.assertEqual(got[1][:3], wanted[1])
                self.assertIn(got[1][3:], ((29, 0), (30, 0)))  # hundredths cleared
                self.assertEqual(result.codes, [int(hours) & 0xFF])
                shown = result.text("SHIFT.TXT")
                self.assertTrue(shown.startswith("\r\nCLOCKSHI version 1.0 compiled Jun 16 1991\r\n"),
                                shown)
                self.assertIn("\r\nCurrent:  ", shown)

    def test_a_refused_time_after_an_accepted_date_is_reported(self):
        result = dos.run(["RECORD T", "SCREEN 50", "clockshi 1 > SHIFT.TXT", CODE,
                          "RECORD D > REC.TXT", "SCREEN SCREEN.TXT"], TUESDAY_1015)
        self.assertEqual(result.codes, [0])
        self.assertEqual([r[0] for r in requests(result)], ["date", "time"])
        self.assertIn("clockshift: the system clock was not changed: DOS refused the time, "
                      "after it took the date", result.screen(joined=True))
        self.assertNotIn(b"Adjusted:", result.files["SHIFT.TXT"])

    def test_a_refusal_goes_to_standard_error_never_to_the_file(self):
        result = dos.run(["SCREEN 50", "clockshi 1.5 > OUT.TXT", CODE, "clockshi /? > HELP.TXT",
                          CODE, "SCREEN SCREEN.TXT"], TUESDAY_1015)
        self.assertEqual(result.codes, [0, 0])
        refused = "clockshift: the system clock was not changed: 1.5 is not a whole number of hours"
        self.assertIn(refused, result.screen(joined=True))
        out = result.files["OUT.TXT"].decode("ascii")
        self.assertTrue(out.startswith("\r\nCLOCKSHI version 1.0"), out)
        self.assertNotIn("changed", out)
        # The help switch alone: the usage, and no refusal anywhere.
        self.assertIn("Usage: CLOCKSHI n", result.files["HELP.TXT"].decode("ascii"))
        self.assertEqual(sum("not changed" in line for line in result.screen(joined=True)), 1)

    def test_the_traps_readme_txt_names(self):
        # With TZ unset the tools' April Sunday has no 02:00 to 02:59:
        # CLOCKSHI 0 at 02:30 sets 01:30. CLOCKSHI 256 moves 256 hours and
        # answers 0; EST5 has no daylight hour.
        for tz, hours, fake, code, wanted in (
                ("", "0", "2026-04-05 02:30:30", 0, [("date", 2026, 4, 5), ("time", 1, 30)]),
                ("EST5", "0", "2026-04-05 02:30:30", 0, [("date", 2026, 4, 5), ("time", 2, 30)]),
                ("GMT0", "256", "2026-12-22 10:15:30", 0,
                 [("date", 2027, 1, 2), ("time", 2, 15)])):
            with self.subTest(tz=tz, hours=hours):
                result = dos.run(["RECORD", f"clockshi {hours} > SHIFT.TXT", CODE,
                                  "RECORD D > REC.TXT"], fake, tz=tz)
                got = requests(result)
                self.assertEqual(len(got), 2, got)
                self.assertEqual((got[0], got[1][:3]), tuple(wanted))
                self.assertEqual(result.codes, [code])

    def test_refusals_leave_the_clock_alone(self):
        refused = "clockshift: the system clock was not changed: "
        result = dos.run(["RECORD R", "SCREEN 50", "clockshi 1.5", CODE, "clockshi /?", CODE,
                          "clockshi 70000", CODE, "clockshi", CODE, "clockshi 2", CODE,
                          "RECORD D > REC.TXT", "SCREEN SCREEN.TXT"], TUESDAY_1015)
        self.assertEqual(result.codes, [0, 0, 0, 0, 0])
        screen = result.screen()
        self.assertIn(refused + "1.5 is not a whole number of hours", "".join(screen))
        self.assertIn(refused + "70000 is outside -32768 to 32767 hours", "".join(screen))
        self.assertIn("Usage: CLOCKSHI n", screen)
        # DOS refused the date: nothing more was asked.
        self.assertIn(refused + "DOS refused the date", screen)
        self.assertEqual(requests(result), [("date", 2026, 12, 22)])


# LOADFIX keeps that many KB of conventional memory, leaving from 21 KB down
# to 6 KB free for the programs that follow: DOS gives a .COM all of the
# block, which then holds less than its segment, and loads none at all
# that the block cannot hold (its errorlevel is then the one before, 0).
LOADFIX_KB = (610, 614, 616, 618, 620, 622, 624, 626)
JULY_1015 = "2026-07-07 10:15:00"  # dstflag answers 1, told from 0 and 255


class LittleMemory(unittest.TestCase):
    def test_each_tool_answers_or_refuses_and_leaves_dos_memory_as_it_was(self):
        lines = ["SCREEN 50"]
        for kb in LOADFIX_KB:
            lines += [f"LOADFIX -{kb} > NUL", f"MEM > M{kb}.TXT",
                      "sundial /Q /H", CODE, f"MEM > S{kb}.TXT",
                      "dstflag > NUL", CODE, f"MEM > D{kb}.TXT",
                      f"clockshi 0 > C{kb}.TXT", CODE, f"MEM > K{kb}.TXT", "LOADFIX -F > NUL"]
        result = dos.run(lines + ["sundial /Q /H", CODE, "SCREEN SCREEN.TXT"], JULY_1015)
        codes = result.codes
        self.assertEqual(len(codes), 3 * len(LOADFIX_KB) + 1, codes)
        self.assertEqual(codes[-1], 10)  # and the next program runs as ever
        sundial_ways = set()
        for i, kb in enumerate(LOADFIX_KB):
            with self.subTest(kb=kb):
                before = result.files[f"M{kb}.TXT"]
                self.assertIn(b"Kb free conventional memory", before)
                for tool in "SDK":
                    self.assertEqual(result.files[f"{tool}{kb}.TXT"], before, tool)
                sundial, dstflag, clockshift = codes[3 * i:3 * i + 3]
                # The answer, the refusal, or not loaded.
                self.assertIn(sundial, (10, 255, 0))
                self.assertIn(dstflag, (1, 255, 0))
                self.assertEqual(clockshift, 0)
                shifted = result.files[f"C{kb}.TXT"]
                self.assertTrue(shifted == b"" or shifted.endswith(
                    b"Current:  07/07/2026 10:15:00\r\nAdjusted: 07/07/2026 10:15:00\r\n"),
                    shifted)
                sundial_ways.add(sundial)
        self.assertEqual(sundial_ways, {10, 255, 0})
        self.assertIn("not enough memory", result.screen())

    def test_the_packed_sunweek_unpacks_or_refuses_and_leaves_dos_memory_as_it_was(self):
        # SUNWEEK.COM ships packed: from 31 KB free down to 9 KB, it runs,
        # says that memory is too little (its unpacking or its own start
        # does), or is not loaded.
        kbs = (600, 604, 608, 612, 614, 618, 622)
        lines = ["SCREEN 50"]
        for kb in kbs:
            lines += [f"LOADFIX -{kb} > NUL", f"MEM > M{kb}.TXT", f"sunweek /L A/4 > W{kb}.TXT",
                      CODE, f"MEM > W{kb}M.TXT", "LOADFIX -F > NUL"]
        result = dos.run(lines + ["SCREEN SCREEN.TXT"], JULY_1015)
        self.assertEqual(len(result.codes), len(kbs), result.codes)
        listed = b"".join(f"{day}\t00:00\t23:59\t4\t1\r\n".encode()
                          for day in ("Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"))
        ways = set()
        for kb, code in zip(kbs, result.codes):
            with self.subTest(kb=kb):
                self.assertIn(b"Kb free conventional memory", result.files[f"M{kb}.TXT"])
                self.assertEqual(result.files[f"W{kb}M.TXT"], result.files[f"M{kb}.TXT"])
                said = result.files[f"W{kb}.TXT"]
                way = {(0, listed): "ran", (255, b""): "refused", (0, b""): "not loaded"}
                self.assertIn((code, said), way)
                ways.add(way[(code, said)])
        self.assertEqual(ways, {"ran", "refused", "not loaded"})
        self.assertIn("not enough memory", result.screen())


class Sunweek(unittest.TestCase):
    def test_each_list_and_report_is_the_posix_one(self):
        lines = []
        for index, line in enumerate(SUNWEEK_LINES):
            lines += [f"sunweek /L {' '.join(line)} > L{index}.TXT", CODE,
                      f"sunweek {' '.join(line)} > R{index}.TXT", CODE]
        result = dos.run(lines, TUESDAY_1015)
        self.assertEqual(len(result.codes), 2 * len(SUNWEEK_LINES))
        for index, line in enumerate(SUNWEEK_LINES):
            with self.subTest(line=line):
                self.assertIn(result.codes[2 * index], (0, 1))
                self.assertEqual(result.codes[2 * index + 1], result.codes[2 * index])
                self.assertEqual(result.files[f"L{index}.TXT"],
                                 week_list(index).replace(b"\n", b"\r\n"))
                report = report_before_now(result.files[f"R{index}.TXT"])
                self.assertEqual(report, week_report(index).replace(b"\n", b"\r\n"))


class PastTheLastYear(unittest.TestCase):
    def test_a_reading_past_2099_is_none_the_tools_can_use(self):
        # A DOS clock runs on to 2107; the conversions hold up to 2099.
        past = "cannot read the system clock: its date is past 2099, where the tools' c"
        for fake in ("2100-01-01 00:00:00", "2107-12-31 12:00:00"):
            with self.subTest(fake=fake):
                result = dos.run(["RECORD", "SCREEN 50", "sundial /Q /W", CODE, "dstflag", CODE,
                                  "clockshi 1", CODE, "RECORD D > REC.TXT",
                                  "SCREEN SCREEN.TXT"], fake)
                self.assertEqual(result.codes, [255, 255, 0])
                screen = result.screen()
                self.assertIn("sundial: " + past, screen)
                self.assertIn("dstflag: " + past, screen)
                self.assertIn("clockshift: the system clock was not changed: "
                              + fake[5:7] + "/" + fake[8:10] + "/" + fake[:4]
                              + " is outside 1980 to 2099", screen)
                self.assertEqual(requests(result), [])


class Console(unittest.TestCase):
    def test_the_name_comes_from_the_path(self):
        result = dos.run(["SCREEN 50", "T\\longerna /H", "SET PATH=C:\\T", "longerna /H",
                          "sundial /H", "SCREEN SCREEN.TXT"], TUESDAY_1015,
                         files={"T/LONGERNA.COM": dos.PROGRAMS["SUNDIAL.COM"]})
        screen = result.screen()
        self.assertEqual(screen.count(banner_line("sundial", "LONGERNA").decode()), 2)
        self.assertIn(banner_line("sundial", "SUNDIAL").decode(), screen)

    def test_console_text_bypasses_standard_output(self):
        result = dos.run(["RECORD", "SCREEN 50", "sundial /H > OUT.TXT", CODE,
                          "dstflag > FLAG.TXT", "clockshi 0 > SHIFT.TXT", "SCREEN SCREEN.TXT"],
                         TUESDAY_1015)
        self.assertEqual((result.files["OUT.TXT"], result.files["FLAG.TXT"]), (b"", b""))
        self.assertEqual(result.codes, [10])
        self.assertIn("Hour of day (0-23): 10", result.screen())
        self.assertIn("Standard Time is in effect (Errorlevel=0)", result.screen())
        # Standard output in text mode: CR LF.
        self.assertTrue(result.files["SHIFT.TXT"].endswith(
            b"Current:  12/22/2026 10:15:00\r\nAdjusted: 12/22/2026 10:15:00\r\n"))


class HelpScreen(unittest.TestCase):
    def test_waits_for_exactly_two_keys_an_arrow_being_one(self):
        # Up arrow (scan code 48h, no character), then "a" twice.
        result = dos.run(["SCREEN 50", "KEYS 4800 1E61 1E61", "sundial", CODE,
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
                result = dos.run(["SCREEN 50", "KEYS 0000 1E61 1E61", command, CODE,
                                  "SCREEN SCREEN.TXT", "KEYS > LEFT.TXT"], TUESDAY_1015)
                self.assertEqual(result.codes, [255])
                self.assertEqual(result.screen()[-1], "Press any key for help....")
                self.assertEqual(result.text("LEFT.TXT"), "keys left 02\r\n")

    def test_redirected_input_still_takes_two_keys_from_the_keyboard(self):
        result = dos.run(["SCREEN 50", "KEYS 1E61 1E61 1E61", "sundial < NUL", CODE,
                          "SCREEN SCREEN.TXT", "KEYS > LEFT.TXT"], TUESDAY_1015)
        self.assertEqual(result.codes, [255])
        self.assertEqual(result.text("LEFT.TXT"), "keys left 01\r\n")
        self.assertEqual(result.screen()[-1], LAST_PROMPT.decode().strip())

    def test_switches_written_together_are_the_first_alone(self):
        # README.TXT's first trap: /Q/H is /Q, no kind: the help, two keys.
        result = dos.run(["SCREEN 50", "KEYS 1E61 1E61 1E61", "sundial /Q/H", CODE,
                          "SCREEN SCREEN.TXT", "KEYS > LEFT.TXT"], TUESDAY_1015)
        self.assertEqual(result.codes, [255])
        self.assertEqual(result.text("LEFT.TXT"), "keys left 01\r\n")
        self.assertIn("Usage: sundial {type} [range1  ...]", result.screen())

    def test_ctrl_c_at_a_prompt_ends_it_there(self):
        result = dos.run(["SCREEN 50", "KEYS 2E03 1E61", "sundial", CODE, "SCREEN SCREEN.TXT",
                          "KEYS > LEFT.TXT"], TUESDAY_1015)
        self.assertEqual(result.codes, [255])
        screen = result.screen()
        self.assertEqual(screen[-1], "Press any key for help....")
        self.assertEqual(result.text("LEFT.TXT"), "keys left 01\r\n")


EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "dos")


def example(name, fake, programs=True, extra=(), files=None, before=()):
    """Runs a DOS example, as shipped, and returns what it said on the
    screen: its last line that is not the prompt's."""
    result = dos.run([*before, "SCREEN 50", f"CALL {name}", *extra, "SCREEN SCREEN.TXT"], fake,
                     files={name: os.path.join(EXAMPLES, name), **(files or {})},
                     programs=programs)
    return result, [row for row in result.screen() if row]


class Examples(unittest.TestCase):
    def check(self, name, cases):
        for fake, said in cases:
            with self.subTest(example=name, fake=fake):
                _, shown = example(name, fake)
                self.assertEqual(shown[-1], said)

    def test_greeting(self):
        self.check("GREETING.BAT", [("2026-12-22 07:59:30", "Good morning"),
                                    ("2026-12-22 12:00:30", "Good afternoon"),
                                    ("2026-12-22 18:30:30", "Good evening")])

    def test_backup(self):
        self.check("BACKUP.BAT", [("2026-12-22 12:00:30", "working hours: backup postponed"),
                                  ("2026-12-22 23:30:30", "night: full backup"),
                                  (f"{SATURDAY} 12:00:30", "weekend: full backup"),
                                  ("2026-12-22 19:00:30", "early morning or evening: quick backup")])

    def test_daylight_note(self):
        self.check("DLNOTE.BAT", [("2026-07-01 10:15:30", "summer time: meetings move an hour"),
                                  ("2026-12-22 10:15:30", "standard time")])

    def test_clock_forward(self):
        _, shown = example("CLOCKFWD.BAT", TUESDAY_1015, before=["RECORD"])
        self.assertEqual(shown[-1], "clockshi moved the clock to the time it shows after Adjusted")
        _, shown = example("CLOCKFWD.BAT", TUESDAY_1015, before=["RECORD R"])
        self.assertEqual(shown[-2:], ["clockshift: the system clock was not changed: DOS refused "
                                      "the date", "the clock was not moved"])

    def test_a_missing_tool_is_told_from_an_answer(self):
        # COMMAND.COM leaves the errorlevel of the program before, here a
        # 1, 2, 3, 7 or 9 that would have passed for an answer.
        for name, level, said in (("GREETING.BAT", 1, "sundial not found"),
                                  ("BACKUP.BAT", 2, "sundial not found"),
                                  ("DLNOTE.BAT", 7, "sundial not found"),
                                  ("CLOCKFWD.BAT", 1, "sundial not found")):
            with self.subTest(example=name):
                _, shown = example(name, TUESDAY_1015, programs=False,
                                   before=["RECORD", f"LEVEL {level}"])
                self.assertEqual(shown[-1], said)
        # sundial there, dstflag not: the 7 that sundial set stands.
        _, shown = example("DLNOTE.BAT", TUESDAY_1015, programs=False,
                           files={"SUNDIAL.COM": dos.PROGRAMS["SUNDIAL.COM"]})
        self.assertEqual(shown[-1], "dstflag not found")
        # sundial there, clockshi not: told from a refusal, which also ends
        # with 0.
        _, shown = example("CLOCKFWD.BAT", TUESDAY_1015, programs=False,
                           files={"SUNDIAL.COM": dos.PROGRAMS["SUNDIAL.COM"]},
                           before=["RECORD"])
        self.assertEqual(shown[-1], "clockshi not found")


if __name__ == "__main__":
    unittest.main()
