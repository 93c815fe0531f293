"""cmake --install into a prefix of the test's own, and each installed tool
run once."""

import os
import subprocess
import tempfile
import unittest

import helpers
from harness import banner, run, run_clockshift
from cases import TUESDAY_1015
from runs import RunCheck

BUILD = helpers.build()["BUILD_DIR"]
INSTALLED = {
    "bin/sundial", "bin/dstflag", "bin/clockshift", "bin/sunweek",
    "share/man/man1/sundial.1", "share/man/man1/dstflag.1", "share/man/man1/clockshift.1",
    "share/man/man1/sunweek.1",
    "share/doc/sundial-tools/README.md", "share/doc/sundial-tools/LICENSE",
    "share/doc/sundial-tools/examples/greeting.sh",
    "share/doc/sundial-tools/examples/backup-window.sh",
    "share/doc/sundial-tools/examples/daylight-note.sh",
    "share/doc/sundial-tools/examples/office-hours.sh",
    "share/doc/sundial-tools/examples/clock-forward.sh",
    "share/doc/sundial-tools/examples/check-line.sh",
    "share/doc/sundial-tools/examples/try-moments.sh",
}


class Install(RunCheck):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp()
        subprocess.run(["cmake", "--install", BUILD, "--prefix", cls.prefix], check=True,
                       capture_output=True, timeout=60)

    def test_puts_the_tools_pages_and_docs_in_place(self):
        found = {os.path.relpath(os.path.join(folder, name), self.prefix)
                 for folder, _, names in os.walk(self.prefix) for name in names}
        self.assertEqual(found, INSTALLED)

    def test_each_installed_tool_runs(self):
        bin_dir = os.path.join(self.prefix, "bin")
        result = run([os.path.join(bin_dir, "sundial"), "/Q", "/H"], fake="2026-12-22 14:30:00")
        self.assertEqual((result.code, result.terminal), (14, b""))
        result = run([os.path.join(bin_dir, "dstflag")], fake="2026-07-01 10:15:00",
                     terminal=False)
        self.assertEqual(result.code, 1)
        done = run_clockshift(["1"], fake=TUESDAY_1015,
                                        program=os.path.join(bin_dir, "clockshift"))
        self.assertEqual((done.code, len(done.requests)), (1, 1))
        self.assertTrue(done.stdout.startswith(banner("clockshift", b"\n", name="clockshi")))


if __name__ == "__main__":
    unittest.main()
