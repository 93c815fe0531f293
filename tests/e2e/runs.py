"""The one record of a run of a tool, whichever runner made it (POSIX's
harness.py, Wine's wine.py): its exit code, what the terminal or the
console showed, its standard output and error, and, for a clockshift run
in the sandbox, the clock settings it asked for."""

import dataclasses


@dataclasses.dataclass
class Run:
    code: int            # the exit code; under Windows, all 32 bits of it
    screen: object = b""  # the terminal's bytes on POSIX, the screen's lines under Wine
    stdout: bytes = b""
    stderr: bytes = b""
    # (seconds, nanoseconds) on POSIX, (date, time) readings under Wine;
    # and how much standard output held at each request
    requests: list = dataclasses.field(default_factory=list)
    stdout_at_requests: list = dataclasses.field(default_factory=list)
    # The terminal's and the console's modes around a run that waits for
    # keys, and whether it still waited when the keys ran out.
    termios_before: list = dataclasses.field(default_factory=list)
    termios_after: list = dataclasses.field(default_factory=list)
    mode_before: str = ""  # the console input mode, hexadecimal
    mode_after: str = ""
    still_waiting: bool = False
    waiting_screen: list = dataclasses.field(default_factory=list)
    text: bytes = b""    # all of the console's text, without control sequences
