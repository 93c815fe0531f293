"""Runs the real tools the way a user's terminal or script does.

A cross build's programs run under qemu-user (TARGET_EMULATOR): the
preloads then reach the target's programs alone, through qemu's own
QEMU_SET_ENV, and scripts find the tools through small wrappers.

The clock is pinned with libfaketime, the console is a pseudo-terminal of
the test's own (its output processing off, so the bytes arrive exactly as
written), standard output and standard error are files. Every run of a
clock-setting program goes through the set-clock stand-in and inside an
unprivileged user namespace, so that no test can reach the real clock.
"""

import dataclasses
import fcntl
import os
import resource
import select
import shlex
import signal
import subprocess
import tempfile
import termios
import time

# The POSIX programs; the Windows suites name theirs in wine.py.
SUNDIAL = os.environ.get("SUNDIAL_BIN", "")
DSTFLAG = os.environ.get("DSTFLAG_BIN", "")
CLOCKSHIFT = os.environ.get("CLOCKSHIFT_BIN", "")
FAKETIME_LIB = os.environ["FAKETIME_LIB"]
STANDIN_LIB = os.environ["STANDIN_LIB"]
PIN_LIB = os.environ.get("PIN_LIB", "")
# The emulator that runs the target's programs: none for a native build.
EMULATOR = shlex.split(os.environ.get("TARGET_EMULATOR", ""))


@dataclasses.dataclass(frozen=True)
class Pinned:
    """The clock held by the tests' own pin (tests/standin/clock_pin.c),
    which reaches past 2038 where libfaketime cannot: at seconds since the
    epoch, or failing with errno."""
    seconds: int = 0
    errno: int = 0


# Readings past 2038, which a 32-bit time_t cannot hold, as seconds since
# the epoch: 2040-06-01 12:00:00 and 2099-12-31 23:59:00 GMT.
JUNE_2040 = Pinned(2222164800)
LAST_MINUTE_OF_2099 = Pinned(4102444740)
# A clock the system cannot read, as glibc's 32-bit time_t past 2038 fails.
UNREADABLE = Pinned(errno=75)  # EOVERFLOW
UNREADABLE_REASON = b"Value too large for defined data type"


def use_target(emulator, standin_lib, pin_lib):
    """Runs the programs of another architecture from now on (the package
    tests do, one architecture after the other); returns what was used
    before, to give back to use_target."""
    global EMULATOR, STANDIN_LIB, PIN_LIB  # pylint: disable=global-statement
    before = (EMULATOR, STANDIN_LIB, PIN_LIB)
    EMULATOR, STANDIN_LIB, PIN_LIB = emulator, standin_lib, pin_lib
    return before


def target_argv(argv):
    """argv of one of the target's programs, as the build machine runs it."""
    return [*EMULATOR, *argv]

UNSET = object()  # TZ not in the environment at all

_TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
EXAMPLES = os.path.join(_TOP, "examples")  # the scripts shipped to users
TEST_SCRIPTS = os.path.join(_TOP, "tests", "scripts")  # the tests' own


def script_path(name):
    """A script by its name: a shipped example, else one of the tests'."""
    example = os.path.join(EXAMPLES, name)
    return example if os.path.exists(example) else os.path.join(TEST_SCRIPTS, name)


def banner(name, version, build_date, line_end):
    """The banner every tool starts with, in its channel's line ends."""
    lines = [b"", f"{name} version {version} compiled {build_date}".encode(),
             b"Copyright (c) 1991, 1992 the Sundial tools authors.",
             b"Free software: copy and share it freely; it comes without warranty.",
             b"Questions and reports: see the README of the Sundial tools.", b""]
    return line_end.join(lines)


@dataclasses.dataclass
class Run:
    code: int
    console: bytes
    stdout: bytes
    stderr: bytes
    termios_before: list
    termios_after: list
    still_waiting: bool = False


