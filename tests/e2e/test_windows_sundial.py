"""sundial.exe under Wine: the console, the keys, the arguments, the codes."""

import os
import shutil
import tempfile
import unittest

import identity
import wine
from harness import banner
from cases import KIND_CASES, TUESDAY_1015, WORKING_HOURS_CASES
from cases import SUNDIAL_USAGE as USAGE
from programs import BUILD_PROGRAMS
from runs import RunCheck

BANNER = banner("sundial", b"\r\n")
# As the screen shows them: each on a line of its own.
FIRST_PROMPT = identity.FIRST_PROMPT.lstrip(b"\r\n")
LAST_PROMPT = identity.LAST_PROMPT.lstrip(b"\r\n")
SUNDIAL = wine.windows_path(BUILD_PROGRAMS["sundial"])
ARROW_UP = b"\x1b[A"


def shown(text):
    """What the screen shows for console text."""
    return wine.screen(text)


class Kinds(RunCheck):
    def test_each_kind_gives_its_value_and_result_line(self):
        for switch, fake, code, line in KIND_CASES:
            with self.subTest(switch=switch, fake=fake):
                result = wine.run(f"{SUNDIAL} {switch}", fake=fake)
                self.assertEqual(result.code, code)
                self.assertEqual(result.screen[:5], shown(BANNER)[:5])
                self.assertEqual(result.screen[-1], shown(line)[-1])
                self.assertEqual((result.stdout, result.stderr), (b"", b""))

    def test_time_line_and_quiet(self):
        result = wine.run(f"{SUNDIAL} /H", fake="1992-10-04 09:05:00")
        self.assertEqual(result.screen, shown(BANNER + b"\r\nRuntime: Sun 10/04/92 09:05:00\r\n"
                                               b"Hour of day (0-23): 9\r\n"))
        quiet = wine.run(f"{SUNDIAL} /Q /H", fake="2026-12-22 14:30:00")
        self.assertEqual((quiet.code, quiet.screen, quiet.stdout, quiet.stderr),
                         (14, [], b"", b""))

    def test_time_line_names_each_weekday(self):
        names = [b"Sun", b"Mon", b"Tue", b"Wed", b"Thu", b"Fri", b"Sat"]
        for day, name in zip(range(20, 27), names):
            with self.subTest(day=day):
                result = wine.run(f"{SUNDIAL} /W", fake=f"2026-12-{day} 08:09:10")
                self.assertEqual(result.screen[-2:], [
                    f"Runtime: {name.decode()} 12/{day}/126 08:09:10",
                    f"Day of week (1-7): {day - 19}"])
                self.assertEqual(result.code, day - 19)

    def test_tz_is_the_tools_zone_only(self):
        # The hour is Windows' own clock whatever TZ says, but for the April
        # change hour of the tools' own rule.
        for tz in ("GMT0", "EST5EDT", "CET-1CEST,M3.5.0,M10.5.0/3", "NST3:30NDT"):
            with self.subTest(tz=tz):
                result = wine.run(f"{SUNDIAL} /Q /H", fake="2026-07-01 16:42:00", tz=tz)
                self.assertEqual(result.code, 16)
        self.assertEqual(wine.run(f"{SUNDIAL} /Q /H", fake="2026-04-05 02:30:00").code, 1)
        self.assertEqual(wine.run(f"{SUNDIAL} /Q /H", fake="2026-04-05 02:30:00",
                                  tz="GMT0").code, 2)

    def test_codes_of_255_and_more(self):
        # The result line shows the whole value; the exit code stops at 255.
        result = wine.run(f"{SUNDIAL} /R A/300", fake=TUESDAY_1015)
        self.assertEqual(result.code, 255)
        self.assertEqual(result.screen[-1], "Range number: 255")
        for args, rest in (("/Q /R X", "X"), ("/Q /R m#xy:0800", "XY:0800"), ("/R S", "S")):
            with self.subTest(args=args):
                result = wine.run(f"{SUNDIAL} {args}", fake=TUESDAY_1015)
                self.assertEqual((result.code, result.screen[-1]),
                                 (255, "Illegal day specified: " + rest))


