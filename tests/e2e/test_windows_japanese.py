"""sundial.exe under Wine on a Japanese Windows, whose ANSI code page (932)
has characters of two bytes. It has a Wine prefix of its own and runs
after the other Windows suites: once a second prefix's server has started,
the runs of the first slow to seconds each."""

import os
import shutil
import tempfile
import unittest

import identity
import wine
from cases import TUESDAY_1015
from programs import BUILD_PROGRAMS
from runs import RunCheck

SUNDIAL = wine.windows_path(BUILD_PROGRAMS["sundial"])


def tearDownModule():
    wine.stop_japanese_prefix()


class CodePage932(RunCheck):
    def test_a_double_byte_code_page_keeps_characters_whole(self):
        # Under code page 932 each of these is two bytes: the name is cut
        # before a character that would not fit, and a line of 6,023 bytes
        # comes out whole, a lead byte at the end of its first 4,096 bytes
        # kept with its trail byte.
        japanese = wine.japanese_locale()
        # The eighth byte the lead of a character: the cut comes before it.
        for file_name, name in (("日本語です.exe", "日本語で"), ("a日本語です.exe", "a日本語")):
            with self.subTest(file_name=file_name):
                folder = tempfile.mkdtemp(dir=wine.SCRATCH)
                copy = os.path.join(folder, file_name)
                shutil.copy(BUILD_PROGRAMS["sundial"], copy)
                result = wine.run(f"{wine.windows_path(copy)} /H", fake=TUESDAY_1015,
                                  extra_env=japanese)
                self.assertEqual(result.screen[1], identity.banner_line("sundial", name).decode(),
                                 (result.screen, result.stderr))
        day = "日" * 3000
        result = wine.run(f"{SUNDIAL} /Q /R {day}", fake=TUESDAY_1015, extra_env=japanese,
                          timeout=60)
        self.assertEqual(result.code, 255)
        # In the text as written, without the line breaks of the screen's
        # width: Wine redraws a screen that full.
        # Wine redraws part of a screen that full, so whole characters
        # alone follow the message, at least as many as were written.
        written = result.text.replace(b"\n", b"").split(b"Illegal day specified: ")[1]
        self.assertEqual(written.replace("日".encode(), b""), b"")
        self.assertGreaterEqual(written.count("日".encode()), 3000)