def preload(libraries):
    """The variables that preload libraries into a program. The loader
    splits LD_PRELOAD at blanks as well as colons, so each library is named
    by its file name alone and found through LD_LIBRARY_PATH, which a
    checkout in a folder with blanks ("my projects") does not break."""
    settings = {"LD_PRELOAD": ":".join(os.path.basename(lib) for lib in libraries),
                "LD_LIBRARY_PATH": ":".join(dict.fromkeys(os.path.dirname(lib)
                                                          for lib in libraries))}
    if EMULATOR:
        # For the emulated program only: the build machine's own programs
        # on the way (unshare, env, sh) cannot load the target's libraries.
        return {"QEMU_SET_ENV": ",".join(f"{name}={value}" for name, value in settings.items())}
    return settings


def inside(env):
    """The env(1) command that gives the preloads of env to the program it
    starts alone, not to the commands before it (unshare, say)."""
    settings = [f"{name}={env.pop(name)}" for name in ("LD_PRELOAD", "LD_LIBRARY_PATH")
                if name in env]
    return ["env", *settings] if settings else []


def environment(fake, tz, extra):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    if tz is not UNSET:
        env["TZ"] = tz
    if isinstance(fake, Pinned):
        env.update({"CLOCK_PIN": str(fake.seconds)} if not fake.errno
                   else {"CLOCK_PIN_ERRNO": str(fake.errno)})
    elif fake is not None:
        env["FAKETIME"] = fake
    if fake is not None:
        env.update(preload(clock_library(fake)))
    env.update(extra or {})
    return env


def clock_library(fake):
    """The library that holds the clock for a fake clock value, if any."""
    if fake is None:
        return []
    return [PIN_LIB] if isinstance(fake, Pinned) else [FAKETIME_LIB]


def _prepare_terminal(slave):
    attributes = termios.tcgetattr(slave)
    attributes[1] &= ~termios.OPOST  # bytes exactly as the program wrote them
    termios.tcsetattr(slave, termios.TCSANOW, attributes)


def _echo_is_off(slave):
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
    """Types a key, sends a signal or calls a callable, as run() describes."""
    if isinstance(key, int):
        proc.send_signal(key)
    elif isinstance(key, tuple):
        for piece in key:
            os.write(master, piece)
            time.sleep(0.01)
    elif callable(key):
        key(proc, slave)
    else:
        os.write(master, key)


def _controlling_terminal(ignored):
    """What the child does before it starts: take the terminal as its own,
    write no core file when a signal ends it, ignore the signals given."""
    def prepare():
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        for number in ignored:
            signal.signal(number, signal.SIG_IGN)
    return prepare


def _standard_streams(out, err, closed):
    """Standard output and error as files, or as pipes whose reader has gone
    for those named in closed ("stdout", "stderr")."""
    streams = {"stdout": out, "stderr": err}
    for name in closed:
        reader, writer = os.pipe()
        os.close(reader)
        streams[name] = writer
    return streams


def run(argv, fake=None, tz=UNSET, keys=(), terminal=True, extra_env=None,
        timeout=10.0, leave_waiting=False, ignored=(), wrapper=(), closed=()):
    """Runs argv and returns what it showed.

    keys: (prompt, key) pairs; each key is typed once the prompt has been
    shown and the program waits in no-echo mode. A key that is a number is
    a signal sent to the program instead; a tuple of byte strings is typed
    piece by piece, 10 ms apart, as a slow link delivers one key; a callable
    is called with the process and the terminal. With leave_waiting the run
    ends after the last key by checking that the program still waits, then
    killing it. ignored: signals the caller has set to be ignored, as
    nohup does SIGHUP. fake: a libfaketime time, or Pinned. wrapper: the
    command that starts the program (timeout 5, say). closed: the standard
    streams ("stdout", "stderr") that are pipes whose reader has gone.
    """
    env = environment(fake, tz, extra_env)
    argv = [*wrapper, *target_argv(argv)]
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        streams = _standard_streams(out, err, closed)
        try:
            return _run_with(argv, env, streams, keys, terminal, timeout, leave_waiting, ignored,
                             out, err)
        finally:
            for name in closed:
                os.close(streams[name])