class Arguments(RunCheck):
    def test_the_name_is_argv0_as_passed(self):
        folder = os.path.dirname(BUILD_PROGRAMS["sundial"])
        for command, name in (("SUNDIAL /H", b"SUNDIAL"), ("sundial.exe /H", b"sundial"),
                              (f"{SUNDIAL} /H", b"sundial"), (f'"{SUNDIAL}" /H', b"sundial")):
            with self.subTest(command=command):
                result = wine.run(command, fake=TUESDAY_1015, cwd=folder)
                self.assertEqual(result.screen[1],
                                 identity.banner_line("sundial", name.decode()).decode())

    def test_quotes_are_removed_and_wildcards_stay(self):
        result = wine.run(f'{SUNDIAL} /Q "/:"', fake="2026-12-22 14:37:00")
        self.assertEqual(result.code, 37)
        # A wildcard expanded into file names would be read as days.
        result = wine.run(f"{SUNDIAL} /Q /R *", fake=TUESDAY_1015, cwd=os.path.dirname(BUILD_PROGRAMS["sundial"]))
        self.assertEqual((result.code, result.screen), (255, ["Illegal day specified: *"]))

    def test_range_mode_chooses_among_windows(self):
        for fake, level in WORKING_HOURS_CASES:
            with self.subTest(fake=fake):
                result = wine.run(f"{SUNDIAL} /Q /R WK:0800-1700 WN/2", fake=fake)
                self.assertEqual((result.code, result.screen), (level, []))


class HelpScreen(RunCheck):
    def test_an_arrow_and_a_key_end_the_two_prompts(self):
        result = wine.run(SUNDIAL, fake=TUESDAY_1015,
                          keys=[(FIRST_PROMPT, ARROW_UP), (LAST_PROMPT, b"x")])
        self.assertEqual(result.code, 255)
        self.assertEqual(result.screen,
                         shown(BANNER + b"\r\nRuntime: Tue 12/22/126 10:15:00\r\n\r\n"
                               + FIRST_PROMPT + USAGE + b"\r\n" + LAST_PROMPT))
        self.assertEqual(result.mode_after, result.mode_before)
        self.assertEqual(result.termios_after, result.termios_before)

    def test_each_prompt_waits_for_a_key_of_its_own(self):
        for what, key in (("letter", b"k"), ("arrow", ARROW_UP), ("function key", b"\x1bOP"),
                          ("UTF-8 character", "é".encode())):
            with self.subTest(key=what):
                result = wine.run(f"{SUNDIAL} /X", fake=TUESDAY_1015, keys=[(FIRST_PROMPT, key)],
                                  leave_waiting=True, then=[(b"", b"k")])
                self.assertTrue(result.still_waiting)
                self.assertEqual(result.code, 255)

    def test_a_release_a_modifier_a_lock_key_or_a_focus_event_is_no_key(self):
        result = wine.run(f"{SUNDIAL} /X", fake=TUESDAY_1015, non_keys=True,
                          leave_waiting=True, then=[(b"", b"a"), (LAST_PROMPT, b"b")])
        self.assertTrue(result.still_waiting)
        # Still at the first prompt: none of them ended it.
        self.assertEqual(result.waiting_screen[-1], FIRST_PROMPT.decode())
        self.assertEqual(result.code, 255)
        # Only the real key ended the first prompt.
        self.assertIn("Usage: sundial {type} [range1  ...]", result.screen)

    def test_an_arrow_under_virtual_terminal_input_is_one_key(self):
        # Windows Terminal leaves virtual-terminal input on: an arrow would
        # come as ESC, [ and A, and pass both prompts.
        result = wine.run(f"{SUNDIAL} /X", fake=TUESDAY_1015, flags=["--vt-input"],
                          keys=[(FIRST_PROMPT, ARROW_UP)], leave_waiting=True, then=[(b"", b"k")])
        self.assertTrue(result.still_waiting)
        self.assertEqual(result.waiting_screen[-1], LAST_PROMPT.decode())
        self.assertEqual(result.code, 255)
        self.assertTrue(int(result.mode_before.split("/")[0], 16) & 0x200, result.mode_before)
        self.assertEqual(result.mode_after, result.mode_before)

    def test_ctrl_c_at_a_prompt_leaves_the_console_mode_as_it_was(self):
        # With processed input left off (raw mode), Ctrl-C is still Ctrl-C,
        # not any key.
        for keys, flags in (([(FIRST_PROMPT, b"\x03")], []),
                            ([(FIRST_PROMPT, b"k"), (LAST_PROMPT, b"\x03")], []),
                            ([(FIRST_PROMPT, b"\x03")], ["--raw-input"])):
            with self.subTest(prompts=len(keys), flags=flags):
                result = wine.run(SUNDIAL, fake=TUESDAY_1015, keys=keys, flags=flags)
                self.assertIn(result.code, wine.CONTROL_C_CODES)
                self.assertEqual(result.mode_after, result.mode_before)
                self.assertEqual(result.termios_after, result.termios_before)

    def test_without_a_console_it_does_not_wait(self):
        result = wine.run(SUNDIAL, fake=TUESDAY_1015, terminal=False, timeout=20)
        self.assertEqual(result.code, 255)
        self.assertEqual(result.stdout, b"")
        # Standard error as the bytes written: CR LF, and each unanswered
        # prompt ends its line, as on POSIX.
        self.assertEqual(result.stderr, BANNER + b"\r\nRuntime: Tue 12/22/126 10:15:00\r\n\r\n"
                         + FIRST_PROMPT + b"\r\n" + USAGE + b"\r\n" + LAST_PROMPT + b"\r\n")


