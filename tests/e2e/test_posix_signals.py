"""Terminal signals at sundial's key prompts, in a pseudo-terminal."""

import os
import shlex
import signal
import subprocess
import termios
import time
import unittest

import terminal
from cases import SUNDIAL_USAGE as USAGE, TUESDAY_1015
from harness import BUILD, preload, run
from identity import FIRST_PROMPT, LAST_PROMPT
from programs import BUILD_PROGRAMS
from runs import RunCheck

SUNDIAL = BUILD_PROGRAMS["sundial"]

CLOCK = TUESDAY_1015


# Every signal whose default action ends the process, the real-time ones
# from the first to the last; the first four are sent at either prompt.
# SIGPIPE is not among them: sundial ignores it, so that a closed pipe never
# costs its answer.
ENDING = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGILL,
          signal.SIGTRAP, signal.SIGABRT, signal.SIGBUS, signal.SIGFPE, signal.SIGUSR1,
          signal.SIGSEGV, signal.SIGUSR2, signal.SIGALRM, signal.SIGXCPU,
          signal.SIGXFSZ, signal.SIGVTALRM, signal.SIGPROF, signal.SIGSYS, signal.SIGSTKFLT,
          signal.SIGPOLL, signal.SIGPWR, signal.SIGRTMIN, signal.SIGRTMIN + 2, signal.SIGRTMAX]
# qemu-user keeps the first real-time signal of the host for itself, so a
# signal sent with that number never reaches an emulated program as such.
HELD_BY_THE_EMULATOR = {signal.SIGRTMIN} if BUILD.emulator else set()
# The sanitizers' own handlers stay out of the way of the signals sent.
SANITIZER_OPTIONS = {"ASAN_OPTIONS": "handle_abort=0:handle_segv=0:handle_sigbus=0:"
                     "handle_sigfpe=0:handle_sigill=0:handle_sigtrap=0:disable_coredump=1:"
                     "verify_asan_link_order=0"}


class EndingSignals(RunCheck):
    def test_each_ends_the_run_with_the_terminal_restored(self):
        for index, number in enumerate(ENDING):
            at_both = [[(FIRST_PROMPT, b"k"), (LAST_PROMPT, number)]] if index < 4 else []
            for keys in [[(FIRST_PROMPT, number)]] + at_both:
                with self.subTest(signal=number, prompts=len(keys)):
                    if number in HELD_BY_THE_EMULATOR:
                        self.skipTest("qemu-user keeps this signal for itself")
                    result = run([SUNDIAL], fake=CLOCK, keys=keys, extra_env=SANITIZER_OPTIONS)
                    self.assertEqual(result.code, -number)
                    self.assertEqual(result.termios_after, result.termios_before)

    def test_a_signal_the_caller_ignores_stays_ignored(self):
        # Under nohup, a hang-up at the prompt does not end the run.
        result = run([SUNDIAL], fake=CLOCK, keys=[(FIRST_PROMPT, signal.SIGHUP)],
                     leave_waiting=True, ignored=[signal.SIGHUP])
        self.assertTrue(result.still_waiting)


def stop_and_resume_with_echo(proc, master, slave):
    """SIGSTOP, the terminal put back to echo meanwhile (as a shell does for
    a stopped job), then SIGCONT."""
    proc.send_signal(signal.SIGSTOP)
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        with open(f"/proc/{proc.pid}/stat") as stat:
            if stat.read().rsplit(")", 1)[1].split()[0] == "T":
                break
        time.sleep(0.01)
    attributes = termios.tcgetattr(slave)
    attributes[3] |= termios.ECHO | termios.ICANON
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    proc.send_signal(signal.SIGCONT)


class StopWithoutWarning(RunCheck):
    def test_sigcont_after_sigstop_turns_echo_off_again(self):
        # The empty prompt waits for echo to be off again before the key.
        result = run([SUNDIAL], fake=CLOCK,
                     keys=[(FIRST_PROMPT, stop_and_resume_with_echo), (b"", b"k"),
                           (LAST_PROMPT, b"k")])
        self.assertEqual(result.code, 255)
        self.assertTrue(result.terminal.split(FIRST_PROMPT)[1].startswith(b"\r\nUsage"))
        self.assertTrue(result.terminal.endswith(LAST_PROMPT))  # neither key echoed
        self.assertEqual(result.termios_after, result.termios_before)


def rewrite_the_prompt_interrupted(proc, master, slave):
    """Terminal output stopped, SIGTSTP makes sundial write its prompt again
    (its group is orphaned, so the stop itself is discarded): that write
    blocks, until SIGCONT interrupts it; then output resumes."""
    termios.tcflow(slave, termios.TCOOFF)
    proc.send_signal(signal.SIGTSTP)
    time.sleep(0.3)
    proc.send_signal(signal.SIGCONT)
    time.sleep(0.3)
    termios.tcflow(slave, termios.TCOON)


