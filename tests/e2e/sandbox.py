"""The one sandbox every clockshift run goes through, on POSIX and under
Wine: an unprivileged user namespace, checked to hold no capabilities, and
the set-clock stand-in (tests/standin/setclock_standin.c), which records
each request in a scratch folder of the run's own instead of passing it
on. So no test can reach this machine's clock."""

import contextlib
import dataclasses
import functools
import os
import resource
import shlex
import shutil
import signal
import subprocess
import tempfile

from identity import TOOLS
from runs import Run, noted

NAMESPACE = ["unshare", "--user"]
# Wine must write its prefix, so under Wine the namespace's user is mapped
# (to an ordinary user, not root): it still holds no capabilities.
WINE_NAMESPACE = ["unshare", "--user", "--map-user=1000", "--map-group=1000"]


# clockshift's names, as its table gives them: its own and its DOS name.
_CLOCKSHIFT_NAMES = ("clockshift", TOOLS["clockshift"]["DOS_NAME"].lower())


def refuse_clockshift(what, text):
    """The one guard of every run outside the sandbox: what (a command, a
    script, a batch file) must not name clockshift in its text, by its
    name or its DOS name, in any case."""
    if any(name in text.lower() for name in _CLOCKSHIFT_NAMES):
        raise AssertionError(f"{what} runs clockshift: it runs only through a run_clockshift")


@functools.lru_cache(maxsize=None)
def holds_no_rights(namespace):
    """True when a process in a fresh user namespace holds no capabilities."""
    done = subprocess.run([*namespace, "cat", "/proc/self/status"],
                          capture_output=True, text=True, timeout=10)
    if done.returncode != 0:
        return False
    for line in done.stdout.splitlines():
        if line.startswith("CapEff:"):
            return int(line.split()[1], 16) == 0
    return False


@dataclasses.dataclass
class Sandbox:
    namespace: list
    scratch: str
    env: dict  # the stand-in's settings

    @property
    def record(self):
        return self.env["SETCLOCK_STANDIN_RECORD"]

    def requests(self):
        """The instants asked for, as (seconds, nanoseconds), and how much
        standard output held at each request."""
        requests, written = [], []
        if os.path.exists(self.record):
            with open(self.record) as f:
                for line in f:
                    seconds, nanoseconds, size = line.split()[:3]
                    requests.append((int(seconds), int(nanoseconds)))
                    written.append(int(size))
        return requests, written

    def run(self, argv, env, stdout_closed=False, timeout=60, stdout_full=False,
            stdout_limit=None):
        """Runs argv in the namespace: standard output to a file, as a
        user's redirection would have it, a pipe whose reader has gone, or
        with stdout_full /dev/full, which takes nothing; standard error to a
        file (Wine's background processes would hold a pipe open).
        stdout_limit: the most bytes a file of the run may grow to, as a
        disk that fills up at that point takes them."""
        argv = [*self.namespace, "--", *argv]
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            writer = None
            if stdout_closed:
                reader, writer = os.pipe()
                os.close(reader)
            elif stdout_full:
                writer = os.open("/dev/full", os.O_WRONLY)
            try:
                code = subprocess.run(argv, env=env, stdout=out if writer is None else writer,
                                      stderr=err, timeout=timeout, stdin=subprocess.DEVNULL,
                                      start_new_session=True,
                                      preexec_fn=_limit_files(stdout_limit)).returncode
            finally:
                if writer is not None:
                    os.close(writer)
            out.seek(0)
            err.seek(0)
            stdout, stderr = out.read(), err.read()
        requests, written = self.requests()
        return noted(Run(code, stdout=stdout, stderr=stderr, requests=requests,
                         stdout_at_requests=written, command=shlex.join(argv)))


def _limit_files(size):
    """What a child does before its program: its files take no more than
    size bytes, and a write past that fails (EFBIG) instead of ending it."""
    if size is None:
        return None

    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    return limit


@contextlib.contextmanager
def clockshift_sandbox(namespace=NAMESPACE, refuse_with=None, nt_statuses=None):
    """A sandbox for one run; refuse_with: the errno the stand-in refuses
    every request with; nt_statuses: under Wine, the NTSTATUS codes it
    answers the requests with in turn, the last for all after it."""
    if not holds_no_rights(tuple(namespace)):
        raise AssertionError("clockshift may only run where it holds no capabilities")
    scratch = tempfile.mkdtemp()
    try:
        os.chmod(scratch, 0o777)  # the namespace's user is not root
        env = {"SETCLOCK_STANDIN_RECORD": os.path.join(scratch, "requests")}
        if refuse_with is not None:
            env["SETCLOCK_STANDIN_ERRNO"] = str(refuse_with)
        if nt_statuses is not None:
            env["SETCLOCK_STANDIN_NTSTATUS"] = ",".join(f"{status:08X}" for status in nt_statuses)
        yield Sandbox(list(namespace), scratch, env)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
