"""The examples the docs show are the shipped ones, which the suites run,
and the one crontab line is run as cron would run it."""

import calendar
import datetime
import glob
import os
import re
import shlex
import subprocess
import tempfile
import time
import unittest

import tree
from harness import BUILD, Pinned, environment, run, run_clockshift
from identity import TOOLS, project_version
from programs import BUILD_PROGRAMS
from runs import RunCheck

SUNDIAL = BUILD_PROGRAMS["sundial"]

TOP = tree.ROOT
# Blocks that are no script: a sudoers rule, the crontab line, which Cron
# below runs itself, and the check typed at a prompt after changing PATH.
NOT_SCRIPTS = ("backup ALL=(root)", "*/15 * * * *", "sundial /Q /H\n  echo %errorlevel%")


def read(path):
    with open(os.path.join(TOP, path), encoding="utf-8") as f:
        return f.read().replace("\r\n", "\n")


def lines_of(block):
    """The lines that do something: no blank lines, no comments."""
    stripped = (line.strip() for line in block.strip("\n").split("\n"))
    return [line for line in stripped if line and not line.startswith(("#", "rem "))]


def shipped():
    return {os.path.basename(path): lines_of(read(path))
            for path in glob.glob(os.path.join(TOP, "examples", "*.*"))
            + glob.glob(os.path.join(TOP, "examples", "dos", "*.BAT"))}


def markdown_blocks(text):
    return re.findall(r"```(?:sh|bat)\n(.*?)```", text, re.DOTALL)


def man_blocks(text):
    return [re.sub(r"\\(.)", r"\1", block)
            for block in re.findall(r"^\.Bd -literal.*?\n(.*?)^\.Ed$", text, re.DOTALL | re.M)]


def indented_blocks(text):
    """README.txt's examples: runs of lines indented by two blanks."""
    return [block for block in re.findall(r"((?:^  \S.*\n|^\n)+)", text, re.M)
            if "errorlevel" in block]


def within(block, example):
    return any(example[i:i + len(block)] == block for i in range(len(example) - len(block) + 1))


class Examples(RunCheck):
    def test_every_example_shown_is_a_shipped_one(self):
        examples = shipped()
        sources = [("README.md", markdown_blocks(read("README.md"))),
                   ("packaging/README.txt", indented_blocks(read("packaging/README.txt"))),
                   ("packaging/README-DOS.txt",
                    indented_blocks(read("packaging/README-DOS.txt")))]
        sources += [(page, man_blocks(read(page))) for page in sorted(glob.glob(
            os.path.join(TOP, "man", "*.1")))]
        checked = 0
        for source, blocks in sources:
            for block in blocks:
                if block.lstrip().startswith(NOT_SCRIPTS):
                    continue
                block_lines = lines_of(block)
                with self.subTest(source=os.path.basename(source), block=block_lines[0]):
                    self.assertTrue(any(within(block_lines, lines) for lines in examples.values()),
                                    block)
                    checked += 1
        self.assertGreater(checked, 10)


def crontab_line():
    found = re.findall(r"^(\*/15 \* \* \* \* .*)$", read("man/sundial.1"), re.M)
    if len(found) != 1:
        raise AssertionError(f"the page shows {len(found)} crontab lines")
    return found[0].split(" ", 5)[5]


def recipe_zones():
    """The TZ values of README.md's table of zones."""
    zones = re.findall(r"^\| [^|`]+ \| `([^`]*\d[^`]*)` \|$", read("README.md"), re.M)
    if not zones:
        raise AssertionError("README.md has no table of zones")
    return zones


class ReleaseNames(RunCheck):
    def test_the_readme_names_the_artifacts_of_this_version(self):
        with open(os.path.join(TOP, "README.md")) as f:
            named = re.findall(r"sundial-tools[-_]([0-9][0-9.]*[0-9])[-_]", f.read())
        self.assertGreater(len(named), 5)
        self.assertEqual(set(named), {project_version()})


class ComLimit(RunCheck):
    def test_the_readme_names_the_limits_the_build_enforces(self):
        limits = {int(facts["DOS_LIMIT"]) for facts in TOOLS.values()}
        self.assertEqual(len(limits), 2, limits)
        stated = re.findall(r"within (\d+) KB a \.COM|it may take (\d+) KB|limit of (\d+) KB|"
                            r"of (\d+) KB for SUNWEEK|limits \((\d+) KB, and (\d+) KB",
                            read("README.md"))
        figures = [int(figure) * 1024 for found in stated for figure in found if figure]
        self.assertEqual(len(figures), 6, stated)
        self.assertEqual(set(figures), limits)
        self.assertEqual(int(TOOLS["sunweek"]["DOS_LIMIT"]) // 1024,
                         int(re.search(r"it may take (\d+) KB", read("README.md"))[1]))