def _run_with(argv, env, streams, keys, terminal, timeout, leave_waiting, ignored, out, err):
    if not terminal:
        proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, env=env,
                                start_new_session=True, **streams)
        code = proc.wait(timeout=timeout)
        out.seek(0)
        err.seek(0)
        return Run(code, b"", out.read(), err.read(), [], [])

    master, slave = os.openpty()
    try:
        _prepare_terminal(slave)
        before = termios.tcgetattr(slave)
        proc = subprocess.Popen(
            argv, stdin=slave, env=env, start_new_session=True,
            preexec_fn=_controlling_terminal(ignored), **streams)
        console = b""
        pending = list(keys)
        searched_from = 0  # where the next prompt must appear
        deadline = time.monotonic() + timeout
        still_waiting = False
        while True:
            console += read_available(master, 0.02)
            if pending:
                prompt, key = pending[0]
                if prompt in console[searched_from:] and _echo_is_off(slave):
                    press(key, proc, master, slave)
                    pending.pop(0)
                    searched_from = len(console)
                    continue
            elif leave_waiting:
                time.sleep(0.5)
                console += read_available(master, 0.05)
                still_waiting = proc.poll() is None
                proc.kill()
                proc.wait()
                break
            if proc.poll() is not None:
                break
            if time.monotonic() > deadline:
                proc.kill()
                proc.wait()
                raise AssertionError(f"{argv} did not end within {timeout} s; showed {console!r}")
        console += read_rest(master)
        after = termios.tcgetattr(slave)
    finally:
        os.close(master)
        os.close(slave)
    out.seek(0)
    err.seek(0)
    return Run(proc.returncode, console, out.read(), err.read(), before, after, still_waiting)


_wrappers = {}


def wrappers():
    """A folder of scripts named sundial and dstflag that run the target's
    programs under the emulator, for scripts that find them on PATH."""
    if "folder" not in _wrappers:
        folder = tempfile.mkdtemp()
        for program in (SUNDIAL, DSTFLAG):
            wrapper = os.path.join(folder, os.path.basename(program))
            with open(wrapper, "w") as f:
                f.write("#!/bin/sh\nexec " + " ".join(map(shlex.quote, target_argv([program])))
                        + ' "$@"\n')
            os.chmod(wrapper, 0o755)
        _wrappers["folder"] = folder
    return _wrappers["folder"]


def run_script(script, args=(), fake=None, tz=UNSET, extra_env=None, path=None, options=()):
    """Runs a sh script with the tools on its PATH and no terminal; path
    replaces the whole PATH; options go to sh (-e, say)."""
    bin_dirs = {os.path.dirname(p) for p in (SUNDIAL, DSTFLAG)} if not EMULATOR else {wrappers()}
    env = environment(fake, tz, extra_env)
    tools = os.pathsep.join(sorted(bin_dirs)) + os.pathsep + env["PATH"]
    env["PATH"] = path if path is not None else tools
    done = subprocess.run(["/bin/sh", *options, script, *args], env=env, capture_output=True, timeout=20,
                          stdin=subprocess.DEVNULL, start_new_session=True)
    return done


def check_script(test, script, cases):
    """Runs one of the example scripts at each (clock, what it says), with
    and without sh -e, as a script that sources it may have it."""
    for fake, said in cases:
        for options in ([], ["-e"]):
            with test.subTest(script=script, fake=fake, options=options):
                done = run_script(script_path(script), fake=fake, options=options)
                test.assertEqual(done.returncode, 0, done.stderr)
                test.assertEqual(done.stdout.strip(), said)


# Wine must write its prefix, so under Wine the namespace's user is mapped
# (to an ordinary user, not root): it still holds no capabilities.
NAMESPACE = ["unshare", "--user"]
WINE_NAMESPACE = ["unshare", "--user", "--map-user=1000", "--map-group=1000"]


