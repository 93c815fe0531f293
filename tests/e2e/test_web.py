"""The week page in a real browser, headless (BROWSER: chromium or
firefox), opened from a file: each line of the view's table pasted into it
shows the summary, the readings, the list, the legend and the warnings that
sunweek gives, the grid agrees with the list, the three shells' quoting,
the address, copy and download, the keyboard alone to a cell, contrast, a
phone's width and print work, and the page asks for nothing over the
network."""

import json
import os
import random
import re
import shutil
import subprocess
import tempfile
import unittest

import helpers
from cases import (CMD_RANGES, SCRIPT_FAULTS, TUESDAY_1015, VIEW, WARNINGS, range_texts, week_list,
                   week_report, week_warnings)

_BUILD = helpers.of("web")
PAGE = _BUILD["WEEK_PAGE"]
BROWSER = os.environ["BROWSER"]  # the suite's own
BROWSER_PROGRAM = _BUILD[f"BROWSER_{BROWSER.upper()}"]
NODE = _BUILD["NODE"]
DRIVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "drive.mjs")
DAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]

# The keyboard's visit: a line, the first letter of a day, a time.
KEYBOARD = {"line": "A:0900-1000/4", "day": "W", "time": "09:30"}
NO_RANGES = "/Q /R"
# The rows of the view the page shows as sunweek does: those of no zone of
# their own (the page's zone is the browser's, with no daylight rule).
ROWS = [(row["key"], row) for row in VIEW if row["tz"] == "UTC0"]
# One line as each shell hands it: its quotes taken away by a POSIX shell
# and by cmd, kept by COMMAND.COM.
QUOTED = [("/Q /R 'M#W#F:0900-1200/5' \"WK:0800-1700/3\"", 0),
          ("/Q /R \"M#W#F:0900-1200/5\" ^WK:0800-1700/3", 1),
          ("/Q /R \"M#W#F:0900-1200/5\" WK:0800-1700/3", 2)]
UNQUOTED = "/Q /R M#W#F:0900-1200/5 WK:0800-1700/3"
# Lines as sh (0) and COMMAND.COM (2) hand them, and the ranges they give:
# within "..." a backslash escapes only $ ` " \ and a line end, within
# '...' nothing, and COMMAND.COM takes a backslash as itself.
BACKSLASHES = [('"X\\-Y"', 0, ["X\\-Y"]), ("'X\\Y'", 0, ["X\\Y"]), ('"X\\"Y"', 0, ['X"Y']),
               ("X\\Y", 2, ["X\\Y"])]
# Lines whose command ends before their end, as each shell ends it (0: sh,
# 1: cmd, 2: COMMAND.COM), and the ranges they give.
ENDS = [("/Q /R WK:0800-1700 # office hours", 0, ["WK:0800-1700"]),
        ("/Q /R WK:0800-1700 || level=$?", 0, ["WK:0800-1700"]),
        ("WK:0800-1700 WN/2;echo done", 0, ["WK:0800-1700", "WN/2"]),
        ("WK:0800-1700 2>/dev/null", 0, ["WK:0800-1700"]),
        ("WK:0800-1700 | cat", 0, ["WK:0800-1700"]),
        ("WK:0800-1700 &", 0, ["WK:0800-1700"]),
        # Within a word or quotes, none of them ends it.
        ("WK#M:0800-1700 'A;B' \"|\"", 0, ["WK#M:0800-1700", "A;B", "|"]),
        ("WK:0800-1700 & echo done", 1, ["WK:0800-1700"]),
        ("WK:0800-1700 2>nul", 1, ["WK:0800-1700"]),
        ("WK:0800-1700 > out.txt", 1, ["WK:0800-1700"]),
        ("\"WK:0800-1700 & A\" WN ^| X", 1, ["WK:0800-1700 & A", "WN", "|", "X"]),
        ("WK:0800-1700 > OUT.TXT", 2, ["WK:0800-1700"]),
        ("WK:0800-1700 | MORE", 2, ["WK:0800-1700"])]
