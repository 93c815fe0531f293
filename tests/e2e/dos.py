"""Runs the DOS programs under DOSBox the way COMMAND.COM batch files do.

Each session is one DOSBox, started headless on a scratch folder mounted
as C:, that CALLs a batch file of the test's own and exits: run_session
runs many commands in one, since a DOSBox start takes seconds; run and
run_clockshift run one command in one and return the record the POSIX and
Wine runners return. The clock is
pinned with libfaketime on DOSBox, which reads the host's local time once,
at its start (TZ=UTC0 on the host, so the pinned text is DOS's time).
Exit codes are read as batch files read them: CODE.BAT, an "if errorlevel"
ladder, appends each to CODES.TXT. The screen is read back from text-mode
video memory by the helper SCREEN.COM, keys are typed into the BIOS
keyboard buffer by KEYS.COM or handed over through interrupt 16h by
MACRO.COM, as keyboard macro programs do, LEVEL.COM ends with the errorlevel it is
given, and RECORD.COM stays resident to record set
date and set time in DOSBox's place, which ignores set time, and to
answer the reads that follow with what it took. DOSBox keeps
a clock of its own, but runs, as every clock-setting program does, inside
the clockshift sandbox with the set-clock stand-in loaded."""

import dataclasses
import os
import re
import shutil
import subprocess
import tempfile

import helpers
import programs
import tree
from harness import inside, preload, target_of
from runs import Run, noted
from sandbox import NAMESPACE, clockshift_sandbox

def _services():
    """The DOS and BIOS function numbers, as DOS's runtime names them."""
    path = tree.path("toolkit", "platform", "dos", "dos_services.h")
    with open(path) as f:
        return {name: int(value, 16)
                for name, value in re.findall(r"^#define (\w+) (0x[0-9A-Fa-f]+)", f.read(), re.M)}


SERVICES = _services()

_BUILD = helpers.of("dos")
# Each tool's program by its DOS name: the DOS build's.
PROGRAMS = programs.by_dos_name(programs.of(_BUILD))
HELPERS = {f"{name}.COM": _BUILD[f"{name}_COM"]
           for name in ("SCREEN", "KEYS", "RECORD", "MACRO", "LEVEL", "HOLD", "BLOCK")}
DOSBOX = _BUILD["DOSBOX"]
SCRATCH = _BUILD["DOS_SCRATCH"]
# DOSBox is a program of the build machine's: its preloads are the host's.
HOST = target_of(_BUILD)

COLUMNS = 80  # of the text modes the tests use

CONFIG = """[dosbox]
memsize=16
[cpu]
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
"""


def code_ladder():
    """CODE.BAT: appends "code N" for the errorlevel it was called with."""
    lines = ["@echo off"]
    lines += [f"if errorlevel {n} goto c{n}" for n in range(255, 0, -1)]
    lines += ["echo code 0 >> CODES.TXT", "goto end"]
    for n in range(1, 256):
        lines += [f":c{n}", f"echo code {n} >> CODES.TXT", "goto end"]
    lines.append(":end")
    return "\r\n".join(lines) + "\r\n"


CODE = "CALL CODE.BAT"  # after a command: its exit code into CODES.TXT


def batch(lines):
    return "\r\n".join(["@echo off", *lines]) + "\r\n"


@dataclasses.dataclass
class Session:
    folder: str
    files: dict  # every file DOSBox left, by its upper-case name

    @property
    def codes(self):
        text = self.files.get("CODES.TXT", b"").decode("ascii")
        return [int(line.split()[1]) for line in text.splitlines() if line.strip()]

    def text(self, name):
        return self.files[name].decode("latin-1")

    def screen(self, name="SCREEN.TXT", joined=False):
        """The rows that SCREEN.COM wrote, without the empty ones at the end;
        joined: a full row and the row it ran on into, as one line."""
        rows = self.text(name).split("\r\n")
        while rows and not rows[-1]:
            rows.pop()
        if not joined:
            return rows
        lines = []
        for row in rows:
            if lines and len(lines[-1]) % COLUMNS == 0 and lines[-1]:
                lines[-1] += row
            else:
                lines.append(row)
        return lines


