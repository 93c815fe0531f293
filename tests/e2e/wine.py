"""Runs the Windows programs under Wine the way cmd and a user's console do.

Wine shows console text only on a terminal, so the console is a pseudo-
terminal of the test's own. Wine redraws what a program writes, so console
text is compared line by line as the screen shows it. Exit codes come from
the Windows side (launch.exe writes them to a file), since Wine's own exit
status keeps only their low 8 bits. Standard output and standard error are
files, never pipes: Wine's background processes would hold a pipe open.
The clock is pinned with libfaketime, which reaches GetLocalTime.
"""

import os
import re
import subprocess
import tempfile
import termios
import time

import pyte

import helpers
import programs
import terminal
import tree
from cases import TUESDAY_1015
from harness import SCRIPT_TOOLS, UNSET, inside, preload, preload_instead, script_path, target_of
from runs import Run, noted
from sandbox import WINE_NAMESPACE, clockshift_sandbox, refuse_clockshift

_BUILD = helpers.of("windows")
LAUNCH = _BUILD["LAUNCH_EXE"]
SCRATCH = _BUILD["WINE_SCRATCH"]
# The build's line of windows-targets.tsv, by its name (x64, x86).
TARGET = _BUILD["WINDOWS_TARGET"]
# Wine is a program of the build machine's: its preloads are the host's.
HOST = target_of(_BUILD)

# The target's own loader (windows-targets.tsv), never the wine command,
# which starts the 32-bit one first where wine32 is installed: the preloads
# load only into a loader of their own architecture.
WINE = _BUILD["WINE_LOADER"]

# How Windows ends a process at Ctrl-C; Debian's Wine ends it with 0.
CONTROL_C_CODES = (0xC000013A, 0)
ROWS, COLUMNS = 60, 120


def windows_path(path):
    """The path as a Windows program sees it (Wine's Z: is the root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def _settings():
    """How the tests run Wine (tests/wine/settings)."""
    path = tree.path("tests", "wine", "settings")
    with open(path) as f:
        return dict(line.strip().split("=", 1) for line in f if line[:1].isupper())


SETTINGS = _settings()


def environment(fake=None, extra=None, prefix=None):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": os.environ.get("HOME", "/root"),
           "WINEPREFIX": prefix or _BUILD["WINEPREFIX"], "WINEARCH": _BUILD["WINEARCH"],
           "WINE_LOADER": WINE, **SETTINGS,
           "LANG": "C.UTF-8"}  # a terminal's bytes are UTF-8, one character a key
    if fake is not None:
        # Wine's own waits use the monotonic clock, which must keep running.
        env.update(FAKETIME=fake, DONT_FAKE_MONOTONIC="1", **preload([HOST.faketime_lib], HOST))
    env.update(extra or {})
    return env


def japanese_locale():
    """The environment of a Japanese Windows, whose ANSI code page (932)
    has characters of two bytes: Wine takes the code page from the locale,
    which is compiled for the tests from the C library's sources. It has a
    prefix of its own, so that the shared prefix never changes its locale."""
    folder = os.path.join(SCRATCH, "locale")
    if not os.path.isdir(os.path.join(folder, "ja_JP.UTF-8")):
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["localedef", "-i", "ja_JP", "-f", "UTF-8",
                        os.path.join(folder, "ja_JP.UTF-8")], check=True, capture_output=True)
    settings = {"LOCPATH": folder, "LANG": "ja_JP.UTF-8",
                "WINEPREFIX": os.path.join(SCRATCH, "japanese")}
    if not _japanese_prefix["ready"]:
        done = subprocess.run(["sh", PREFIX_SCRIPT, "start"], env=environment(extra=settings),
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=180)
        if done.returncode != 0:
            raise AssertionError(f"the Japanese prefix did not start: {done.stderr!r}")
        _japanese_prefix["ready"] = True
        # Once in a dozen runs, the first console program on a terminal in
        # a fresh prefix started before Wine had its console up, and its
        # console showed nothing: a first run that no test reads.
        run(f"{windows_path(programs.BUILD_PROGRAMS['sundial'])} /Q /H", fake=TUESDAY_1015,
            extra_env=settings)
    return settings


_japanese_prefix = {"ready": False}


def stop_japanese_prefix():
    if _japanese_prefix["ready"]:
        subprocess.run(["wineserver", "-k"], env=environment(prefix=os.path.join(SCRATCH, "japanese")),
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
        _japanese_prefix["ready"] = False


def launch_argv(code_file, command_line, tz=UNSET, non_keys=None, output=None, flags=()):
    """wine launch.exe, which starts command_line in its console, with TZ
    set for it unless UNSET (the Unix side of the tests has no TZ), and
    with output = (stdout file, stderr file) as its standard handles.
    flags: launch.exe's --no-window, --vt-input and --raw-input."""
    argv = [WINE, LAUNCH, windows_path(code_file), *flags]
    if tz is not UNSET:
        argv.append(f"TZ={tz}")
    if output is not None:
        argv += ["--stdout", windows_path(output[0]), "--stderr", windows_path(output[1])]
    if non_keys is not None:
        argv += ["--non-keys", windows_path(non_keys)]
    return argv + [command_line]


