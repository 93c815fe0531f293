"""The one driver of a pseudo-terminal: a terminal of the test's own, keys
typed once a prompt shows, and what the program showed meanwhile. The
POSIX runs (harness), the Windows runs under Wine (wine) and the
interactive shell of test_posix_signals all drive their terminals through it."""

import fcntl
import os
import select
import signal
import struct
import termios
import time


def open_terminal(rows=None, columns=None):
    """A pseudo-terminal whose output processing is off, so that the bytes
    arrive exactly as the program wrote them; optionally of a given size."""
    master, slave = os.openpty()
    if rows is not None:
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
    attributes = termios.tcgetattr(slave)
    attributes[1] &= ~termios.OPOST
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    return master, slave


def take_as_controlling_terminal():
    """For a child's preexec_fn: its standard input becomes its controlling
    terminal (the child leads a session of its own)."""
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


def echo_is_off(slave):
    return not termios.tcgetattr(slave)[3] & termios.ECHO


def read_available(master, wait):
    ready, _, _ = select.select([master], [], [], wait)
    if not ready:
        return b""
    try:
        return os.read(master, 65536)
    except OSError:
        return b""


def read_rest(master):
    """What the program still writes before its terminal falls silent."""
    rest = b""
    while True:
        more = read_available(master, 0.05)
        if not more:
            return rest
        rest += more


def press(key, proc, master, slave):
    """Types a key, sends a signal or calls a callable: a number is a signal
    for the program, a tuple of byte strings is typed piece by piece 10 ms
    apart (a slow link delivering one key), a callable is called with the
    process and the terminal's two ends."""
    if isinstance(key, int):
        proc.send_signal(key)
    elif isinstance(key, tuple):
        for piece in key:
            os.write(master, piece)
            time.sleep(0.01)
    elif callable(key):
        key(proc, master, slave)
    else:
        os.write(master, key)


class Timeout(AssertionError):
    pass


def kill(proc):
    """Ends the program and whatever it started (timeout's child, Wine's
    processes): it leads a session and a process group of its own."""
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def wait_for(master, raw, found, deadline, proc=None):
    """Reads the terminal until found(raw) holds, or until proc ends; returns
    what it then showed in all. Raises Timeout past the deadline."""
    while not found(raw):
        raw += read_available(master, 0.02)
        if proc is not None and proc.poll() is not None:
            return raw
        if time.monotonic() > deadline:
            raise Timeout(f"the terminal did not show what was waited for; it showed {raw!r}")
    return raw


def drive(proc, master, slave, keys, timeout, shown=lambda raw: raw, ready=lambda slave: True,
          settle=0.0, leave_waiting=None, then=()):
    """Types each (prompt, key) of keys once the prompt has shown (in
    shown(raw), after where the last one was found) and ready(slave) holds,
    settle seconds later. With leave_waiting (seconds), the driver then
    waits that long and notes whether the program still runs, and types the
    keys of then; without them it kills the program. Returns what the
    terminal showed, whether the program was still waiting, and what the
    terminal had shown by then."""
    deadline = time.monotonic() + timeout
    raw, searched_from = b"", 0
    still_waiting, waiting_raw = False, b""
    pending = list(keys)
    try:
        while True:
            for prompt, key in pending:
                raw = wait_for(master, raw, lambda r, p=prompt: (
                    p in shown(r)[searched_from:] and ready(slave)), deadline, proc)
                if proc.poll() is not None:
                    break
                time.sleep(settle)
                press(key, proc, master, slave)
                searched_from = len(shown(raw))
            if leave_waiting is None or proc.poll() is not None:
                break
            time.sleep(leave_waiting)
            raw += read_available(master, 0.05)
            still_waiting, waiting_raw = proc.poll() is None, raw
            leave_waiting, pending, then = None, list(then), ()
            if not pending:
                kill(proc)
                break
        raw = wait_for(master, raw, lambda r: False, deadline, proc)
    except Timeout as timed_out:
        kill(proc)
        proc.wait()
        raise Timeout(f"{proc.args} did not end within {timeout} s; {timed_out}") from None
    proc.wait()
    return raw + read_rest(master), still_waiting, waiting_raw