def key_then_signal(number):
    """Terminal output stopped, a key: the help text's write blocks; then a
    signal, and output resumes."""
    def press(proc, master, slave):
        termios.tcflow(slave, termios.TCOOFF)
        os.write(master, b"k")
        time.sleep(0.3)
        proc.send_signal(number)
        time.sleep(0.3)
        termios.tcflow(slave, termios.TCOON)
    return press


class InterruptedWrites(RunCheck):
    def test_an_interrupted_write_to_the_terminal_is_made_again(self):
        result = run([SUNDIAL], fake=CLOCK, keys=[(FIRST_PROMPT, rewrite_the_prompt_interrupted),
                                                  (FIRST_PROMPT, b"k"), (LAST_PROMPT, b"k")])
        self.assertEqual(result.code, 255)
        self.assertEqual(result.terminal.count(FIRST_PROMPT), 2)
        self.assertEqual(result.termios_after, result.termios_before)

    def test_the_key_wait_s_handlers_are_gone_after_it(self):
        # Neither signal may reach a handler of the key wait once it ended:
        # the help text comes out whole, and the first prompt only once.
        for number in (signal.SIGTSTP, signal.SIGCONT):
            with self.subTest(signal=number):
                result = run([SUNDIAL], fake=CLOCK, keys=[(FIRST_PROMPT, key_then_signal(number)),
                                                          (LAST_PROMPT, b"k")])
                self.assertEqual(result.code, 255)
                self.assertEqual(result.terminal.count(FIRST_PROMPT), 1)
                self.assertIn(USAGE, result.terminal)


class Shell:
    """An interactive sh with job control on a pseudo-terminal of its own."""

    def __init__(self):
        self.master, self.slave = terminal.open_terminal()
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "PS1": "$ ", "ENV": "",
               "TERM": "dumb"}
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        self.proc = subprocess.Popen(
            ["dash", "-i"], stdin=self.slave, stdout=self.slave, stderr=self.slave, env=env,
            start_new_session=True, preexec_fn=terminal.take_as_controlling_terminal)
        self.output = b""
        self.expect(b"$ ")

    def expect(self, text, start=None, echo_off=None, timeout=10.0):
        """Waits until text shows after position start (default: the end of
        what was seen), and the terminal's echo is as asked."""
        start = len(self.output) if start is None else start
        self.output = terminal.wait_for(
            self.master, self.output,
            lambda raw: text in raw[start:] and (echo_off is None or self.echo_off() == echo_off),
            time.monotonic() + timeout)

    def echo_off(self):
        return terminal.echo_is_off(self.slave)

    def attributes(self):
        return termios.tcgetattr(self.slave)

    def type(self, text):
        os.write(self.master, text)

    def start(self, argv, settings, after):
        """Types argv with the settings before it, then after (the rest of
        the command line, such as "&")."""
        words = [f"{name}={shlex.quote(value)}" for name, value in settings.items()]
        program = [shlex.quote(word) for word in BUILD.argv(argv)]
        self.type((" ".join([*words, *program]) + after + "\n").encode())

    def close(self):
        self.proc.kill()
        self.proc.wait()
        os.close(self.master)
        os.close(self.slave)


# What the shell starts sundial with: libfaketime, the clock pinned.
PINNED = {**preload([BUILD.faketime_lib]), "FAKETIME": CLOCK}


class Suspension(RunCheck):
    def setUp(self):
        super().setUp()
        self.shell = Shell()

    def tearDown(self):
        self.shell.close()

    def test_ctrl_z_restores_the_terminal_and_fg_returns_to_the_prompt(self):
        shell = self.shell
        before = shell.attributes()
        mark = len(shell.output)
        shell.start([SUNDIAL], PINNED, "")
        shell.expect(FIRST_PROMPT, start=mark, echo_off=True)

        # Twice at the same prompt: the second stop and resume work alike.
        for _ in range(2):
            mark = len(shell.output)
            shell.type(b"\x1a")  # Ctrl-Z
            shell.expect(b"Stopped", start=mark)
            shell.expect(b"$ ", start=mark)
            self.assertEqual(shell.attributes(), before)

            mark = len(shell.output)
            shell.type(b"fg\n")
            shell.expect(FIRST_PROMPT, start=mark, echo_off=True)
        mark = len(shell.output)
        shell.type(b"k")
        shell.expect(LAST_PROMPT, start=mark, echo_off=True)
        self.assertNotIn(b"k", shell.output[mark:].split(b"\r\n")[0])
        shell.type(b"k")
        mark = len(shell.output)
        shell.type(b"echo status=$?\n")
        shell.expect(b"status=255", start=mark)
        self.assertEqual(shell.attributes(), before)

    def test_a_background_job_does_not_wait_for_keys(self):
        # The terminal would stop a background job at its key wait; sundial
        # treats it as no terminal and ends at once.
        shell = self.shell
        mark = len(shell.output)
        shell.start([SUNDIAL], PINNED, " & wait $!; echo status=$?")
        shell.expect(b"status=255", start=mark)
        self.assertIn(LAST_PROMPT.strip(), shell.output[mark:])
        self.assertNotIn(b"Stopped", shell.output[mark:])


if __name__ == "__main__":
    unittest.main()
