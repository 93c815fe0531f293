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
import functools
import os
import resource
import shlex
import signal
import subprocess
import tempfile
import termios

import helpers
import programs
import terminal as driver
import tree
from identity import NOTICE, banner_line
from runs import Run, noted
from sandbox import NAMESPACE, clockshift_sandbox, refuse_clockshift

@dataclasses.dataclass(frozen=True)
class Target:
    """The architecture the programs under test are built for: the emulator
    that runs them (none for a native build) and the libraries built for it
    that the tests preload: libfaketime, the set-clock stand-in and the
    tests' own clock pin."""
    emulator: tuple = ()
    faketime_lib: str = ""
    standin_lib: str = ""
    pin_lib: str = ""

    def argv(self, argv):
        """argv of one of the target's programs, as the build machine runs it."""
        return [*self.emulator, *argv]


def target_of(build):
    """The target whose programs a build's helpers (helpers.Build) preload,
    as the build describes it; without an emulator, the build machine's."""
    return Target(emulator=tuple(shlex.split(build.get("TARGET_EMULATOR"))),
                  faketime_lib=build["FAKETIME_LIB"], standin_lib=build["STANDIN_LIB"],
                  pin_lib=build.get("PIN_LIB"))


@functools.cache
def build_target():
    """The build's own target, looked up at its first use."""
    return target_of(helpers.build())


def __getattr__(name):
    """BUILD, build_target(): a module that imports this one loads without
    a build's helpers named."""
    if name == "BUILD":
        return build_target()
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")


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


UNSET = object()  # TZ not in the environment at all
# The tools a script finds on its PATH: clockshift runs only in the sandbox.
SCRIPT_TOOLS = ("sundial", "dstflag", "sunweek")

EXAMPLES = tree.path("examples")  # the scripts shipped to users
TEST_SCRIPTS = tree.path("tests", "scripts")  # the tests' own


def script_path(name):
    """A script by its name: a shipped example, else one of the tests'."""
    example = os.path.join(EXAMPLES, name)
    return example if os.path.exists(example) else os.path.join(TEST_SCRIPTS, name)


def banner(tool, line_end, name=None):
    """The banner a tool starts with, in its channel's line ends; name: the
    name it shows when not its own (a renamed copy, clockshift's cut)."""
    lines = [b"", banner_line(tool, name), NOTICE["NOTICE_OWNERSHIP"].encode(),
             NOTICE["NOTICE_TERMS"].encode(), NOTICE["NOTICE_CONTACT"].encode(), b""]
    return line_end.join(lines)


def preload(libraries, target=None):
    """The variables that preload libraries into a program. The loader
    splits LD_PRELOAD at blanks as well as colons, so each library is named
    by its file name alone and found through LD_LIBRARY_PATH, which a
    checkout in a folder with blanks ("my projects") does not break.
    target: the build's own unless given."""
    target = target or build_target()
    settings = {"LD_PRELOAD": ":".join(os.path.basename(lib) for lib in libraries),
                "LD_LIBRARY_PATH": ":".join(dict.fromkeys(os.path.dirname(lib)
                                                          for lib in libraries))}
    if target.emulator:
        # For the emulated program only: the build machine's own programs
        # on the way (unshare, env, sh) cannot load the target's libraries.
        return {"QEMU_SET_ENV": ",".join(f"{name}={value}" for name, value in settings.items())}
    return settings


def preload_instead(env, libraries, target=None):
    """Replaces the preloads of env with libraries; a clockshift run names
    the set-clock stand-in first, so that its clock setters are the ones
    found."""
    for name in ("LD_PRELOAD", "LD_LIBRARY_PATH", "QEMU_SET_ENV"):
        env.pop(name, None)
    env.update(preload(libraries, target) if libraries else {})


def inside(env):
    """The env(1) command that gives the preloads of env to the program it
    starts alone, not to the commands before it (unshare, say)."""
    settings = [f"{name}={env.pop(name)}" for name in ("LD_PRELOAD", "LD_LIBRARY_PATH")
                if name in env]
    return ["env", *settings] if settings else []


def environment(fake, tz, extra, target=None):
    target = target or build_target()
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
        env.update(preload(clock_library(fake, target), target))
    env.update(extra or {})
    return env


def clock_library(fake, target=None):
    """The library of the target's that holds the clock for a fake clock
    value, if any."""
    if fake is None:
        return []
    target = target or build_target()
    library = target.pin_lib if isinstance(fake, Pinned) else target.faketime_lib
    if not library or not os.path.exists(library):
        raise AssertionError(f"no clock library for {fake!r}: {library!r}")
    return [library]


def _controlling_terminal(ignored):
    """What the child does before it starts: take the terminal as its own,
    write no core file when a signal ends it, ignore the signals given."""
    def prepare():
        driver.take_as_controlling_terminal()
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
        timeout=10.0, leave_waiting=False, ignored=(), wrapper=(), closed=(), target=None,
        screen=None):
    """Runs argv and returns what it showed.

    keys: (prompt, key) pairs; each key is typed once the prompt has been
    shown and the program waits in no-echo mode (terminal.press says what a
    key may be). With leave_waiting the run ends after the last key by
    checking that the program still waits, then killing it. ignored:
    signals the caller has set to be ignored, as nohup does SIGHUP. fake: a
    libfaketime time, or Pinned. wrapper: the command that starts the
    program (timeout 5, say). closed: the standard streams ("stdout",
    "stderr") that are pipes whose reader has gone. terminal False: no
    terminal at all. screen: (rows, columns), a terminal of that size that
    is standard output too.
    """
    refuse_clockshift(argv, " ".join(argv))
    target = target or build_target()
    env = environment(fake, tz, extra_env, target)
    argv = [*wrapper, *target.argv(argv)]
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        streams = _standard_streams(out, err, closed)
        try:
            if terminal:
                code, console, before, after, still_waiting = _run_in_terminal(
                    argv, env, streams, keys, timeout, leave_waiting, ignored, screen)
            else:
                proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, env=env,
                                        start_new_session=True, **streams)
                code, console, before, after, still_waiting = (
                    proc.wait(timeout=timeout), b"", [], [], False)
        finally:
            for name in closed:
                os.close(streams[name])
        out.seek(0)
        err.seek(0)
        return noted(Run(code, terminal=console, stdout=out.read(), stderr=err.read(),
                         termios_before=before, termios_after=after,
                         still_waiting=still_waiting, command=shlex.join(argv)))


