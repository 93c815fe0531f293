"""The DOS programs at DOS's limits: too little memory, a processor
before the 386, and a clock past the last year the tools' conversions
hold."""

import functools
import math
import os
import random
import re
import runpy
import shutil
import subprocess
import sys
import tempfile
import types
import unittest

import dos
import tree
from dos import CODE, requests
from runs import RunCheck


# LOADFIX keeps that many KB of conventional memory, leaving from 23 KB down
# to 6 KB free for the programs that follow: DOS gives a .COM all of the
# block, which then holds less than its segment, and loads none at all
# that the block cannot hold (its errorlevel is then the one before, 0).
LOADFIX_KB = (608, 610, 614, 616, 618, 620, 622, 624, 626)
JULY_1015 = "2026-07-07 10:15:00"  # dstflag answers 1, told from 0 and 255


class LittleMemory(RunCheck):
    def assertRefusalsNamed(self, screen, names):
        """Each refusal shown names its program, and each of names refused."""
        refusals = [row for row in screen if "not enough memory" in row]
        self.assertEqual({row.split(":")[0] for row in refusals}, names, screen)
        for row in refusals:
            self.assertRegex(row, r"^[A-Z]+: not enough memory$")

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
        self.assertRefusalsNamed(result.screen(), {"SUNDIAL", "DSTFLAG", "CLOCKSHI"})

    def test_the_packed_sunweek_unpacks_or_refuses_and_leaves_dos_memory_as_it_was(self):
        # SUNWEEK.COM ships packed: from 61 KB free down to 9 KB, it runs,
        # says that memory is too little (its unpacking or its own start
        # does), or is not loaded.
        kbs = (570, 595, 600, 604, 608, 612, 614, 618, 622)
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
        self.assertRefusalsNamed(result.screen(), {"SUNWEEK"})


# The first opcode bytes of instructions that the 8086 does not have: the
# 286's and 386's two-byte ones, the 186's PUSHA to OUTS (and the 386's
# segment and size prefixes among them), shifts by an immediate count,
# ENTER and LEAVE.
NOT_8086 = {0x0F, *range(0x60, 0x70), 0xC0, 0xC1, 0xC8, 0xC9}
PREFIXES = {0x26, 0x2E, 0x36, 0x3E, 0xF0, 0xF2, 0xF3}
NEEDS_386 = b": needs a 386 or later"


def instruction_at(path, at):
    """The instruction of a .COM at an address, as objdump decodes it for
    the 8086: its bytes and its text."""
    objdump = shutil.which("objdump")
    if objdump is None:
        raise AssertionError("objdump is not installed")
    listing = subprocess.run([objdump, "-D", "-b", "binary", "-m", "i8086", "--adjust-vma=0x100",
                              f"--start-address={at:#x}", f"--stop-address={at + 16:#x}", path],
                             check=True, capture_output=True, text=True).stdout
    for line in listing.splitlines():
        match = re.match(r"^\s*([0-9a-f]+):\t((?:[0-9a-f]{2} )+)\s*\t?(.*)$", line)
        if match and int(match[1], 16) == at:
            return bytes.fromhex(match[2]), match[3].strip()
    raise AssertionError(f"{path}: no instruction at {at:#x}")


def target(text):
    match = re.search(r"\b0x([0-9a-f]+)$", text)
    return int(match[1], 16) if match else None


PACKER = tree.path("toolkit", "platform", "dos", "dos-pack-com.py")


def unpacked_in_place(packed, end, pack):
    """What the unpacking loop leaves at 100h when the packed bytes end at
    end in the program's one segment, as dos_unpack.S moves them, read and
    written in that one memory: input overwritten before it is read shows
    as another image."""
    memory = bytearray(0x10000)
    memory[end - len(packed):end] = packed
    source, target = end - len(packed), pack.ORIGIN
    while source < end:
        control, source = memory[source], source + 1
        for bit in range(8):
            if source >= end:
                break
            if control >> bit & 1:
                memory[target], source, target = memory[source], source + 1, target + 1
                continue
            word = int.from_bytes(memory[source:source + 2], "little")
            source += 2
            for _ in range((word >> 12) + pack.SHORTEST):
                memory[target] = memory[target - (word & 0xFFF) - 1]
                target += 1
    return bytes(memory[pack.ORIGIN:target])