UNCLOSED = "/Q /R WK:0800-1700 'A"
# Dates, times and TZ typed into the readout, with what it says: the tools'
# April change Sunday reads 02:30 as 01:30 in a zone with daylight time.
DATED_LINE = "SU:0100-0159/1 SU:0200-0259/2"
DATE_HOW = "The date is YYYY-MM-DD, from 1980 to 2099."
DATED = [(("2027-04-04", "02:30", ""),
          "2027-04-04 02:30: read as Sun 01:30: sundial answers 1 (range 1: SU:0100-0159/1)"),
         (("2027-04-04", "02:30", "GMT0"),
          "2027-04-04 02:30 (TZ=GMT0): Sun 02:30: sundial answers 2 (range 2: SU:0200-0259/2)"),
         (("2027-04-11", "02:30", "EST5EDT"),
          "2027-04-11 02:30 (TZ=EST5EDT): Sun 02:30: sundial answers 2 (range 2: SU:0200-0259/2)"),
         (("2027-04-05", "02:30", ""), "2027-04-05 02:30: Mon 02:30: sundial answers 0 (no range holds)"),
         (("2027-02-30", "02:30", ""), DATE_HOW), (("2100-01-01", "02:30", ""), DATE_HOW),
         (("4 April", "02:30", ""), DATE_HOW)]
# Lines as each shell quotes them, and the command the page copies.
CALLS = [("/Q /R 'M#W#F:0900-1200/5'", 0, "sundial /Q /R 'M#W#F:0900-1200/5'"),
         ('/Q /R "WK:0800-1700" ^& X', 1, 'sundial /Q /R "WK:0800-1700" ^& X'),
         ("/Q /R WK:0800-1700", 2, "SUNDIAL /Q /R WK:0800-1700")]
WIDE = "A:0000-1200/255 WK/100 A/0"
# Times typed into the readout, with what it says: a time of day, or how
# to give one.
HOW_TO_GIVE = "The time is HH:MM, from 00:00 to 23:59."
READOUT_TIMES = [("23:59", "Tue 23:59: sundial answers 0 ("), ("0:00", "Tue 00:00: sundial answers 0 ("),
                 ("08:00", "Tue 08:00: sundial answers 3 (range 1"), ("24:00", HOW_TO_GIVE),
                 ("24:30", HOW_TO_GIVE), ("23:60", HOW_TO_GIVE), ("9:5", HOW_TO_GIVE)]
# The longest list a line the page reads can give: a window at every
# other minute of the week, each its own answer, 10,080 intervals.
DAY_WORDS = ["SU", "M", "TU", "W", "TH", "F", "SA"]
LONGEST_LIST = " ".join(f"{word}:{m // 60:02d}{m % 60:02d}-{m // 60:02d}{m % 60:02d}"
                        for word in DAY_WORDS for m in range(0, 1440, 2))
# Warnings longer than the page's output holds: each range warned three
# times and more.
LONG_WARNINGS = " ".join(["A:8:00-9:00/255"] * 4000)
# Paintings from an empty line, each of strokes at a level over cells
# (day, quarter hour): by the mouse, a drag from cell to cell; by the keys,
# Space on the first cell, then Shift and the arrow keys.
PAINT_LEVELS = [0, 1, 2, 3, 7, 200]
ARROWS = {"ArrowRight": (1, 0), "ArrowLeft": (-1, 0), "ArrowDown": (0, 1), "ArrowUp": (0, -1)}


