"""The version resource of each Windows program, read back under Wine as
Explorer and PowerShell read it."""

import os
import subprocess
import unittest

import helpers
import wine
from identity import NOTICE, TOOLS, project_version
from programs import BUILD_PROGRAMS
from runs import RunCheck

READER = helpers.of("windows")["VERSION_READER_EXE"]


class VersionResource(RunCheck):
    def test_each_program_says_what_it_is(self):
        numbers = ".".join((project_version().split(".") + ["0", "0"])[:4])
        for tool, program in BUILD_PROGRAMS.items():
            with self.subTest(tool=tool):
                done = subprocess.run([wine.WINE, READER, wine.windows_path(program)],
                                      env=wine.environment(), capture_output=True, timeout=60,
                                      stdin=subprocess.DEVNULL)
                self.assertEqual(done.returncode, 0, done.stderr)
                identity = TOOLS[tool]
                self.assertEqual(done.stdout.decode().splitlines(), [
                    f"file {numbers}", f"product {numbers}",
                    f"CompanyName={NOTICE['NOTICE_COMPANY']}",
                    f"FileDescription={identity['TOOL_DESCRIPTION']}",
                    f"FileVersion={identity['TOOL_VERSION']}",
                    f"InternalName={tool}",
                    f"LegalCopyright={NOTICE['NOTICE_OWNERSHIP']}",
                    f"OriginalFilename={tool}.exe",
                    f"ProductName={NOTICE['NOTICE_PRODUCT']}",
                    f"ProductVersion={project_version()}"])


if __name__ == "__main__":
    unittest.main()