def read_code(code_file):
    """The child's exit code and the console input mode and output code page
    before and after ("mode/page")."""
    with open(code_file) as f:
        code, before, after = f.read().split()
    return int(code), before, after


_CONTROL = re.compile(rb"\x1b\[([0-9;?]*)([@-~])")


def screen(raw):
    """The lines a terminal of ROWS by COLUMNS shows for raw output, those
    scrolled off above it first: control sequences carried out (pyte's
    terminal, as Debian ships it), trailing blanks and empty last lines
    gone."""
    shown = pyte.HistoryScreen(COLUMNS, ROWS, history=100000)
    pyte.ByteStream(shown).feed(raw)
    scrolled = ["".join(line[column].data for column in range(COLUMNS))
                for line in shown.history.top]
    lines = [line.rstrip(" ") for line in scrolled + shown.display]
    while lines and not lines[-1]:
        lines.pop()
    return lines


def plain(raw):
    """The console text without control sequences, for finding prompts."""
    return _CONTROL.sub(b"", raw).replace(b"\r", b"")


def run(command_line, fake=None, tz=UNSET, keys=(), terminal=True, leave_waiting=False,
        then=(), non_keys=False, cwd=None, extra_env=None, timeout=30.0, flags=(),
        stdout_on_console=False):
    """Runs command_line (as cmd would pass it) and returns what it showed.

    keys: (prompt, key) pairs; each key is typed once the prompt shows on
    the console; a tuple of byte strings is typed 10 ms a piece, a callable
    is called with the process and the terminal. With leave_waiting the
    run checks, after the last key, that the program still waits, and then
    types the keys of then, which must end it. non_keys has launch.exe put a
    key release, lone modifiers and lock keys and a focus event into the
    console input. flags go to launch.exe (--no-window, --vt-input,
    --raw-input). The run's waiting_screen is what the screen showed when
    it was found still waiting. With stdout_on_console, standard output is
    the console, as at a prompt, and the run's stdout is empty.

    Now and then Wine does not start launch.exe at all, so nothing runs
    and nothing is written; such a run is made once more.
    """
    refuse_clockshift(command_line, command_line)
    for _ in range(2):
        done, said = _attempt(command_line, fake, tz, keys, terminal, leave_waiting, then, non_keys,
                              cwd, extra_env, timeout, flags, stdout_on_console)
        if done is not None:
            return done
    raise AssertionError(f"Wine did not start launch.exe for {command_line!r}: {said!r}")


