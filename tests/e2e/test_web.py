"""The week page in a real browser, headless (BROWSER: chromium or
firefox), opened from a file: each line of the shared table typed into it
shows the list, the warnings and the report's answers that sunweek gives,
the grid and its legend agree with the list, the keyboard alone works, and
the page asks for nothing over the network."""

import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import helpers
from cases import SUNWEEK_LINES, WARNINGS, week_list, week_report, week_warnings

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
    plan = {"lines": [{"line": " ".join(line), "moments": moments(week_list(i).decode())}
                      for i, line in enumerate(SUNWEEK_LINES)]
             + [{"line": NO_RANGES, "moments": [[2, "10:15"]]}]
             + [{"line": " ".join(line), "moments": []} for line, _ in WARNINGS],
            "keyboard": KEYBOARD}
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
    """What the page showed, driven once for every test of the module."""
    if not SHOWN:
        SHOWN.update(drive())
    return SHOWN


def legend_of(report):
    """The report's legend, as the page words it: mark and words."""
    legend = []
    for mark, level, words in re.findall(r"^  (\S)   errorlevel +(\d+)  (.*)$", report, re.M):
        if mark == "!":
            legend.append(f"255{words}")
        elif mark == ".":
            legend.append("0errorlevel 0, no range holds")
        else:
            legend.append(f"{level}errorlevel {level}, {words}")
    if "\n  *   more than one answer" in report:
        legend.append("*more than one answer in the quarter hour")
    return legend


class Lines(unittest.TestCase):
    def test_each_list_is_sunweeks_as_typed(self):
        lines = shown()["lines"]
        self.assertEqual(len(lines), len(SUNWEEK_LINES) + 1 + len(WARNINGS))
        for index, line in enumerate(SUNWEEK_LINES):
            with self.subTest(line=line):
                self.assertEqual(lines[index]["intervals"], week_list(index).decode())
        # Typing replaced the example the page opened with.
        self.assertNotEqual(shown()["first"]["intervals"], lines[0]["intervals"])

    def test_each_warning_shows_as_sunweek_words_it(self):
        for index, line in enumerate(SUNWEEK_LINES):
            with self.subTest(line=line):
                page = shown()["lines"][index]
                warnings = week_warnings(index).decode()
                self.assertEqual(page["warnings"], warnings)
                code = 0 if warnings.startswith("No warnings.") else 1
                self.assertTrue(page["status"].endswith(f"sunweek exits with {code}."),
                                page["status"])

    def test_each_kind_of_warning_shows(self):
        for (line, said), page in zip(WARNINGS, shown()["lines"][len(SUNWEEK_LINES) + 1:]):
            with self.subTest(line=line):
                self.assertIn(said, page["warnings"])
                self.assertTrue(page["status"].endswith("sunweek exits with 1."), page["status"])

    def test_the_readout_agrees_with_the_list(self):
        for index, line in enumerate(SUNWEEK_LINES):
            with self.subTest(line=line):
                listing = week_list(index).decode()
                week = answers_by_minute(listing)
                read = shown()["lines"][index]["readouts"]
                self.assertEqual(len(read), len(moments(listing)))
                for (day, clock), text in zip(moments(listing), read):
                    level, rng, illegal = week[day * 1440 + int(clock[:2]) * 60 + int(clock[3:])]
                    if illegal:
                        said = f"{level} (Illegal day specified, range {rng}: "
                    elif rng:
                        said = f"{level} (range {rng}: "
                    else:
                        said = f"{level} (no range holds)"
                    self.assertTrue(
                        text.startswith(f"{DAYS[day]} {clock}: sundial /R answers {said}"), text)

    def test_the_grid_and_its_legend_agree_with_the_list(self):
        for index, line in enumerate(SUNWEEK_LINES):
            with self.subTest(line=line):
                page = shown()["lines"][index]
                self.assertEqual([words for words, _ in page["legend"]],
                                 legend_of(week_report(index).decode()))
                colours = {}
                for words, swatch in page["legend"]:
                    found = re.search(r"range (\d+)", words)
                    key = "illegal" if words.startswith("255Illegal") else (
                        int(found.group(1)) if found else words[:1])
                    colours[key] = swatch.replace("swatch ", "")
                week = answers_by_minute(week_list(index).decode())
                self.assertEqual(len(page["cells"]), 24)
                for hour, row in enumerate(page["cells"]):
                    self.assertEqual(len(row), 28)
                    for column, (text, class_name) in enumerate(row):
                        day, quarter = column // 4, hour * 4 + column % 4
                        first = day * 1440 + quarter * 15
                        held = set(week[first:first + 15])
                        level, rng, illegal = next(iter(held))
                        if len(held) > 1:
                            expected = ("*", colours["*"])
                        else:
                            key = "illegal" if illegal else (rng or "0")
                            expected = (str(level), colours[key])
                        self.assertEqual((text, class_name.replace(" day-start", "")), expected,
                                         f"{DAYS[day]} quarter {quarter}")

    def test_a_line_without_ranges_shows_none(self):
        page = shown()["lines"][len(SUNWEEK_LINES)]
        self.assertTrue(page["status"].startswith("No ranges"), page["status"])
        self.assertEqual((page["intervals"], page["warnings"], page["readout"]), ("", "", ""))


class Page(unittest.TestCase):
    def test_it_opens_with_an_example(self):
        first = shown()["first"]
        self.assertTrue(first["status"].startswith("3 ranges, 1 warning"), first["status"])
        self.assertIn("Tue\t08:00\t17:00\t3\t1\n", first["intervals"])
        self.assertIn("decides no minute: earlier ranges hold at all of its minutes",
                      first["warnings"])
        self.assertEqual(first["readout"],
                         "Tue 10:15: sundial /R answers 3 (range 1: WK:0800-1700/3)")

    def test_the_keyboard_alone_reaches_and_sets_every_field(self):
        keyboard = shown()["keyboard"]
        self.assertEqual(keyboard["visits"], ["ranges", "day", "time"])
        self.assertEqual(keyboard["shown"]["readout"],
                         "Wed 09:30: sundial /R answers 4 (range 1: A:0900-1000/4)")
        day = "\t00:00\t08:59\t0\t0\n{0}\t09:00\t10:00\t4\t1\n{0}\t10:01\t23:59\t0\t0\n"
        self.assertEqual(keyboard["shown"]["intervals"],
                         "".join(name + day.format(name) for name in DAYS))

    def test_it_asks_for_nothing_but_itself(self):
        # The browser's requests are seen: those of a page that asks.
        control = shown()["control"]
        self.assertEqual(control["seen"][:1], [control["url"]])
        self.assertTrue(shown()["url"].startswith("file:///"))
        # Chromium counts the page's own file among them; Firefox does not.
        self.assertLessEqual(set(shown()["requests"]), {shown()["url"]})


if __name__ == "__main__":
    unittest.main()