class ComLimit(RunCheck):
    def pack(self, image, limit):
        """Runs the packer on image with a stand-in unpacker of 64 bytes;
        returns its exit code and what is left of the program."""
        with tempfile.TemporaryDirectory() as folder:
            unpack, program = os.path.join(folder, "UNPACK.COM"), os.path.join(folder, "P.COM")
            with open(unpack, "wb") as f:
                f.write(bytes(64))
            with open(program, "wb") as f:
                f.write(image)
            done = subprocess.run([sys.executable, PACKER, str(limit), unpack, program],
                                  capture_output=True)
            if not os.path.exists(program):
                return done.returncode, None
            with open(program, "rb") as f:
                return done.returncode, f.read()

    def test_a_packed_program_asks_for_its_whole_need_and_unpacks_in_place(self):
        # The header's paragraphs hold the moved image and the loop and
        # stack above it, rounded up; unpacked where DOS loaded it, from
        # the moved image upwards, the output never overwrites input not
        # yet read. Images whose end packs worse than their start need the
        # margin most.
        pack = packer()
        for tail in (0, 7, 300, 1500):
            image = bytes(range(256)) * 24 + random.Random(tail).randbytes(tail)
            with self.subTest(tail=tail):
                code, program = self.pack(image, len(image) - 1)
                self.assertEqual(code, 0)
                header = program[pack.HEADER:pack.HEADER + 6]
                size, end, paragraphs = (int.from_bytes(header[i:i + 2], "little") for i in (0, 2, 4))
                self.assertGreaterEqual(16 * paragraphs, end + pack.LOOP_AND_STACK)
                self.assertEqual(unpacked_in_place(program[-size:], end, pack), image)

    def test_a_program_over_the_limit_is_packed_and_one_over_it_still_fails(self):
        plain = bytes(range(256)) * 20  # 5,120 bytes that pack well
        noise = random.Random(1).randbytes(5120)  # that do not
        self.assertEqual(self.pack(plain, 5120), (0, plain))  # at the limit: as linked
        code, packed = self.pack(plain, 5119)
        self.assertEqual(code, 0)
        self.assertLessEqual(len(packed), 5119)
        code, left = self.pack(noise, 5119)
        self.assertNotEqual(code, 0)
        self.assertTrue(left is None, "a program is left")  # none to pass for a good one


README_TXT = tree.path("packaging", "README-DOS.txt")
PSP = 256  # DOS's program segment prefix, before a .COM's image
PROGRAM_ANSWERS = {"SUNDIAL": ("sundial /Q /H", 10), "DSTFLAG": ("dstflag", 1),
                   "CLOCKSHI": ("clockshi 0", 0), "SUNWEEK": ("sunweek /L A/4", 0)}


@functools.cache
def packer():
    """The packer's functions and constants, read once from its script."""
    return types.SimpleNamespace(**runpy.run_path(PACKER))


def needed_paragraphs(path):
    with open(path, "rb") as f:
        return packer().needed_paragraphs(f.read())


def readme_figures(text):
    """README.TXT's figures of the programs, by program, in bytes: the
    memory each needs, and the free memory below which DOS loads none."""
    loaded = text.index("DOS loads a program")
    needs = {name: round(float(kb) * 1024) for name, kb in
             re.findall(r"\b(SUNDIAL|DSTFLAG|CLOCKSHI|SUNWEEK) (\d+\.\d)\s+KB", text[:loaded])}
    loaded = text[loaded:]
    loads = {name: round(float(kb) * 1024) for name, kb in
             re.findall(r"\b(SUNDIAL|DSTFLAG|CLOCKSHI|SUNWEEK) (\d+\.\d)\s+KB", loaded)}
    return needs, loads