def user_namespace_has_no_rights(namespace=NAMESPACE):
    """True when a process in a fresh user namespace holds no capabilities."""
    done = subprocess.run([*namespace, "cat", "/proc/self/status"],
                          capture_output=True, text=True, timeout=10)
    if done.returncode != 0:
        return False
    for line in done.stdout.splitlines():
        if line.startswith("CapEff:"):
            return int(line.split()[1], 16) == 0
    return False


def run_clockshift(args, fake, tz=UNSET, refuse_with=None, stand_in=True, stdout_closed=False,
                   windows=None, program=None, script=None):
    """Runs clockshift inside an unprivileged user namespace, every set-clock
    call caught by the stand-in unless stand_in is False. Returns the run and
    the instants the program asked for, as (seconds, nanoseconds) pairs.
    With stdout_closed, standard output is a pipe whose reader has gone.

    windows: run clockshift.exe under Wine instead, always with the stand-in
    loaded into Wine itself: a dict with the Windows command line to start
    ("command", default clockshift.exe with args) and optionally "WINEPATH".
    The run's code is then the Windows exit code. program: another
    clockshift than the build's (an installed or packaged one). script: an
    argv that runs clockshift itself (sh and an example), in its place."""
    namespace = WINE_NAMESPACE if windows is not None else NAMESPACE
    if (not stand_in or windows is not None) and not user_namespace_has_no_rights(namespace):
        raise AssertionError("clockshift may only run where it holds no capabilities")
    if windows is not None and not stand_in:
        raise AssertionError("under Wine clockshift runs with the stand-in only")
    scratch = tempfile.mkdtemp()
    os.chmod(scratch, 0o777)  # the namespace's user is not root
    record = os.path.join(scratch, "requests")
    extra = {"SETCLOCK_STANDIN_RECORD": record}
    if refuse_with is not None:
        extra["SETCLOCK_STANDIN_ERRNO"] = str(refuse_with)
    if windows is not None:
        import wine  # pylint: disable=import-outside-toplevel
        code_file = os.path.join(scratch, "code")
        command = windows.get("command") or " ".join([wine.windows_path(wine.CLOCKSHIFT), *args])
        if "WINEPATH" in windows:
            extra["WINEPATH"] = windows["WINEPATH"]
        env = wine.environment(fake, extra, prefix=wine.clockshift_prefix())
        command_argv = wine.launch_argv(code_file, command, tz)
    else:
        env = environment(fake, tz, extra)
        command_argv = script or target_argv([program or CLOCKSHIFT, *args])
    # The stand-in comes first, so that its clock setters are the ones found.
    libraries = [STANDIN_LIB] if stand_in else []
    libraries += clock_library(fake)
    for name in ("LD_PRELOAD", "LD_LIBRARY_PATH", "QEMU_SET_ENV"):
        env.pop(name, None)
    env.update(preload(libraries) if libraries else {})
    argv = [*namespace, "--", *inside(env), *command_argv]
    if stdout_closed:
        reader, writer = os.pipe()
        os.close(reader)
        try:
            done = subprocess.run(argv, env=env, stdout=writer, stderr=subprocess.PIPE,
                                  timeout=20, stdin=subprocess.DEVNULL, start_new_session=True)
        finally:
            os.close(writer)
        done.stdout = b""
    else:
        # Standard output to a file, as a user's redirection would have it;
        # standard error to a file too, since Wine's background processes
        # would hold a pipe open.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            done = subprocess.run(argv, env=env, stdout=out, stderr=err, timeout=60,
                                  stdin=subprocess.DEVNULL, start_new_session=True)
            out.seek(0)
            err.seek(0)
            done.stdout, done.stderr = out.read(), err.read()
    if windows is not None:
        code_file = os.path.join(scratch, "code")
        done.returncode = wine.read_code(code_file)[0]
        os.unlink(code_file)
    requests = []
    done.stdout_at_set = []  # how much standard output held at each request
    if os.path.exists(record):
        with open(record) as f:
            for line in f:
                seconds, nanoseconds, written = line.split()[:3]
                requests.append((int(seconds), int(nanoseconds)))
                done.stdout_at_set.append(int(written))
        os.unlink(record)
    os.rmdir(scratch)
    return done, requests
