"""The one record of a run of a tool, whichever runner made it (POSIX's
harness.py, Wine's wine.py, DOS's dos.py), each field of one type on
every platform; and the checks that say, when they fail, what ran and
what came back."""

import dataclasses
import unittest


@dataclasses.dataclass
class Run:
    code: int                 # the exit code; under Windows, all 32 bits of it
    terminal: bytes = b""     # the bytes the terminal got (POSIX, Wine)
    screen: list = dataclasses.field(default_factory=list)  # of str: the rows shown (Wine, DOS)
    stdout: bytes = b""
    stderr: bytes = b""
    # The instants a clockshift run asked the system for, as (seconds,
    # nanoseconds), and how much standard output held at each (POSIX, Wine).
    requests: list = dataclasses.field(default_factory=list)
    stdout_at_requests: list = dataclasses.field(default_factory=list)
    # DOS's set date and set time calls: ("date", year, month, day) and
    # ("time", hours, minutes, seconds, hundredths).
    dos_requests: list = dataclasses.field(default_factory=list)
    # The terminal's and the console's modes around a run that waits for
    # keys, and whether it still waited when the keys ran out.
    termios_before: list = dataclasses.field(default_factory=list)
    termios_after: list = dataclasses.field(default_factory=list)
    mode_before: str = ""  # the console input mode, hexadecimal
    mode_after: str = ""
    still_waiting: bool = False
    waiting_screen: list = dataclasses.field(default_factory=list)  # of str
    text: bytes = b""    # all of the console's text, without control sequences
    command: str = ""    # what ran, as the runner started it

    def describe(self):
        """What ran and what came back, for the message of a failed check."""
        lines = [f"ran: {self.command}", f"exit code: {self.code}"]
        for name in ("terminal", "stdout", "stderr"):
            if getattr(self, name):
                lines.append(f"{name}: {getattr(self, name)!r}")
        if self.screen:
            lines.append("screen:\n" + "\n".join(f"  | {row}" for row in self.screen))
        for name in ("requests", "dos_requests"):
            if getattr(self, name):
                lines.append(f"{name}: {getattr(self, name)}")
        return "\n".join(lines)


# The runs of the test that runs now, which its failed checks describe.
_RUNS = []


def noted(run):
    """Hands a runner's record back, noted for the test's failed checks."""
    _RUNS.append(run)
    return run


class RunFailure(AssertionError):
    """A failed check, which says what the test's last run was and what it
    gave back."""

    def __init__(self, *args):
        if _RUNS and args:
            args = (f"{args[0]}\n\nthe last run of the test:\n{_RUNS[-1].describe()}", *args[1:])
        super().__init__(*args)


class RunCheck(unittest.TestCase):
    """A test whose failed checks describe its last run."""

    failureException = RunFailure

    def setUp(self):
        super().setUp()
        _RUNS.clear()