class MemoryNeeded(RunCheck):
    def test_readme_txt_gives_each_programs_needs_rounded_up_to_a_tenth_of_a_kb(self):
        with open(README_TXT) as f:
            needs, loads = readme_figures(f.read())
        measured = {name: (16 * needed_paragraphs(dos.PROGRAMS[f"{name}.COM"]),
                           os.path.getsize(dos.PROGRAMS[f"{name}.COM"]) + PSP)
                    for name in PROGRAM_ANSWERS}

        def said(index):
            return ", ".join(f"{name} {math.ceil(figures[index] / 102.4) / 10:.1f} KB"
                             for name, figures in measured.items())

        self.assertEqual(set(needs), set(measured), needs)
        self.assertEqual(set(loads), set(measured), loads)
        for name, (need, load) in measured.items():
            with self.subTest(program=name):
                for figure, bytes_ in ((needs.get(name, 0), need), (loads.get(name, 0), load)):
                    self.assertTrue(bytes_ <= figure < bytes_ + 103,
                                    f"README.TXT should say: needs {said(0)}; loads {said(1)} "
                                    "(tools/dos-figures writes them)")

    def test_a_block_of_exactly_the_programs_need_runs_it_and_a_paragraph_less_refuses(self):
        # HOLD leaves n paragraphs free, and holds nested are the smaller:
        # the copy of the environment DOS makes for a program takes some of
        # them, which BLOCK, copied as each program, tells.
        need = {name: needed_paragraphs(dos.PROGRAMS[f"{name}.COM"]) for name in PROGRAM_ANSWERS}
        top = max(need.values()) + 64
        probe = dos.run_session([f"HOLD {top:X}"] + [f"{name} > {name}.TXT" for name in need],
                                JULY_1015, files={f"{name}.COM": dos.HELPERS["BLOCK.COM"]
                                                  for name in need}, with_tools=False)
        taken = {name: top - int(probe.text(f"{name}.TXT"), 16) for name in need}
        for less, answered in ((0, True), (1, False)):
            lines = ["SCREEN 50"]
            order = sorted(need, key=need.get, reverse=True)
            for name in order:
                command = PROGRAM_ANSWERS[name][0]
                lines += [f"HOLD {need[name] - less + taken[name]:X}", f"{command} > {name}.TXT", CODE]
            result = dos.run_session(lines + ["SCREEN SCREEN.TXT"], JULY_1015)
            screen = result.screen()
            for name, code in zip(order, result.codes):
                with self.subTest(program=name, paragraphs=need[name] - less):
                    refusal = f"{name}: not enough memory"
                    self.assertEqual(refusal in screen, not answered, screen)
                    refused = 0 if name == "CLOCKSHI" else 255
                    self.assertEqual(code, PROGRAM_ANSWERS[name][1] if answered else refused)
            self.assertEqual(len(result.codes), len(order))

    def test_an_errorlevel_of_255_set_before_stays_when_dos_loads_no_program(self):
        # README.TXT's guard: SUNDIAL /Q /R A/255 gives 255 whether it runs
        # or refuses; SUNWEEK, which DOS does not load in some 11 KB, leaves it.
        guard = ["SUNDIAL /Q /R A/255", "SUNWEEK WK:0800-1700/3 > WEEK.TXT", CODE]
        result = dos.run_session(["SCREEN 50", *guard, "LOADFIX -620 > NUL", "MEM > M.TXT", *guard,
                                  "LOADFIX -F > NUL", "SCREEN SCREEN.TXT"], JULY_1015)
        free = int(re.search(rb"(\d+) Kb free conventional memory", result.files["M.TXT"])[1])
        self.assertLess((free + 1) * 1024, os.path.getsize(dos.PROGRAMS["SUNWEEK.COM"]) + PSP)
        self.assertGreater(free * 1024, os.path.getsize(dos.PROGRAMS["SUNDIAL.COM"]) + PSP + 1024)
        self.assertEqual(result.codes, [0, 255])
        self.assertIn("SUNDIAL: not enough memory", result.screen())