def _attempt(command_line, fake, tz, keys, terminal, leave_waiting, then, non_keys, cwd, extra_env,
             timeout, flags, stdout_on_console):
    """One run of run's: the Run, or None and what Wine said when it did
    not start launch.exe."""
    os.makedirs(SCRATCH, exist_ok=True)
    scratch = tempfile.mkdtemp(dir=SCRATCH)
    code_file = os.path.join(scratch, "code")
    marker = os.path.join(scratch, "non-keys") if non_keys else None
    out_path, err_path = os.path.join(scratch, "out"), os.path.join(scratch, "err")
    if stdout_on_console:
        argv = launch_argv(code_file, command_line, tz, marker, None,
                           ["--stderr", windows_path(err_path), *flags])
    else:
        argv = launch_argv(code_file, command_line, tz, marker, (out_path, err_path), flags)
    env = environment(fake, extra_env)
    wine_log = os.path.join(scratch, "wine")  # Wine's own words, if any
    if not terminal:
        with open(wine_log, "wb") as log:
            proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                    env=env, cwd=cwd, start_new_session=True)
            proc.wait(timeout=timeout)
        raw, before, after, still_waiting, waiting_raw = b"", [], [], False, b""
    else:
        raw, before, after, still_waiting, waiting_raw = _run_in_terminal(
            argv, env, cwd, list(keys), leave_waiting, list(then), marker, timeout)
    if not os.path.exists(err_path):
        # launch.exe opens its output files first: Wine did not start it.
        # What Wine said went to the terminal, or to its log.
        said = raw
        if os.path.exists(wine_log):
            with open(wine_log, "rb") as log:
                said += log.read()
        return None, said
    stdout = b""
    if not stdout_on_console:
        with open(out_path, "rb") as f:
            stdout = f.read()
    with open(err_path, "rb") as f:
        stderr = f.read()
    code, mode_before, mode_after = read_code(code_file)
    return noted(Run(code, terminal=raw, screen=screen(raw), stdout=stdout, stderr=stderr,
               termios_before=before, termios_after=after, command=command_line,
               mode_before=mode_before, mode_after=mode_after, still_waiting=still_waiting,
               waiting_screen=screen(waiting_raw), text=plain(raw))), b""


def wait_for_non_keys(marker):
    def wait(proc, master, slave):
        deadline = time.monotonic() + 10
        while not os.path.exists(marker):
            if time.monotonic() > deadline:
                raise AssertionError("launch.exe wrote no input records")
            time.sleep(0.05)
    return wait


def _run_in_terminal(argv, env, cwd, pending, leave_waiting, then, marker, timeout):
    master, slave = terminal.open_terminal(ROWS, COLUMNS)
    try:
        before = termios.tcgetattr(slave)
        proc = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, env=env, cwd=cwd,
                                start_new_session=True,
                                preexec_fn=terminal.take_as_controlling_terminal)
        if marker is not None:
            pending.insert(0, (b"", wait_for_non_keys(marker)))
        # The program is in its key wait a moment after its prompt shows.
        raw, still_waiting, waiting_raw = terminal.drive(
            proc, master, slave, pending, timeout, shown=plain, settle=0.2,
            leave_waiting=1.0 if leave_waiting else None, then=then)
        after = termios.tcgetattr(slave)
    finally:
        os.close(master)
        os.close(slave)
    return raw, before, after, still_waiting, waiting_raw


def batch_command(path):
    """The command line that runs a batch file with cmd; the path may hold
    blanks."""
    return f'cmd /c "{windows_path(path)}"'


def run_batch(script, fake, terminal=False, cwd=None, folders=None, wine_path=None,
              extra_env=None):
    """Runs a batch file (an example's or a test script's name, or a path) with Wine's cmd,
    the folders of sundial, dstflag and sunweek, or those given, on its PATH (or
    wine_path as the PATH's own text); extra_env: more of its environment. A batch
    file that runs clockshift is refused: clockshift only ever runs through
    harness.run_clockshift."""
    path = script if os.path.isabs(script) else script_path(script)
    with open(path, encoding="latin-1") as f:
        refuse_clockshift(script, f.read())
    folders = folders or [os.path.dirname(programs.BUILD_PROGRAMS[tool]) for tool in SCRIPT_TOOLS]
    if wine_path is None:
        wine_path = ";".join(windows_path(f) for f in folders)
    return run(batch_command(path), fake=fake, terminal=terminal, cwd=cwd,
               extra_env={**(extra_env or {}), "WINEPATH": wine_path})


PREFIX_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine", "prefix")

_clockshift_prefix = {"ready": False}


