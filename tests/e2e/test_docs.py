"""The examples the docs show are the shipped ones, which the suites run,
and the one crontab line is run as cron would run it."""

import glob
import os
import re
import shlex
import subprocess
import tempfile
import unittest

from harness import BUILD, SUNDIAL, environment

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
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


class Examples(unittest.TestCase):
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


class Cron(unittest.TestCase):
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