class Zone:
    """TZ set for the tests' own reading of the system's zone."""

    def __init__(self, tz):
        self.tz = tz

    def __enter__(self):
        self.saved = os.environ.get("TZ")
        os.environ["TZ"] = self.tz
        time.tzset()

    def __exit__(self, *exception):
        if self.saved is None:
            os.environ.pop("TZ")
        else:
            os.environ["TZ"] = self.saved
        time.tzset()


def in_zone(tz, seconds):
    with Zone(tz):
        return time.localtime(seconds)


def changes_in_2026(tz):
    """Half an hour before each change of the zone's offset in 2026, and of
    each change the tools' own daylight rule would make there (02:00 on
    5 April and on 25 October): a zone that the tools read with a daylight
    name would shift an hour there."""
    start = calendar.timegm((2026, 1, 1, 0, 0, 0))
    with Zone(tz):
        offsets = [time.localtime(t).tm_gmtoff for t in range(start, start + 366 * 86400, 3600)]
        tools = [time.mktime((2026, 4, 5, 1, 30, 0, 0, 0, -1)),
                 time.mktime((2026, 10, 25, 1, 30, 0, 0, 0, -1))]
    return [start + 3600 * i - 1800 for i in range(1, len(offsets))
            if offsets[i] != offsets[i - 1]] + [int(t) for t in tools]


def reading(fields):
    return time.strftime("%m/%d/%Y %H:%M:%S", fields)


class ZoneRecipe(RunCheck):
    """Each TZ that the README gives as read right by the C library and the
    tools: sundial's hour on either side of each change, and clockshift
    across it by exactly the hours asked."""

    def test_sundial_gives_the_systems_hour_at_each_change(self):
        for tz in recipe_zones():
            for before in changes_in_2026(tz):
                for seconds in (before, before + 3600):
                    with self.subTest(tz=tz, at=seconds):
                        result = run([SUNDIAL, "/Q", "/H"], fake=Pinned(seconds), tz=tz)
                        self.assertEqual(result.code, in_zone(tz, seconds).tm_hour)

    def test_clockshift_moves_the_wall_clock_by_the_hours_asked_across_each_change(self):
        for tz in recipe_zones():
            for before in changes_in_2026(tz):
                with self.subTest(tz=tz, at=before):
                    now = in_zone(tz, before)
                    later = datetime.datetime(*now[:6]) + datetime.timedelta(hours=2)
                    done = run_clockshift(["2"], fake=Pinned(before), tz=tz)
                    self.assertEqual((done.code, done.stderr), (2, b""))
                    self.assertEqual([reading(in_zone(tz, s)) for s, _ in done.requests],
                                     [later.strftime("%m/%d/%Y %H:%M:%S")])
                    self.assertTrue(done.stdout.endswith(
                        f"Current:  {reading(now)}\nAdjusted: {later:%m/%d/%Y %H:%M:%S}\n"
                        .encode()))


class Cron(RunCheck):
    def run_line(self, fake, sundial):
        with tempfile.TemporaryDirectory() as scratch:
            copied = os.path.join(scratch, "copied")
            sync = os.path.join(scratch, "sync-files")
            with open(sync, "w") as f:
                f.write(f"#!/bin/sh\ntouch {shlex.quote(copied)}\n")
            os.chmod(sync, 0o755)
            command = (crontab_line().replace("/usr/bin/sundial", sundial)
                       .replace("/usr/local/bin/sync-files", shlex.quote(sync)))
            env = environment(fake, "GMT0", {})
            env["PATH"] = "/usr/bin:/bin"  # cron's
            subprocess.run(["/bin/sh", "-c", command], env=env, timeout=20,
                           stdin=subprocess.DEVNULL, capture_output=True)
            return os.path.exists(copied)

    def test_the_crontab_line_copies_outside_working_hours_only(self):
        program = " ".join(map(shlex.quote, BUILD.argv([SUNDIAL])))
        with tempfile.TemporaryDirectory() as scratch:
            failing = os.path.join(scratch, "failing")
            with open(failing, "w") as f:
                f.write("#!/bin/sh\nexit 255\n")
            os.chmod(failing, 0o755)
            for what, fake, sundial, copies in (
                    ("working hours", "2026-12-22 10:00:00", program, False),
                    ("evening", "2026-12-22 20:00:00", program, True),
                    ("weekend", "2026-12-26 10:00:00", program, True),
                    ("sundial failed", "2026-12-22 20:00:00", failing, False),
                    ("sundial not found", "2026-12-22 20:00:00", "/nonexistent/sundial", False)):
                with self.subTest(what=what):
                    self.assertEqual(self.run_line(fake, sundial), copies)


if __name__ == "__main__":
    unittest.main()