def stroke_by_keys(chance):
    """A stroke of the keys: its first cell, its keys and the cells it
    paints, as the grid moves (a column a day's quarter hour, a row an
    hour, Sunday first)."""
    column, hour = chance.randrange(28), chance.randrange(24)
    first = [column // 4, hour * 4 + column % 4]
    keys = [chance.choice(list(ARROWS)) for _ in range(chance.randrange(1, 12))]
    cells = [first]
    for key in keys:
        column = min(27, max(0, column + ARROWS[key][0]))
        hour = min(23, max(0, hour + ARROWS[key][1]))
        cells.append([column // 4, hour * 4 + column % 4])
    return {"cells": cells, "keys": keys}


def stroke_by_mouse(chance):
    """A drag: a walk from cell to cell, along a day or across days."""
    column, hour = chance.randrange(28), chance.randrange(24)
    cells = []
    for _ in range(chance.randrange(1, 16)):
        cells.append([column // 4, hour * 4 + column % 4])
        step = chance.choice([(1, 0), (0, 1), (0, 1), (4, 0), (-1, 0)])
        column, hour = min(27, max(0, column + step[0])), min(23, max(0, hour + step[1]))
    return {"cells": cells, "keys": None}


def paintings(count, seed):
    chance = random.Random(seed)
    return [[{**(stroke_by_keys(chance) if chance.random() < 0.3 else stroke_by_mouse(chance)),
              "level": chance.choice(PAINT_LEVELS)} for _ in range(chance.randrange(1, 8))]
            for _ in range(count)]


PAINTINGS = paintings(12, 20270103)

# Scripts pasted in, each read as a shell: 0 by its first line, 1 cmd, 2
# COMMAND.COM, 3 sh. Every fault of sunweek /B's table and its fix, and
# the shipped examples.
SCRIPT_SHELLS = {"/B": 0, "/B:CMD": 1, "/B:DOS": 2, "/B:SH": 3}
EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")


def example_scripts():
    found = []
    for folder, shell in (("", 0), ("dos", 2)):
        for name in sorted(os.listdir(os.path.join(EXAMPLES, folder))):
            path = os.path.join(EXAMPLES, folder, name)
            if os.path.isfile(path):
                with open(path, encoding="latin-1", newline="") as f:
                    found.append((name, f.read(), shell))
    return found


EXAMPLE_SCRIPTS = example_scripts()
PASTED_SCRIPTS = ([["\r\n".join(lines), SCRIPT_SHELLS[switch]] for switch, lines, _, _ in SCRIPT_FAULTS]
                  + [["\r\n".join(fixed), SCRIPT_SHELLS[switch]] for switch, _, _, fixed in SCRIPT_FAULTS]
                  + [[text, shell] for _, text, shell in EXAMPLE_SCRIPTS]
                  + [["@echo off\r\necho no call here\r\n", 0]])


def painted_week(strokes):
    """The level of each quarter hour, by day, once the strokes are painted."""
    week = [[0] * 96 for _ in range(7)]
    for stroke in strokes:
        for day, quarter in stroke["cells"]:
            week[day][quarter] = stroke["level"]
    return week


def intervals(listing):
    """The list's lines as (day, first minute, last minute, level, range,
    illegal), the minutes counted from the day's start."""
    rows = []
    for line in listing.split("\n")[:-1]:
        day, first, last, level, rng, *illegal = line.split("\t")
        minute = lambda clock: int(clock[:2]) * 60 + int(clock[3:])
        rows.append((DAYS.index(day), minute(first), minute(last), int(level), int(rng),
                     illegal == ["illegal"]))
    return rows


def moments(listing):
    """Each interval's first and last minute, as the readout is set."""
    clock = lambda minute: f"{minute // 60:02d}:{minute % 60:02d}"
    return [[day, clock(m)] for day, first, last, *_ in intervals(listing)
            for m in (first, last)]


def answers_by_minute(listing):
    """The answer (level, range, illegal) at each minute of the week."""
    week = [None] * (7 * 1440)
    for day, first, last, level, rng, illegal in intervals(listing):
        for minute in range(first, last + 1):
            week[day * 1440 + minute] = (level, rng, illegal)
    return week


def drive():
    plan = {"lines": [{"line": " ".join(row["line"]), "moments": moments(week_list(i).decode())}
                      for i, row in ROWS]
             + [{"line": NO_RANGES, "moments": [[2, "10:15"]]}]
             + [{"line": " ".join(line), "moments": []} for line, _ in WARNINGS]
             + [{"line": "WK:0800-1700/3", "moments": [[2, clock] for clock, _ in READOUT_TIMES]},
                {"line": LONGEST_LIST, "moments": []}, {"line": LONG_WARNINGS, "moments": []}],
            "typed": KEYBOARD["line"],
            "shells": [{"line": line, "shell": shell} for line, shell in QUOTED]
                      + [{"line": line, "shell": 1} for line, _ in CMD_RANGES]
                      + [{"line": line, "shell": shell} for line, shell, _ in BACKSLASHES]
                      + [{"line": line, "shell": shell} for line, shell, _ in ENDS]
                      + [{"line": UNCLOSED, "shell": 0}],
            "kept": {"line": QUOTED[1][0], "shell": 1},
            "wide": WIDE,
            "keyboard": KEYBOARD, "cellLine": "A:0900-1200/4",
            "calls": [[line, shell] for line, shell, _ in CALLS],
            "dated": {"line": DATED_LINE, "moments": [list(moment) for moment, _ in DATED]},
            "paintings": PAINTINGS,
            "scripts": {"line": "WK:0800-1700/3", "texts": PASTED_SCRIPTS},
            "now": TUESDAY_1015.replace(" ", "T")}
    with tempfile.TemporaryDirectory() as scratch:
        # A page saved where a path holds blanks.
        folder = os.path.join(scratch, "saved pages")
        os.mkdir(folder)
        page = os.path.join(folder, "week.html")
        shutil.copy(PAGE, page)
        plan_file = os.path.join(scratch, "plan.json")
        with open(plan_file, "w", encoding="utf-8") as f:
            json.dump(plan, f)
        home = os.path.join(scratch, "home")
        os.mkdir(home)
        done = subprocess.run(
            [NODE, DRIVER, BROWSER, BROWSER_PROGRAM, page, plan_file], capture_output=True,
            timeout=300, check=False,
            env={"PATH": "/usr/bin:/bin", "HOME": home, "TZ": "UTC", "LANG": "C.UTF-8",
                 "LC_ALL": "C.UTF-8", "TMPDIR": scratch})
        if done.returncode != 0:
            raise AssertionError(f"the {BROWSER} driver failed:\n{done.stderr.decode()}")
        return json.loads(done.stdout)


SHOWN = {}


def shown():
    """What the page showed, driven once for every test of the module: a
    driver that failed fails the other tests at once, never again."""
    if "failed" in SHOWN:
        raise AssertionError(SHOWN["failed"])
    if not SHOWN:
        try:
            SHOWN.update(drive())
        except (AssertionError, subprocess.TimeoutExpired) as failure:
            SHOWN["failed"] = str(failure)
            raise
    return SHOWN


def part_of(report, heading, end):
    """The text of a report between a heading and the next part."""
    start = report.index(heading) + len(heading)
    return report[start:report.index(end, start)]


def legend_of(report):
    """The report's legend as the page words it: mark, then its words."""
    return [line.strip()[0] + line.strip()[1:].strip()
            for line in part_of(report, "  23 ", "\nThe intervals:").split("\n")[1:] if line.strip()]


def marks_of(report):
    """Each errorlevel's mark in the report's legend."""
    return {int(level): mark for mark, level in
            re.findall(r"^  ([0-9A-Za-z])   errorlevel +(\d+)", report, re.M)}


class Lines(unittest.TestCase):
    def test_each_line_shows_as_sunweek_reports_it(self):
        lines = shown()["lines"]
        self.assertEqual(len(lines), len(ROWS) + 1 + len(WARNINGS) + 3)
        self.assertGreater(len(ROWS), 20)
        for (index, row), page in zip(ROWS, lines):
            with self.subTest(line=row["line"]):
                report = week_report(index).decode("latin-1")
                self.assertEqual(page["intervals"], week_list(index).decode())
                self.assertEqual(page["status"], report.split("\n")[0])
                self.assertEqual(page["warnings"], week_warnings(index).decode("latin-1"))
                if "\nThe ranges, as sundial reads them:\n\n" in report:
                    self.assertEqual(page["readings"], part_of(
                        report, "\nThe ranges, as sundial reads them:\n\n", "\nThe week"))
                if "\nThe intervals:" in report:
                    self.assertEqual([words for words, _ in page["legend"]], legend_of(report))
        # Pasting replaced the example the page opened with.
        self.assertNotEqual(shown()["first"]["intervals"], lines[0]["intervals"])

    def test_each_kind_of_warning_shows_and_marks_its_word(self):
        marked = 0
        for (line, said), page in zip(WARNINGS, shown()["lines"][len(ROWS) + 1:]):
            with self.subTest(line=line):
                self.assertIn(said, page["warnings"])
                self.assertTrue(page["status"].endswith("exit code 1"), page["status"])
                for word in page["marked"]:
                    self.assertIn(word.upper(), " ".join(line).upper())
                marked += len(page["marked"])
        self.assertGreater(marked, 5)
        # The word itself, as typed, where it stands in the line.
        ignored = shown()["lines"][len(ROWS) + 1 + [w[0] for w in WARNINGS].index(["TU:1000x-1100/4z"])]
        self.assertEqual(ignored["marked"], ["x", "z"])

    def test_the_readout_agrees_with_the_list(self):
        for (index, row), page in zip(ROWS, shown()["lines"]):
            with self.subTest(line=row["line"]):
                listing = week_list(index).decode()
                week = answers_by_minute(listing)
                read = page["readouts"]
                self.assertEqual(len(read), len(moments(listing)))
                for (day, clock), text in zip(moments(listing), read):
                    level, rng, illegal = week[day * 1440 + int(clock[:2]) * 60 + int(clock[3:])]
                    if illegal:
                        said = f"{level} (Illegal day specified, range {rng}: "
                    elif rng:
                        said = f"{level} (range {rng}: "
                    else:
                        said = f"{level} ("
                    # A long readout is broken between words, as the report is.
                    self.assertTrue(" ".join(text.split()).startswith(
                        f"{DAYS[day]} {clock}: sundial answers {said}"), text)

    def test_the_grid_is_coloured_by_answer_as_the_legend(self):
        for (index, row), page in zip(ROWS, shown()["lines"]):
            report = week_report(index).decode("latin-1")
            if "\nThe intervals:" not in report:
                continue
            with self.subTest(line=row["line"]):
                swatches = {words[0]: swatch.replace("swatch ", "") for words, swatch in page["legend"]}
                marks = marks_of(report)
                week = answers_by_minute(week_list(index).decode())
                self.assertEqual(len(page["cells"]), 24)
                for hour, cells in enumerate(page["cells"]):
                    self.assertEqual(len(cells), 28)
                    for column, (text, class_name) in enumerate(cells):
                        day, quarter = column // 4, hour * 4 + column % 4
                        first = day * 1440 + quarter * 15
                        held = set(week[first:first + 15])
                        level, _, illegal = next(iter(held))
                        if len(held) > 1:
                            expected = ("*", "mixed")
                        elif illegal:
                            expected = ("255", "illegal")
                        else:
                            expected = (str(level), swatches.get(marks.get(level), class_name))
                        self.assertEqual((text, class_name.replace(" hour-start", "")), expected,
                                         f"{DAYS[day]} quarter {quarter}")
                # The same errorlevel, one colour; levels of their own while
                # the style's fifteen colours last.
                colours = [swatches[marks[level]] for level in marks if marks[level] in swatches]
                if len(colours) <= 15:
                    self.assertEqual(len(colours), len(set(colours)))

    def test_the_readout_takes_only_a_time_of_day(self):
        page = shown()["lines"][len(ROWS) + 1 + len(WARNINGS)]
        for (clock, said), text in zip(READOUT_TIMES, page["readouts"], strict=True):
            with self.subTest(clock=clock):
                self.assertTrue(text.startswith(said), text)

    def test_the_longest_list_is_shown_whole_and_a_cut_output_says_so(self):
        longest, cut = shown()["lines"][len(ROWS) + 2 + len(WARNINGS):]
        expected = []
        for day in range(7):
            for minute in range(1440):
                clock = f"{minute // 60:02d}:{minute % 60:02d}"
                rng = day * 720 + minute // 2 + 1 if minute % 2 == 0 else 0
                expected.append(f"{DAYS[day]}\t{clock}\t{clock}\t{min(rng, 255)}\t{rng}\n")
        self.assertEqual(longest["intervals"], "".join(expected))
        self.assertNotIn("cut", longest["status"])
        self.assertIn("The warnings are longer than the page holds: their end is cut.", cut["status"])
        self.assertGreater(len(cut["warnings"]), 100_000)

    def test_a_line_without_ranges_shows_none(self):
        page = shown()["lines"][len(ROWS)]
        self.assertTrue(page["status"].startswith("No ranges"), page["status"])
        self.assertEqual((page["intervals"], page["warnings"], page["readout"]), ("", "", ""))


class Features(unittest.TestCase):
    def test_cmd_hands_each_line_as_a_windows_program_reads_it(self):
        # The same table as sunweek.exe's from a batch file under Wine.
        cmd = shown()["shells"][len(QUOTED):len(QUOTED) + len(CMD_RANGES)]
        for (line, ranges), page in zip(CMD_RANGES, cmd, strict=True):
            with self.subTest(line=line):
                self.assertEqual(range_texts(page["readings"]), ranges)

    def test_a_backslash_is_what_each_shell_makes_of_it(self):
        first = len(QUOTED) + len(CMD_RANGES)
        pages = shown()["shells"][first:first + len(BACKSLASHES)]
        for (line, shell, ranges), page in zip(BACKSLASHES, pages, strict=True):
            with self.subTest(line=line, shell=shell):
                self.assertEqual(range_texts(page["readings"]), ranges)

    def test_the_command_ends_where_each_shell_ends_it(self):
        first = len(QUOTED) + len(CMD_RANGES) + len(BACKSLASHES)
        for (line, shell, ranges), page in zip(ENDS, shown()["shells"][first:first + len(ENDS)],
                                               strict=True):
            with self.subTest(line=line, shell=shell):
                self.assertEqual(range_texts(page["readings"]), ranges)

    def test_an_unclosed_quote_is_said_and_shows_no_week(self):
        page = shown()["shells"][-1]
        self.assertEqual(page["status"],
                         "A quote is not closed: sh gives a syntax error and runs nothing.")
        self.assertEqual(page["intervals"], "")

    def test_each_shell_hands_the_line_as_it_quotes_it(self):
        unquoted = [row for row in ROWS if " ".join(row[1]["line"]) == UNQUOTED]
        posix, cmd, command_com = shown()["shells"][:len(QUOTED)]
        self.assertEqual(posix["intervals"], cmd["intervals"])
        self.assertIn("Tue\t08:00\t17:00\t3\t2\n", posix["intervals"])
        self.assertEqual(posix["status"], "sunweek: 2 ranges, 0 warnings; exit code 0")
        # COMMAND.COM hands the quotes on: sundial cannot read the day.
        self.assertIn('"M is no day', command_com["warnings"])
        self.assertEqual(command_com["marked"], ['"M'])
        self.assertEqual(unquoted, [])

    def test_each_example_line_is_offered_and_shown(self):
        found = shown()["examples"]
        self.assertGreaterEqual(len(found), 4)
        for example in found:
            with self.subTest(example=example["label"]):
                self.assertTrue(example["status"].startswith("sunweek: "), example["status"])
                self.assertEqual(example["left"], "")  # the choice is ready for the next
        # The page's opening line shows a warning; the others hold none.
        warned = [example["field"] for example in found if " 0 warnings" not in example["status"]]
        self.assertEqual(warned, [found[0]["field"]])
        # A kind switch alone is a week that sundial answers, and what the
        # line means: no warning.
        [hour] = [example for example in found if example["field"] == "/Q /H"]
        self.assertEqual(hour["status"], "sunweek: 0 ranges, 0 warnings; exit code 0")

    def test_the_link_and_the_command_are_copied(self):
        for (line, shell, command), copied in zip(CALLS, shown()["copiedCalls"], strict=True):
            with self.subTest(line=line, shell=shell):
                self.assertEqual(copied["command"], command)
                self.assertEqual(copied["link"], copied["address"])
                self.assertIn(f"shell={shell}", copied["link"])
                self.assertIn("line=", copied["link"])

    def test_a_date_and_a_zone_are_read_as_sundial_reads_them(self):
        for (moment, said), read in zip(DATED, shown()["dated"], strict=True):
            with self.subTest(moment=moment):
                self.assertEqual(read, said)

    def test_a_changed_address_is_followed(self):
        followed = shown()["followed"]
        self.assertEqual((followed["field"], followed["shell"], followed["first"]),
                         ("SA/6", "2", "Mon"))
        self.assertEqual(followed["status"], "sunweek: 1 range, 0 warnings; exit code 0")
        self.assertIn("Sat\t00:00\t23:59\t6\t1\n", followed["intervals"])

    def test_the_address_keeps_the_line(self):
        kept = shown()["kept"]
        self.assertIn("line=", kept["before"]["address"])
        self.assertEqual(kept["field"], QUOTED[1][0])
        self.assertEqual(kept["after"]["intervals"], kept["before"]["intervals"])
        self.assertEqual(kept["after"]["address"], kept["before"]["address"])

    def test_copy_and_download_hand_over_the_list(self):
        handed = shown()["handedOver"]
        self.assertTrue(handed["copied"])
        self.assertEqual(handed["copied"], handed["downloaded"])
        self.assertEqual(handed["copied"], shown()["kept"]["after"]["intervals"])

    def test_every_text_has_contrast(self):
        self.assertGreaterEqual(shown()["contrast"]["ratio"], 4.5, shown()["contrast"])

    def test_a_phone_never_scrolls_the_page_sideways(self):
        phone = shown()["phone"]
        self.assertEqual(phone["viewport"], 375)
        self.assertLessEqual(phone["pageWidth"], 375)
        self.assertEqual(phone["sideways"], [])  # no box scrolls sideways either
        self.assertEqual(phone["shape"], [96, 7, 8])  # a row a quarter hour, a column a day
        self.assertEqual(phone["overflowing"], 0)  # three digits stay in their cell
        # The same week as the wide grid's, a day a column.
        wide = [[shown()["wideGrid"][hour][day * 4 + quarter] for day in range(7)]
                for hour in range(24) for quarter in range(4)]
        self.assertEqual(shown()["phoneCells"], wide)
        # Each errorlevel's digits whole.
        self.assertTrue({"255", "100"} <= set(shown()["wideCells"]), shown()["wideCells"])
        self.assertNotIn("00", shown()["wideCells"])

    def test_print_keeps_the_colours_and_the_grid_on_a_page(self):
        printed = shown()["print"]
        self.assertEqual(printed["rules"], 1)
        self.assertGreater(shown()["printed"], 1000)  # a PDF of the page
        self.assertEqual(printed["colourAdjust"], "exact")
        self.assertFalse(printed["inputShown"])
        # The fields are not printed: the line, its quoting and the
        # readout's moment are, in words.
        self.assertEqual(printed["printedLine"],
                         f"The line: {WIDE}\nQuoted as a POSIX shell gives it (sh, bash)")
        self.assertTrue(printed["readoutShown"])
        self.assertRegex(printed["readout"], r"^Tue \d\d:\d\d: sundial answers ")
        self.assertIsNone(shown()["phone"]["printedLine"])  # on screen, the fields show it
        # A4 and Letter, less margins: 190 mm by 250 mm at 96 dpi.
        self.assertLessEqual(printed["gridWidth"], 718)
        self.assertLessEqual(printed["gridHeight"], 945)

    def test_the_keyboard_reaches_a_cell_and_the_readout_follows_it(self):
        cell = shown()["cell"]
        self.assertEqual((cell["tag"], cell["day"], cell["quarter"]), ("TD", "2", "45"))
        self.assertEqual(cell["readout"], "Tue 11:15: sundial answers 4 (range 1: A:0900-1200/4)")
        self.assertEqual(cell["title"], "Tue 11:15-11:29: errorlevel 4 (range 1: A:0900-1200/4)")

    def test_home_end_page_up_and_page_down_move_in_the_grid(self):
        # From Tue 11:15: the row's last cell (Sat 11:45) and first (Sun
        # 11:00), six hours down and twice six up, then with Ctrl the
        # grid's last and first cells.
        self.assertEqual(shown()["gridKeys"], [["6", "47"], ["0", "44"], ["0", "68"], ["0", "44"],
                                               ["0", "20"], ["6", "95"], ["0", "0"]])

    def test_monday_first(self):
        self.assertEqual(shown()["mondayFirst"], ["", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"])
        self.assertEqual(shown()["mondayFirstKept"], shown()["mondayFirst"])


class Page(unittest.TestCase):
    def test_it_opens_with_an_example(self):
        first = shown()["first"]
        self.assertEqual(first["status"], "sunweek: 3 ranges, 1 warning; exit code 1")
        self.assertIn("Tue\t08:00\t17:00\t3\t1\n", first["intervals"])
        self.assertIn("decides no minute: earlier ranges hold at all of its minutes",
                      first["warnings"])
        self.assertEqual(first["readout"],
                         "Tue 10:15: sundial answers 3 (range 1: WK:0800-1700/3)")
        self.assertTrue(first["now"].startswith("Now, "), first["now"])

    def test_the_keyboard_alone_reaches_and_sets_every_field(self):
        keyboard = shown()["keyboard"]
        # Firefox makes a box of text that scrolls a stop of its own.
        boxes = {"readings", "now", "warnings", "intervals"}
        self.assertEqual([stop for stop in keyboard["visits"] if stop not in boxes],
                         ["ranges", "shell", "monday-first", "examples", "copy-link",
                          "copy-command", "TD", "painting", "paint-level", "day", "time"])
        self.assertEqual(keyboard["shown"]["readout"],
                         "Wed 09:30: sundial answers 4 (range 1: A:0900-1000/4)")
        day = "\t00:00\t08:59\t0\t0\n{0}\t09:00\t10:00\t4\t1\n{0}\t10:01\t23:59\t0\t0\n"
        self.assertEqual(keyboard["shown"]["intervals"],
                         "".join(name + day.format(name) for name in DAYS))
        self.assertEqual(shown()["typed"]["intervals"], keyboard["shown"]["intervals"])

    def test_random_paintings_become_lines_of_the_painted_week(self):
        painted = shown()["paintings"]
        self.assertEqual(len(painted), len(PAINTINGS))
        compared = 0
        for strokes, page in zip(PAINTINGS, painted):
            week = painted_week(strokes)
            with self.subTest(line=page["field"]):
                if not any(any(day) for day in week):
                    self.assertEqual(page["field"], NO_RANGES)
                    continue
                self.assertRegex(page["status"], r" 0 warnings; exit code 0$")
                self.assertTrue(page["field"].startswith("/Q /R "), page["field"])
                for hour, cells in enumerate(page["cells"]):
                    for column, (text, _) in enumerate(cells):
                        day, quarter = column // 4, hour * 4 + column % 4
                        self.assertEqual(text, str(week[day][quarter]), f"{DAYS[day]} quarter {quarter}")
                        compared += 1
        self.assertGreater(compared, 672 * 8)

    def test_a_pasted_script_is_read_as_sunweek_b_reads_a_file(self):
        scripts = shown()["scripts"]
        read = iter(scripts["read"])
        for _, _, warning, _ in SCRIPT_FAULTS:
            with self.subTest(warning=warning):
                page = next(read)
                self.assertIn(f"\nscript:{warning}", page["report"])
                self.assertEqual(page["status"], "sunweek /B gives exit code 1.")
        for _, _, warning, _ in SCRIPT_FAULTS:
            with self.subTest(fixed=warning):
                page = next(read)
                self.assertIn(" read, 0 warnings: exit code 0.", page["report"])
                self.assertEqual(page["status"], "sunweek /B gives exit code 0.")
        self.assertGreater(len(EXAMPLE_SCRIPTS), 10)
        calls = 0
        for name, _, _ in EXAMPLE_SCRIPTS:
            with self.subTest(example=name):
                page = next(read)
                found = re.search(r"\n(\d+) calls? of sundial or dstflag read, 0 warnings", page["report"])
                self.assertIsNotNone(found, page["report"])
                calls += int(found[1]) if found else 0
                self.assertEqual(page["status"], "sunweek /B gives exit code 0.")
        # As many as sunweek /B finds in them on POSIX.
        self.assertEqual(calls, 16)
        page = next(read)
        self.assertIn("0 calls of sundial or dstflag read", page["report"])
        # The field's line and its week stay as they were.
        self.assertEqual(scripts["after"]["status"], scripts["before"]["status"])
        self.assertEqual(scripts["after"]["cells"], scripts["before"]["cells"])
        self.assertEqual(scripts["after"]["cell"], scripts["before"]["cell"])
        self.assertIn("range 1: WK:0800-1700/3", scripts["after"]["cell"])

    def test_it_asks_for_nothing_but_itself(self):
        # The browser's requests are seen: those of a page that asks.
        control = shown()["control"]
        self.assertEqual(control["seen"][:1], [control["url"]])
        self.assertTrue(shown()["url"].startswith("file:///"))
        # Chromium counts the page's own file among them; Firefox does not.
        self.assertLessEqual({r.split("#")[0] for r in shown()["requests"]}, {shown()["url"]})

if __name__ == "__main__":
    unittest.main()