def clockshift_prefix():
    """The prefix of clockshift's runs, made once inside the kind of user
    namespace they run in (Wine uses only a prefix that its user owns), with
    the set-clock stand-in loaded from the start."""
    # One for each suite, which may run at once; the package tests run alone.
    path = os.environ.get("WINE_CLOCKSHIFT_PREFIX", os.path.join(SCRATCH, "clockshift"))
    if not _clockshift_prefix["ready"]:
        os.makedirs(path, exist_ok=True)
        env = environment(prefix=path)
        env.update(preload([HOST.standin_lib], HOST))
        # Made anew when another Wine made it, as the main prefix is.
        done = subprocess.run([*WINE_NAMESPACE, "--", *inside(env), "sh", PREFIX_SCRIPT, "start"],
                              env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=180)
        if done.returncode != 0:
            raise AssertionError(f"the clockshift prefix did not start: {done.stderr!r}")
        _clockshift_prefix["ready"] = True
    return path


def stop_clockshift_prefix():
    if _clockshift_prefix["ready"]:
        env = environment(prefix=clockshift_prefix())
        subprocess.run([*WINE_NAMESPACE, "--", "wineserver", "-k"], env=env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)
        _clockshift_prefix["ready"] = False


# NTSTATUS codes: success, and the refusal Debian's Wine answers every
# setting of the clock with.
SUCCESS = 0x00000000
PRIVILEGE_NOT_HELD = 0xC0000061


def run_clockshift(args, fake, tz=UNSET, nt_statuses=(PRIVILEGE_NOT_HELD,), command=None,
                   wine_path=None, console=False, host_tz=None, stdout_on_console=False,
                   extra_env=None):
    """Runs clockshift.exe under Wine in the clockshift sandbox, the
    stand-in loaded into Wine itself, where it takes the place of Wine's
    own NtSetSystemTime: args for the build's clockshift.exe, or command, a
    Windows command line that runs it (a batch file); wine_path: the
    Windows PATH. nt_statuses: the stand-in's answers to the requests in
    turn, by default Wine's own refusal of every one. The run's code is
    the Windows exit code, its requests the readings asked for.
    With console, the run is in a console, its standard error the console
    itself and its standard output a file, as "clockshift 1 >out.txt" at a
    prompt has them: the run's screen holds the screen's lines; with
    stdout_on_console as well, standard output is the console too. host_tz:
    the host's zone, which Wine gives Windows as the system's; fake is then
    a reading in it. extra_env: more of the program's environment."""
    with clockshift_sandbox(WINE_NAMESPACE, nt_statuses=nt_statuses) as sandbox:
        code_file = os.path.join(sandbox.scratch, "code")
        extra = {**(extra_env or {}), **sandbox.env}
        if host_tz is not None:
            extra["TZ"] = host_tz
        if wine_path is not None:
            extra["WINEPATH"] = wine_path
        env = environment(fake, extra, prefix=clockshift_prefix())
        clock = [HOST.faketime_lib] if fake is not None else []
        preload_instead(env, [HOST.standin_lib, *clock], HOST)
        line = command or " ".join([windows_path(programs.BUILD_PROGRAMS["clockshift"]), *args])
        if console:
            return _clockshift_in_console(sandbox, env, code_file, line, tz, stdout_on_console)
        done = sandbox.run([*inside(env), *launch_argv(code_file, line, tz)], env)
        done.code = read_code(code_file)[0]
    return done


def _clockshift_in_console(sandbox, env, code_file, line, tz, stdout_on_console):
    out = os.path.join(sandbox.scratch, "out.txt")
    flags = ["--console-stderr"] + ([] if stdout_on_console else ["--stdout", windows_path(out)])
    argv = [*sandbox.namespace, "--", *inside(env), *launch_argv(code_file, line, tz, flags=flags)]
    raw, _, _, _, _ = _run_in_terminal(argv, env, None, [], False, [], None, 60)
    stdout = b""
    if not stdout_on_console:
        with open(out, "rb") as f:
            stdout = f.read()
    requests, written = sandbox.requests()
    return noted(Run(read_code(code_file)[0], terminal=raw, screen=screen(raw), stdout=stdout,
                     requests=requests, stdout_at_requests=written, command=line))