def run_session(lines, fake, files=None, with_tools=True, tz=None, timeout=60):
    """Runs the batch lines in one DOSBox session with the clock at fake (DOS's local
    time, "YYYY-MM-DD hh:mm:ss"); tz: the tools' TZ, as SET TZ= gives it
    to them, which DOS leaves unset when None; files: more files for C:, by
    name (bytes, or the path of a file to copy). With with_tools False the
    tools are not on C: at all."""
    if tz is not None:
        lines = [f"SET TZ={tz}", *lines]
    os.makedirs(SCRATCH, exist_ok=True)
    with clockshift_sandbox(NAMESPACE) as sandbox:
        drive = tempfile.mkdtemp(dir=SCRATCH)
        os.chmod(drive, 0o777)  # the namespace's user is not root
        try:
            return _run_on(drive, sandbox, lines, fake, files, with_tools, timeout)
        finally:
            shutil.rmtree(drive, ignore_errors=True)


def _run_on(drive, sandbox, lines, fake, files, with_tools, timeout):
    every = {**(PROGRAMS if with_tools else {}), **HELPERS, **(files or {})}
    for name, content in every.items():
        target = os.path.join(drive, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if isinstance(content, bytes):
            with open(target, "wb") as f:
                f.write(content)
        else:
            shutil.copy(content, target)
    with open(os.path.join(drive, "CODE.BAT"), "w", newline="") as f:
        f.write(code_ladder())
    with open(os.path.join(drive, "TEST.BAT"), "w", newline="") as f:
        f.write(batch(lines))
    config = os.path.join(drive, "DOSBOX.CNF")
    with open(config, "w") as f:
        f.write(CONFIG)
    # DOSBox gives DOS the host's local time: in UTC, fake itself.
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": drive, "TZ": "UTC0",
           "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy", "FAKETIME": f"@{fake}",
           **sandbox.env}
    env.update(preload([HOST.standin_lib, HOST.faketime_lib], HOST))
    argv = [*inside(env), DOSBOX, "-noautoexec", "-conf", config, "-c", f'mount c "{drive}"',
            "-c", "c:", "-c", "CALL TEST.BAT", "-c", "exit"]
    done = sandbox.run(argv, env, timeout=timeout)
    if done.code != 0:
        raise AssertionError(f"DOSBox ended with {done.code}: {done.stderr!r}")
    found = {}
    for folder, _, names in os.walk(drive):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, drive).upper()] = f.read()
    return Session(drive, found)


def requests(session):
    """The set date and set time requests that RECORD.COM kept in a
    session's REC.TXT (RECORD D > REC.TXT): ("date", y, m, d) and ("time",
    h, m, s, hundredths)."""
    found = []
    for line in session.text("REC.TXT").splitlines():
        function, cx, dx = (int(word, 16) for word in line.split())
        if function == SERVICES["DOS_SET_DATE"]:
            found.append(("date", cx, dx >> 8, dx & 0xFF))
        else:
            found.append(("time", cx >> 8, cx & 0xFF, dx >> 8, dx & 0xFF))
    return found


def run(command_line, fake, tz=None, files=None):
    """Runs one command line in a DOSBox session of its own, as the POSIX
    and Wine runners run one: standard output to a file, the screen read
    back, where DOS shows standard error too (each row a line)."""
    session = run_session(["SCREEN 50", f"{command_line} > OUT.TXT", CODE, "SCREEN SCREEN.TXT"],
                          fake, files=files, tz=tz)
    return noted(Run(session.codes[0], screen=session.screen(joined=True),
                     stdout=session.files.get("OUT.TXT", b""), command=command_line))


# RECORD's switches: it records every request, refuses every date, refuses
# every time, or every time and every date after the first. RECORD P,
# which passes every request on to DOSBox, is for the tests of what DOSBox
# makes of one.
_RECORD = {None: "RECORD", "date": "RECORD R", "time": "RECORD T", "time and date back": "RECORD B"}


def run_clockshift(args, fake, tz=None, refuse=None):
    """Runs clockshi.com as run runs a command, with RECORD.COM answering
    DOS's set date and set time in its place (refuse: "date" or "time" to
    refuse those, "time and date back" for every time and every date after
    the first): the run's requests are the ones RECORD kept."""
    command = " ".join(["clockshi", *args]) + " > OUT.TXT"
    session = run_session([_RECORD[refuse], "SCREEN 50", command, CODE, "RECORD D > REC.TXT",
                           "SCREEN SCREEN.TXT"], fake, tz=tz)
    return noted(Run(session.codes[0], screen=session.screen(joined=True),
                     stdout=session.files["OUT.TXT"], dos_requests=requests(session),
                     command=command))
