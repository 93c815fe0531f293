"""The DOS programs at DOS's limits: too little memory, and a clock past
the last year the tools' conversions hold."""

import unittest

import dos
from dos import CODE, requests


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
        result = dos.run_session(lines + ["sundial /Q /H", CODE, "SCREEN SCREEN.TXT"], JULY_1015)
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
        result = dos.run_session(lines + ["SCREEN SCREEN.TXT"], JULY_1015)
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


class PastTheLastYear(unittest.TestCase):
    def test_a_reading_past_2099_is_none_the_tools_can_use(self):
        # A DOS clock runs on to 2107; the conversions hold up to 2099.
        past = "cannot read the system clock: its date is past 2099, where the tools' c"
        for fake in ("2100-01-01 00:00:00", "2107-12-31 12:00:00"):
            with self.subTest(fake=fake):
                result = dos.run_session(["RECORD", "SCREEN 50", "sundial /Q /W", CODE, "dstflag",
                                          CODE, "clockshi 1", CODE, "RECORD D > REC.TXT",
                                          "SCREEN SCREEN.TXT"], fake)
                self.assertEqual(result.codes, [255, 255, 0])
                screen = result.screen()
                self.assertIn("sundial: " + past, screen)
                self.assertIn("dstflag: " + past, screen)
                self.assertIn("clockshift: the system clock was not changed: "
                              + fake[5:7] + "/" + fake[8:10] + "/" + fake[:4]
                              + " is outside 1980 to 2099", screen)
                self.assertEqual(requests(result), [])


if __name__ == "__main__":
    unittest.main()