def _run_in_terminal(argv, env, streams, keys, timeout, leave_waiting, ignored, screen):
    master, slave = driver.open_terminal(*(screen or ()))
    if screen is not None:
        streams = {**streams, "stdout": slave}
    try:
        before = termios.tcgetattr(slave)
        proc = subprocess.Popen(argv, stdin=slave, env=env, start_new_session=True,
                                preexec_fn=_controlling_terminal(ignored), **streams)
        console, still_waiting, _ = driver.drive(
            proc, master, slave, keys, timeout, ready=driver.echo_is_off,
            leave_waiting=0.5 if leave_waiting else None)
        after = termios.tcgetattr(slave)
    finally:
        os.close(master)
        os.close(slave)
    return proc.returncode, console, before, after, still_waiting


_wrappers = {}


def wrappers():
    """A folder of scripts named sundial, dstflag and sunweek that run the
    build's programs under its emulator, for scripts that find them on
    PATH."""
    if "folder" not in _wrappers:
        folder = tempfile.mkdtemp()
        for program in (programs.BUILD_PROGRAMS[tool] for tool in SCRIPT_TOOLS):
            wrapper = os.path.join(folder, os.path.basename(program))
            with open(wrapper, "w") as f:
                f.write("#!/bin/sh\nexec " + " ".join(map(shlex.quote, build_target().argv([program])))
                        + ' "$@"\n')
            os.chmod(wrapper, 0o755)
        _wrappers["folder"] = folder
    return _wrappers["folder"]


def script_tools_path():
    """The folders that give a script sundial, dstflag and sunweek, as a
    PATH's text: the build's, or the wrappers that run them under its
    emulator."""
    bin_dirs = ({os.path.dirname(programs.BUILD_PROGRAMS[tool]) for tool in SCRIPT_TOOLS}
                if not build_target().emulator else {wrappers()})
    return os.pathsep.join(sorted(bin_dirs))


def run_script(script, args=(), fake=None, tz=UNSET, extra_env=None, path=None, options=(),
               shell="/bin/sh"):
    """Runs a sh script with the tools on its PATH and no terminal; path
    replaces the whole PATH; options go to the shell (-e, say)."""
    with open(script) as f:
        refuse_clockshift(script, f.read())
    env = environment(fake, tz, extra_env)
    tools = script_tools_path() + os.pathsep + env["PATH"]
    env["PATH"] = path if path is not None else tools
    if not os.path.exists(shell):
        raise AssertionError(f"no {shell}: tools/install-deps installs it")
    done = subprocess.run([shell, *options, script, *args], env=env, capture_output=True, timeout=20,
                          stdin=subprocess.DEVNULL, start_new_session=True)
    return done


def check_script(test, script, cases):
    """Runs one of the example scripts at each (clock, what it says), with
    and without -e, as a script that sources it may have it, under sh and
    under zsh with extendedglob, which reads ? and # as patterns in an
    unquoted word."""
    runs = [("/bin/sh", []), ("/bin/sh", ["-e"]), ("/usr/bin/zsh", ["-o", "extendedglob"]),
            ("/usr/bin/zsh", ["-e", "-o", "extendedglob"])]
    for fake, said in cases:
        for shell, options in runs:
            with test.subTest(script=script, fake=fake, shell=shell, options=options):
                done = run_script(script_path(script), fake=fake, options=options, shell=shell)
                test.assertEqual(done.returncode, 0, done.stderr)
                test.assertEqual(done.stdout.strip(), said)


def run_clockshift(args, fake, tz=UNSET, refuse_with=None, stand_in=True, stdout_closed=False,
                   program=None, script=None, target=None, stdout_full=False, stdout_limit=None,
                   extra_env=None):
    """Runs clockshift in the clockshift sandbox, every set-clock call
    caught by the stand-in unless stand_in is False. Returns the run, its
    requests the instants the program asked for as (seconds, nanoseconds)
    pairs. With
    stdout_closed, standard output is a pipe whose reader has gone; with
    stdout_full, /dev/full; with stdout_limit, a file that takes that many
    bytes and no more.
    program: another clockshift than the build's (an installed or packaged
    one). script: an argv that runs clockshift itself (sh and an example),
    in its place. extra_env: more of the program's environment
    (SUNDIAL_NOW, say). The Windows programs run through
    wine.run_clockshift."""
    target = target or build_target()
    with clockshift_sandbox(NAMESPACE, refuse_with) as sandbox:
        env = environment(fake, tz, {**(extra_env or {}), **sandbox.env}, target)
        standin = [target.standin_lib] if stand_in else []
        preload_instead(env, standin + clock_library(fake, target), target)
        command = script or target.argv([program or programs.BUILD_PROGRAMS["clockshift"], *args])
        done = sandbox.run([*inside(env), *command], env, stdout_closed, timeout=20,
                           stdout_full=stdout_full, stdout_limit=stdout_limit)
    if stdout_closed or stdout_full:
        done.stdout = b""
    return done