class HiddenConsole(RunCheck):
    """A console without a window (CREATE_NO_WINDOW, as CI agents and
    service wrappers start programs) counts as none."""

    def test_the_text_goes_to_standard_error_and_nothing_waits(self):
        runtime = b"\r\nRuntime: Tue 12/22/126 10:15:00\r\n"
        for args, text in (("", BANNER + runtime + b"\r\n" + FIRST_PROMPT + b"\r\n" + USAGE
                            + b"\r\n" + LAST_PROMPT + b"\r\n"),
                           (" /H", BANNER + runtime + b"Hour of day (0-23): 10\r\n")):
            with self.subTest(args=args):
                result = wine.run(SUNDIAL + args, fake=TUESDAY_1015, flags=["--no-window"],
                                  timeout=20)
                self.assertEqual((result.stdout, result.stderr), (b"", text))
                self.assertEqual(result.screen, [])


class CodePages(RunCheck):
    """Arguments and the program's name come in the ANSI code page (1252
    here), the console reads bytes in its OEM one (437): console text must
    show what was typed, and the code pages stay as they were."""

    def test_the_console_shows_arguments_as_typed(self):
        # Upper-casing stays ASCII-only.
        for args, rest in (("/R Öffnung", "ÖFFNUNG"), ("/Q /R été", "éTé")):
            with self.subTest(args=args):
                result = wine.run(f"{SUNDIAL} {args}", fake=TUESDAY_1015)
                self.assertEqual(result.code, 255)
                self.assertEqual(result.screen[-1], f"Illegal day specified: {rest}")
                self.assertEqual(result.mode_after, result.mode_before)

    def test_a_renamed_copy_shows_its_name(self):
        # Cut at eight characters of the ANSI code page, which are bytes.
        for file_name, name in (("sündial.exe", "sündial"), ("Zeitmess©.exe", "Zeitmess"),
                                ("Œ©©©©©©©©.exe", "Œ©©©©©©©")):
            with self.subTest(file_name=file_name):
                folder = tempfile.mkdtemp(dir=wine.SCRATCH)
                copy = os.path.join(folder, file_name)
                shutil.copy(BUILD_PROGRAMS["sundial"], copy)
                result = wine.run(f"{wine.windows_path(copy)} /H", fake=TUESDAY_1015)
                self.assertEqual(result.screen[1], identity.banner_line("sundial", name).decode())

    def test_standard_error_carries_the_ansi_code_page(self):
        result = wine.run(f"{SUNDIAL} /Q /R Öffnung", fake=TUESDAY_1015, terminal=False)
        self.assertEqual(result.stderr, b"Illegal day specified: \xd6FFNUNG\r\n")


if __name__ == "__main__":
    unittest.main()