class OlderProcessors(RunCheck):
    def test_each_program_checks_for_a_386_before_any_later_instruction(self):
        # DOSBox cannot be an 8086 or a 286: the code from the entry up to
        # the refusal is read instead, following its jumps. It must be the
        # 8086's, and must branch past the refusal.
        self.assertTrue(dos.PROGRAMS)
        for name, path in dos.PROGRAMS.items():
            with self.subTest(program=name):
                with open(path, "rb") as f:
                    image = f.read()
                # The refusal names the program, as a batch file under
                # @echo off shows nothing else of it.
                refusal = name.removesuffix(".COM").encode() + NEEDS_386
                self.assertEqual(image.count(refusal), 1)
                text_at = 0x100 + image.index(refusal)
                at, walked, branches = 0x100, 0, []
                while at != text_at:
                    raw, text = instruction_at(path, at)
                    opcode = next(b for b in raw if b not in PREFIXES)
                    self.assertFalse(opcode in NOT_8086, f"not 8086 code at {at:#x}: {text}")
                    mnemonic = text.split()[0]
                    if mnemonic == "jmp" and target(text) is not None:
                        at = target(text)
                    else:
                        if mnemonic.startswith("j"):
                            branches.append(target(text))
                        at += len(raw)
                    walked += 1
                    self.assertLess(walked, 200, "no refusal found")
                self.assertTrue(any(t and t > text_at + len(refusal) for t in branches),
                                branches)


def long_line(tail_length, switches="/Q /R"):
    """A command tail of tail_length characters that ends with A/7, its
    first window's level padded with zeros: cut one short, the last window
    is A/, whose level is 1."""
    fixed = f" {switches} SA:0000-0001/9" + " SA:0000-0001/9" * 6 + " A/7"
    pad = tail_length - len(fixed)
    return fixed.replace("/9", "/" + "0" * pad + "9", 1)


