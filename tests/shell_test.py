"""The ends of a run at an interactive shell: the program runs as a shell's
job, in its own foreground process group on the terminal that is its
session's controlling terminal, and after every end nothing typed is left
for the shell to read, the terminal is as the shell left it, and a computed
answer is not lost."""
import fcntl
import os
import resource
import select
import signal
import sys
import tempfile
import termios
import threading
import time
import unittest

from program import JOB_SHELL, Terminal, answered, command, dialogue, environment, fault_report, wait_for_key_wait
from program import skip_all_on_windows as load_tests  # noqa: F401

UTF8 = environment(LC_ALL="C.UTF-8")



def non_blocking(fd):
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)


class Job:
    """The program as the job of the shell above, on a new terminal."""

    def __init__(self, env=UTF8, stdout_path=None, stdout_fd=None, setup=None):
        self.reports, report_end = os.pipe()
        argv = [sys.executable, "-c", JOB_SHELL, str(report_end)] + command()
        try:
            self.term = Terminal(env, stdout_path=stdout_path, stdout_fd=stdout_fd, argv=argv,
                                 pass_fds=(report_end,), setup=setup)
        finally:
            os.close(report_end)
        self.pending = b""
        self.pid = int(self.report().split()[1])

    def report(self, deadline=10.0):
        """The shell's next report line."""
        end = time.monotonic() + deadline
        while b"\n" not in self.pending:
            ready, _, _ = select.select([self.reports], [], [], max(0.0, end - time.monotonic()))
            if not ready:
                raise AssertionError("the shell reported nothing; screen: %r" % self.term.screen)
            data = os.read(self.reports, 4096)
            if not data:
                raise AssertionError("the shell ended without a report")
            self.pending += data
        line, self.pending = self.pending.split(b"\n", 1)
        return line.decode()

    def status(self):
        """The exit status, as the shell reports it (minus the signal number
        for a death by a signal)."""
        line = self.report()
        if not line.startswith("exit "):
            raise AssertionError("the shell reported %r, not an exit" % line)
        self.term.read_quiet(0.05)
        return int(line.split()[1])

    def kill(self, sig):
        os.kill(self.pid, sig)

    def leftover(self):
        """What the program left queued for the next reader of the terminal.
        It is back in canonical mode, where a partial line does not count as
        queued: a line feed completes it, and the first line is read back."""
        self.term.type(b"\n")
        line = b""
        while not line.endswith(b"\n"):
            ready, _, _ = select.select([self.term.slave], [], [], 5.0)
            if not ready:
                raise AssertionError("the line feed never reached the queue")
            line += os.read(self.term.slave, 65536)
        return line[:-1]

    def close(self):
        self.term.close()
        os.close(self.reports)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Ends(unittest.TestCase):
    def setUp(self):
        # SIGFPE dumps core by default; no core files here.
        self.core_limit = resource.getrlimit(resource.RLIMIT_CORE)
        resource.setrlimit(resource.RLIMIT_CORE, (0, self.core_limit[1]))

    def tearDown(self):
        resource.setrlimit(resource.RLIMIT_CORE, self.core_limit)

    def check_left_as_before(self, job):
        self.assertEqual(job.term.settings(), job.term.settings_before)
        self.assertEqual(job.leftover(), b"", "input was left for the shell")

    def test_a_fault_leaves_nothing_of_a_long_last_line(self):
        # The first 512 bytes of the line hold both numbers; the rest, with a
        # command at its end, must not reach the shell.
        for typed, text in [(b"0 0.01", "Divide by 0"), (b"10 abc", "Domain")]:
            with self.subTest(typed=typed), Job() as job:
                job.term.read_until(b" n\r")
                job.term.type(typed + b" " * 600 + b"echo INJECTED\r")
                self.assertEqual(job.status(), 3)
                screen = job.term.screen.replace(b"\r", b"")
                self.assertTrue(screen.endswith(fault_report(text).replace(b"\r", b"")), screen)
                self.check_left_as_before(job)

    def test_a_fault_leaves_nothing_of_a_paste_of_several_lines(self):
        # The lines after the one that was read, and the rest of a paste
        # still arriving in a second piece.
        for typed, text in [(b"0 0.01", "Divide by 0"), (b"10 abc", "Domain"), (b"10 2e4932", "Overflow")]:
            with self.subTest(typed=typed), Job() as job:
                job.term.read_until(b" n\r")
                job.term.type(typed + b"\recho INJECTED\recho INJ")
                time.sleep(0.01)  # the gap between the pieces is the case
                job.term.type(b"ECTED\r")
                self.assertEqual(job.status(), 3)
                screen = job.term.screen.replace(b"\r", b"")
                self.assertTrue(screen.endswith(fault_report(text).replace(b"\r", b"")), screen)
                self.check_left_as_before(job)

    def test_a_failure_leaves_nothing_of_a_long_last_line_and_those_after_it(self):
        # Standard output is another terminal, which hangs up once the first
        # question is on it: the second question cannot be written, while the
        # rest of the line that held the count is still queued.
        screen, screen_side = os.openpty()
        try:
            with Job(environment(), stdout_fd=screen_side) as job:
                os.close(screen_side)
                screen_side = -1
                shown = b""
                while b" n\r" not in shown:
                    ready, _, _ = select.select([screen], [], [], 10.0)
                    if not ready:
                        raise AssertionError("the first question never came: %r" % shown)
                    shown += os.read(screen, 4096)
                os.close(screen)
                screen = -1
                job.term.type(b"10" + b" " * 600 + b"echo INJECTED\recho INJECTED\r")
                self.assertEqual(job.status(), 3)
                self.assertIn(b"7-3: cannot write standard output: ", job.term.screen)
                self.check_left_as_before(job)
        finally:
            for fd in (screen, screen_side):
                if fd >= 0:
                    os.close(fd)

    def test_a_paste_at_the_key_wait_is_one_key_however_long(self):
        # More than the terminal holds at once: the rest is written while the
        # program reads.
        paste = (b"echo INJECTED\n" * 1500)[:20000]
        with Job() as job:
            answered(job.term)
            writer = threading.Thread(target=job.term.type, args=(paste,))
            writer.start()
            self.assertEqual(job.status(), ord("e"))
            writer.join(5.0)
            self.assertFalse(writer.is_alive(), "the program ended before the paste did")
            self.check_left_as_before(job)

    def test_a_paste_that_arrives_in_two_pieces_is_one_key(self):
        with Job() as job:
            answered(job.term)
            job.term.type(b"ab")
            time.sleep(0.01)  # the gap between the pieces is the case
            job.term.type(b"echo INJECTED\n")
            self.assertEqual(job.status(), ord("a"))
            self.check_left_as_before(job)

    def test_endless_input_at_the_key_wait_still_ends_the_run(self):
        # A key held down, or a stream that never stops: the dropping after
        # the key is bounded, so the program ends while the input goes on.
        with Job() as job:
            answered(job.term)
            stop = threading.Event()

            def stream():
                while not stop.is_set():
                    _, room, _ = select.select([], [job.term.master], [], 0.05)
                    if room:
                        job.term.type(b"y")
                    time.sleep(0.005)

            writer = threading.Thread(target=stream)
            writer.start()
            try:
                self.assertEqual(job.report(), "exit %d" % ord("y"))
            finally:
                stop.set()
                writer.join()
            self.assertEqual(job.term.settings(), job.term.settings_before)

    def test_a_run_stopped_at_the_key_wait_comes_back_to_its_modes(self):
        # A stop that the program catches puts back the terminal's modes; and
        # while the job is stopped the shell puts back its own.  Once
        # continued, the wait takes one key without Enter and echoes nothing;
        # on a terminal left non-blocking the stop and the continue come while
        # the wait waits for it to become readable.
        cases = [(sig, setup) for sig in (signal.SIGSTOP, signal.SIGTTIN, signal.SIGTTOU, signal.SIGTSTP)
                 for setup in (None, non_blocking)]
        for sig, setup in cases:
            with self.subTest(signal=sig, non_blocking=setup is not None), Job(setup=setup) as job:
                answered(job.term)
                job.kill(sig)
                self.assertEqual(job.report(), "stopped")
                if sig != signal.SIGSTOP:  # the one stop no program can catch
                    self.assertEqual(job.term.settings(), job.term.settings_before)
                termios.tcsetattr(job.term.slave, termios.TCSANOW, job.term.settings_before)
                job.kill(signal.SIGCONT)
                wait_for_key_wait(job.term)
                shown = len(job.term.screen)
                job.term.type(b"x")
                self.assertEqual(job.status(), ord("x"))
                self.assertEqual(job.term.screen[shown:], b"", "the key was echoed")
                self.check_left_as_before(job)

    def test_an_ending_signal_at_the_key_wait_keeps_the_answer_in_a_file(self):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGFPE):
            with self.subTest(signal=sig), tempfile.TemporaryDirectory() as directory:
                path = os.path.join(directory, "out")
                with Job(environment(), stdout_path=path) as job:
                    job.term.read_until(b"\x1b[2J")
                    job.term.type(b"10 0.01\r")
                    wait_for_key_wait(job.term)
                    job.kill(sig)
                    self.assertEqual(job.status(), -sig)
                    self.assertEqual(job.term.settings(), job.term.settings_before)
                with open(path, "rb") as f:
                    self.assertEqual(f.read(), dialogue("5.420931"))


if __name__ == "__main__":
    unittest.main()