class LongLines(RunCheck):
    def test_a_full_tail_is_read_from_cmdline_when_it_is_this_calls_line(self):
        # DOS hands a program 126 characters at most; FreeDOS's shell and
        # 4DOS put the whole line in CMDLINE, which counts only when the
        # tail is full, it names the program and its words begin with the
        # tail: a line left by an earlier call or a SET is not this one's.
        lengths = (125, 126, 127, 130)
        lines = []
        for cmdline in (None, "own", "other", "stale"):
            for n in lengths:
                tail = long_line(n)
                if cmdline == "stale":
                    lines.append("SET CMDLINE=SUNDIAL /Q /R A/5")
                elif cmdline:
                    program = "sundial" if cmdline == "own" else "dstflag"
                    lines.append(f"SET CMDLINE={program}{tail}")
                lines += [f"sundial{tail}", CODE, "SET CMDLINE="]
        result = dos.run_session(lines, JULY_1015)
        self.assertEqual(len(long_line(126)), 126)
        self.assertEqual(result.codes, [7, 7, 1, 0,  # cut by DOS past 126
                                        7, 7, 7, 7,  # the whole line from CMDLINE
                                        7, 7, 1, 0,  # another program's line
                                        7, 7, 1, 0])  # an earlier call's line

    def test_a_tail_that_is_not_full_is_read_even_beside_a_cmdline(self):
        # A CMDLINE whose words begin with the tail, but go on: the tail is
        # not full, so it is the whole line.
        result = dos.run_session(["SET CMDLINE=sundial /Q /R A/35", "sundial /Q /R A/3", CODE,
                                  "SET CMDLINE="], JULY_1015)
        self.assertEqual(result.codes, [3])

    def test_sunweek_warns_that_a_full_tail_may_be_a_cut_line(self):
        cut = ("SUNWEEK: the line may be cut short: the system hands a program at most 126 "
               "characters of it, and the shell gave no CMDLINE with the whole line; "
               "split it into shorter calls")
        lines = ["SCREEN 50"]
        for n in (125, 126):
            lines += [f"sunweek{long_line(n, '/L')} > W{n}.TXT", CODE]
        lines += [f"SET CMDLINE=sunweek{long_line(126, '/L')}", f"sunweek{long_line(126, '/L')} > C.TXT",
                  CODE, "SET CMDLINE=", "SCREEN SCREEN.TXT"]
        result = dos.run_session(lines, JULY_1015)
        self.assertEqual(" ".join(result.screen()).count(cut), 1, result.screen())
        self.assertEqual(result.files["W125.TXT"], result.files["W126.TXT"])
        self.assertEqual(result.files["W126.TXT"], result.files["C.TXT"])

    def test_a_redirected_report_holds_the_cut_line_warning_and_counts_it_once(self):
        # README.TXT sends a long report to a file: the warning goes with it,
        # and names the CMDLINE that an earlier call left.
        reasons = {"NONE": "the shell gave no CMDLINE with the whole line",
                   "STALE": "the CMDLINE that the shell left holds another call's line, so it "
                            "was not read"}
        tail = long_line(126, "/R")
        result = dos.run_session(["SCREEN 50", f"sunweek{tail} > NONE.TXT", CODE,
                                  "SET CMDLINE=SUNWEEK /R A/5", f"sunweek{tail} > STALE.TXT", CODE,
                                  "SET CMDLINE=", f"sunweek{long_line(125, '/R')} > WHOLE.TXT", CODE,
                                  "SCREEN SCREEN.TXT"], JULY_1015)
        self.assertEqual(result.codes, [1, 1, 1])
        self.assertNotIn("cut short", " ".join(result.screen()))
        summary = re.compile(r"sunweek: 8 ranges, (\d+) warnings?; exit code 1")
        whole = int(summary.search(result.text("WHOLE.TXT")).group(1))
        self.assertNotIn("cut short", result.text("WHOLE.TXT"))
        for name, reason in reasons.items():
            with self.subTest(cmdline=name):
                report = result.text(f"{name}.TXT")
                self.assertEqual(int(summary.search(report).group(1)), whole + 1, report)
                warning = ("the line may be cut short: the system hands a program at most 126 "
                           f"characters of it, and {reason}; split it into shorter calls")
                self.assertEqual(" ".join(report.split()).count(warning), 1, report)


class PastTheLastYear(RunCheck):
    def test_a_reading_past_2099_is_none_the_tools_can_use(self):
        # A DOS clock runs on to 2107; the conversions hold up to 2099. The
        # messages break between words to fit the screen's 80 columns.
        past = ": cannot read the system clock: its date is past 2099, where the tools' calendar ends"
        for fake in ("2100-01-01 00:00:00", "2107-12-31 12:00:00"):
            with self.subTest(fake=fake):
                result = dos.run_session(["RECORD", "SCREEN 50", "sundial /Q /W", CODE, "dstflag",
                                          CODE, "clockshi 1", CODE, "RECORD D > REC.TXT",
                                          "SCREEN SCREEN.TXT"], fake)
                self.assertEqual(result.codes, [255, 255, 0])
                screen = result.screen()
                self.assertTrue(all(len(row) < 80 for row in screen), screen)
                shown = " ".join(screen)
                self.assertIn("SUNDIAL" + past, shown)
                self.assertIn("DSTFLAG" + past, shown)
                self.assertIn("CLOCKSHI: the system clock was not changed: "
                              + fake[5:7] + "/" + fake[8:10] + "/" + fake[:4]
                              + " is outside 1980 to 2099", shown)
                self.assertEqual(requests(result), [])


if __name__ == "__main__":
    unittest.main()
