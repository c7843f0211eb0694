"""The dialogue on a pseudo-terminal: the screen clear, the prompts, the echo,
the key wait and the terminal's settings after the run."""
import fcntl
import os
import resource
import signal
import subprocess
import sys
import tempfile
import termios
import time
import unittest

from program import (CLEAR, JOB_SHELL, PROGRAM, RUNNER, SANITIZED, Terminal, answered, apply_limits, command, cp866,
                     dialogue, environment, fault_report, process_state, wait_for_key_wait, wait_reading_standard_input,
                     wait_until)
from program import skip_all_on_windows as load_tests  # noqa: F401

UTF8 = environment(LC_ALL="C.UTF-8")


def plain(screen):
    """The screen's text without carriage returns (the terminal adds its own
    before each line feed)."""
    return screen.replace(b"\r", b"")


class Dialogue(unittest.TestCase):
    def test_a_whole_run_as_the_user_sees_it(self):
        with Terminal(UTF8) as term:
            screen = term.read_until("Введите начальное число разбиений n".encode())
            self.assertTrue(screen.startswith(CLEAR), screen)
            term.type(b"10\r")
            term.read_until("Введите точность".encode())
            term.type(b"0.01\r")
            term.read_until("Ответ: i=5.420931 ".encode())
            wait_for_key_wait(term)
            self.assertIsNone(term.proc.poll())
            term.type(b"q")
            self.assertEqual(term.wait(), ord("q"))
            expected = CLEAR + ("\n Введите начальное число разбиений n\n10\n"
                                "\n Введите точность \n0.01\n"
                                "\n Ответ: i=5.420931 \n").encode()
            self.assertEqual(plain(term.screen), expected)
            self.assertEqual(term.settings(), term.settings_before)
            self.assertEqual(term.pending_input(), 0)

    def test_code_page_866_in_the_c_locale(self):
        with Terminal() as term:
            answered(term)
            term.type(b" ")
            self.assertEqual(term.wait(), 32)
            self.assertEqual(plain(term.screen),
                             CLEAR + plain(dialogue("5.420931")).replace(b"n\n\n", b"n\n10 0.01\n\n"))

    def test_both_prompts_stay_and_the_report_follows_a_fault(self):
        cases = [(b"0\r0.01\r", "Divide by 0"), (b"10\r2e4932\r", "Overflow"),
                 (b"10\rx\r", "Domain"), (b"abc\r", "Domain")]
        for typed, text in cases:
            with self.subTest(typed=typed), Terminal() as term:
                term.read_until(b" n\r")
                term.type(typed)
                self.assertEqual(term.wait(), 3)
                screen = plain(term.screen)
                self.assertIn(plain(cp866("\n Введите начальное число разбиений n\n")), screen)
                self.assertIn(plain(cp866("\n Введите точность \n")), screen)
                self.assertTrue(screen.endswith(plain(fault_report(text))), screen)
                self.assertNotIn(plain(cp866("Ответ")), screen)
                self.assertEqual(term.settings(), term.settings_before)

    def test_output_to_a_file_still_clears_the_screen(self):
        path = os.path.join(os.environ.get("TMPDIR", "/tmp"), "7-3-out-%d" % os.getpid())
        try:
            with Terminal(stdout_path=path) as term:
                term.read_until(CLEAR)
                term.type(b"10\r0.01\r")
                wait_for_key_wait(term)
                term.type(b"k")
                self.assertEqual(term.wait(), ord("k"))
                self.assertEqual(plain(term.screen), CLEAR + b"10\n0.01\n")
            with open(path, "rb") as f:
                self.assertEqual(f.read(), dialogue("5.420931"))
        finally:
            os.unlink(path)

    def test_a_dumb_terminal_gets_no_escape_sequences(self):
        for env in (environment(TERM="dumb"), environment(TERM=None)):
            with Terminal(env) as term:
                answered(term)
                term.type(b"x")
                self.assertEqual(term.wait(), ord("x"))
                self.assertNotIn(b"\x1b", term.screen)


class TheScreenClear(unittest.TestCase):
    def test_each_terminal_is_cleared_its_own_way(self):
        entries = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "terminfo")
        cases = [
            (environment(TERM="linux"), b"\x1b[H\x1b[J"),
            (environment(TERM="vt100"), b"\x1b[H\x1b[J"),            # its delay left out
            (environment(TERM="no-such-terminal"), CLEAR),             # unknown: ECMA-48
            (environment(TERM="ti-noclear", TERMINFO=entries), b""),  # has none
            (environment(TERM="ti-first", TERMINFO=entries), b"first"),
        ]
        for env, clear in cases:
            with self.subTest(term=env["TERM"]), Terminal(env) as term:
                screen = term.read_until(b" n\r")
                self.assertEqual(screen[:screen.index(b"\r")], clear)
                term.type(b"10 0.01\r")
                wait_for_key_wait(term)
                term.type(b"k")
                self.assertEqual(term.wait(), ord("k"))


class Keys(unittest.TestCase):
    def key(self, data, env=None, before=None):
        with Terminal(env or UTF8, setup=before) as term:
            answered(term)
            shown = len(term.screen)
            term.type(data)
            status = term.wait()
            self.assertEqual(term.screen[shown:], b"", "the key was echoed")
            self.assertEqual(term.pending_input(), 0, "part of the key was left")
            self.assertEqual(term.settings(), term.settings_before)
            return status

    def test_each_kind_of_key(self):
        cases = [
            (b"a", 97), (b"\r", 13), (b"\n", 10), (b"\x03", 3), (b"\x1a", 26),
            (b"\x1c", 28), (b"\x13", 19), (b"\x11", 17), (b"\x16", 22), (b"\x04", 4),
            (b"\x7f", 127), (b"\x08", 8),
            ("д".encode(), 164), ("Я".encode(), 159), ("ё".encode(), 241), ("€".encode(), 0),
            (b"\x1b[A", 0), (b"\x1b[D", 0), (b"\x1b[H", 0), (b"\x1b[F", 0),
            (b"\x1b[2~", 0), (b"\x1b[3~", 0), (b"\x1b[5~", 0), (b"\x1b[6~", 0),
            (b"\x1bOP", 0), (b"\x1bOS", 0), (b"\x1b[15~", 0), (b"\x1b[24~", 0),
            (b"\x1b[1;5C", 0), (b"\x1b[1;2P", 0), (b"\x1b[[A", 0), (b"\x1b[[E", 0),
            (b"\x1bO5P", 0), (b"\x1bx", 0),
        ]
        for data, code in cases:
            with self.subTest(key=data):
                self.assertEqual(self.key(data), code)

    def test_a_lone_escape(self):
        self.assertEqual(self.key(b"\x1b"), 27)

    def test_a_sequence_split_across_two_writes(self):
        with Terminal(UTF8) as term:
            answered(term)
            term.type(b"\x1b[1;")
            time.sleep(0.1)  # a slow link between the bytes of one key
            term.type(b"5A")
            self.assertEqual(term.wait(), 0)
            self.assertEqual(term.pending_input(), 0)

    def test_enter_is_13_whatever_the_terminal_translates(self):
        def translate(fd):
            attrs = termios.tcgetattr(fd)
            attrs[0] |= termios.ICRNL | termios.INLCR
            attrs[3] |= termios.ISIG
            termios.tcsetattr(fd, termios.TCSANOW, attrs)
        self.assertEqual(self.key(b"\r", before=translate), 13)

    def test_a_key_typed_ahead_is_the_key(self):
        # Typed in the same burst as the precision's line, before the wait
        # begins: the terminal's line editing holds it, a whole line (Enter
        # already a line feed, Ctrl-D no byte at all) or a line begun.
        cases = [
            (b"\r", 13), (b"\x04", 4), (b"Z\r", ord("Z")), (b"ZY", ord("Z")), (b"Z\rY\r", ord("Z")),
            ("д\r".encode(), 164), ("д".encode(), 164), (b"\x1b[A\r", 0), (b"\x1b\r", 27),
        ]
        for ahead, code in cases:
            with self.subTest(ahead=ahead), Terminal(UTF8) as term:
                term.read_until(b" n\r")
                term.type(b"10 0.01\r" + ahead)
                self.assertEqual(term.wait(), code)
                self.assertEqual(term.settings(), term.settings_before)
                self.assertEqual(term.pending_input(), 0)

    def test_a_backspace_typed_ahead_is_no_key(self):
        # The line editing takes it as an erase, of nothing: the wait waits.
        with Terminal(UTF8) as term:
            term.read_until(b" n\r")
            term.type(b"10 0.01\r\x7f")
            wait_for_key_wait(term)
            term.type(b"k")
            self.assertEqual(term.wait(), ord("k"))


class TheLastLine(unittest.TestCase):
    def test_the_unread_rest_of_a_long_line_is_not_the_key(self):
        # The program takes 512 bytes of a line at a time; the rest of a
        # longer last line (a terminal keeps at most 4095 bytes of one) must
        # neither satisfy the key wait nor reach the next program.
        for tail in (600, 2000, 5000):
            with self.subTest(tail=tail), Terminal(UTF8) as term:
                term.read_until(b" n\r")
                term.type(b"10\r")
                term.read_until("Введите точность".encode())
                term.type(b"0.01" + b" " * tail + b";touch x\r")
                term.read_until(b": i=5.420931")
                wait_for_key_wait(term)
                term.type(b"k")
                self.assertEqual(term.wait(), ord("k"))
                self.assertEqual(term.pending_input(), 0)
                self.assertEqual(term.settings(), term.settings_before)

    def test_a_line_of_exactly_the_buffer_is_not_waited_past(self):
        # 512 bytes ended by the end-of-file key leave nothing queued; the
        # key wait must not block in reading a rest that does not exist.
        with Terminal(UTF8) as term:
            term.read_until(b" n\r")
            term.type(b"10\r")
            term.read_until("Введите точность".encode())
            term.type(b"0.01" + b" " * 508 + b"\x04")
            term.read_until(b": i=5.420931")
            wait_for_key_wait(term)
            term.type(b"k")
            self.assertEqual(term.wait(), ord("k"))


def non_blocking(fd):
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)


class NotReady(unittest.TestCase):
    def test_a_non_blocking_terminal_is_waited_for(self):
        # Left non-blocking by an earlier program: each read waits for the
        # user instead of taking "nothing yet" for the end of the input.
        with Terminal(UTF8, setup=non_blocking) as term:
            term.read_until(b" n\r")
            term.read_quiet(0.2)
            self.assertIsNone(term.proc.poll(), term.screen)
            term.type(b"10\r")
            term.read_until("Введите точность".encode())
            term.type(b"0.01\r")
            term.read_until(b": i=5.420931")
            wait_for_key_wait(term)
            term.read_quiet(0.2)
            self.assertIsNone(term.proc.poll(), term.screen)
            term.type(b"k")
            self.assertEqual(term.wait(), ord("k"))
            self.assertEqual(term.settings(), term.settings_before)


class Limits(unittest.TestCase):
    def test_no_descriptor_to_spare_still_clears_the_screen(self):
        # Neither /dev/tty nor a terminfo entry can be opened: the clear goes
        # to standard output, the terminal, as the ECMA-48 sequence.
        few = [(resource.RLIMIT_NOFILE, 3)]
        version = subprocess.run(command() + ["--version"], capture_output=True, preexec_fn=limited(few))
        if version.returncode != 0:
            self.skipTest("a program linked dynamically cannot load its libraries: %r" % version.stderr)
        with Terminal(UTF8, limits=few) as term:
            screen = term.read_until(b" n\r")
            self.assertTrue(screen.startswith(CLEAR), screen)
            term.type(b"10 0.01\r")
            wait_for_key_wait(term)
            term.type(b"k")
            self.assertEqual(term.wait(), ord("k"))

    def test_a_terminal_that_is_not_the_controlling_one(self):
        # No /dev/tty and no job control: the screen is still cleared and
        # the key wait still takes one key without echo.
        with Terminal(UTF8, controlling=False) as term:
            self.assertTrue(term.read_until(b" n\r").startswith(CLEAR), term.screen)
            answered(term)
            shown = len(term.screen)
            term.type(b"k")
            self.assertEqual(term.wait(), ord("k"))
            self.assertEqual(term.screen[shown:], b"")
            self.assertEqual(term.settings(), term.settings_before)

    @unittest.skipIf(RUNNER or SANITIZED, "an emulator or the sanitizers need more stack than the program")
    def test_the_stack_of_a_small_c_program_is_enough(self):
        # 12 KB, a stack under which a small C program such as cat still
        # runs: the dialogue, the longest precision that counts, its fault,
        # and the key wait on a terminal.
        stack = [(resource.RLIMIT_STACK, 12288)]
        digits = b"0." + b"3" * 12001
        cases = [(b"10 0.01\n", 0, dialogue("5.420931")), (b"10 " + digits + b"\n", 0, None),
                 (b"10 2e4932\n", 3, None)]
        for data, status, out in [(b"text\n", 0, b"text\n")]:
            cat = subprocess.run(["cat"], input=data, capture_output=True, preexec_fn=limited(stack))
            self.assertEqual((cat.returncode, cat.stdout), (status, out))
        for data, status, out in cases:
            with self.subTest(data=data[:20]):
                p = subprocess.run(command(), input=data, capture_output=True, env=environment(), timeout=60,
                                   preexec_fn=limited(stack))
                self.assertEqual(p.returncode, status, p.stderr)
                if out is not None:
                    self.assertEqual(p.stdout, out)
        with Terminal(UTF8, limits=stack) as term:
            answered(term)
            term.type(b"k")
            self.assertEqual(term.wait(), ord("k"))


def limited(limits):
    """A preexec_fn that sets the resource limits (RLIMIT_..., value)."""
    return lambda: apply_limits(limits)


class Signals(unittest.TestCase):
    def test_ending_signals_restore_the_terminal(self):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT):
            with self.subTest(signal=sig), Terminal(UTF8) as term:
                answered(term)
                term.proc.send_signal(sig)
                self.assertEqual(term.wait(), -sig)
                self.assertEqual(term.settings(), term.settings_before)


class HangUp(unittest.TestCase):
    def test_a_hang_up_with_sighup_ignored_is_a_failure_of_standard_input(self):
        # As under nohup: the terminal goes while the program waits, and its
        # read fails (EIO).  At a question and at the key wait alike that is
        # a failure, reported on standard error (a file, the terminal being
        # gone) with status 3, never a key.
        def at_question(term):
            term.read_until(b" n\r")
            wait_reading_standard_input(term)

        def at_key_wait(term):
            answered(term)
            wait_reading_standard_input(term)

        def before_the_key_wait_reads(term):
            # The terminal gone before the read begins: the read ends with
            # no byte rather than failing, and that too is a hang-up.
            answered(term)
            wait_reading_standard_input(term)
            term.proc.send_signal(signal.SIGSTOP)
            wait_until(lambda: process_state(term.proc.pid) == "T", "the program did not stop")

        def resumed(term):
            if term.proc.poll() is None:
                term.proc.send_signal(signal.SIGCONT)

        for where in (at_question, at_key_wait, before_the_key_wait_reads):
            with self.subTest(where.__name__), tempfile.TemporaryDirectory() as directory:
                errors = os.path.join(directory, "errors")
                before = signal.signal(signal.SIGHUP, signal.SIG_IGN)  # inherited by the program
                try:
                    term = Terminal(UTF8, stderr_path=errors)
                finally:
                    signal.signal(signal.SIGHUP, before)
                with term:
                    where(term)
                    os.close(term.master)
                    term.master = os.open(os.devnull, os.O_RDONLY)  # for close()
                    resumed(term)
                    self.assertEqual(term.proc.wait(timeout=10), 3)
                with open(errors, "rb") as f:
                    self.assertEqual(f.read(), b"7-3: cannot read standard input: Input/output error\r\n")


class EveryEndingSignal(unittest.TestCase):
    def setUp(self):
        # Some of these signals dump core by default; no core files here.
        self.core_limit = resource.getrlimit(resource.RLIMIT_CORE)
        resource.setrlimit(resource.RLIMIT_CORE, (0, self.core_limit[1]))

    def tearDown(self):
        resource.setrlimit(resource.RLIMIT_CORE, self.core_limit)

    def test_any_ending_signal_at_the_key_wait_restores_the_terminal(self):
        for sig in (signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGPIPE, signal.SIGXCPU,
                    signal.SIGXFSZ, signal.SIGVTALRM, signal.SIGPROF, signal.SIGABRT, signal.SIGSEGV,
                    signal.SIGBUS, signal.SIGTRAP, signal.SIGSYS, signal.SIGFPE, signal.SIGRTMIN + 3):
            with self.subTest(signal=sig), Terminal(UTF8) as term:
                answered(term)
                term.proc.send_signal(sig)
                self.assertEqual(term.wait(), -sig)
                self.assertEqual(term.settings(), term.settings_before)
                self.assertNotIn(b"Floating point error", term.screen)

    def test_a_floating_point_signal_from_outside_is_not_a_fault(self):
        # While the program reads its numbers: no report, death by SIGFPE.
        with Terminal(UTF8) as term:
            term.read_until(b" n\r")
            term.proc.send_signal(signal.SIGFPE)
            self.assertEqual(term.wait(), -signal.SIGFPE)
            self.assertNotIn(b"Floating point error", term.screen)




class Suspend(unittest.TestCase):
    def test_a_stop_restores_the_terminal_and_continue_waits_again(self):
        reports, report_end = os.pipe()
        try:
            argv = [sys.executable, "-c", JOB_SHELL, str(report_end)] + command()
            with Terminal(UTF8, argv=argv, pass_fds=(report_end,)) as term:
                os.close(report_end)
                report_end = -1
                lines = os.fdopen(os.dup(reports), "r")
                pid = int(lines.readline().split()[1])
                answered(term)
                os.kill(pid, signal.SIGTSTP)
                self.assertEqual(lines.readline(), "stopped\n")
                self.assertEqual(term.settings(), term.settings_before)
                os.kill(pid, signal.SIGCONT)
                wait_for_key_wait(term)
                term.type(b"k")
                self.assertEqual(lines.readline(), "exit %d\n" % ord("k"))
                self.assertEqual(term.settings(), term.settings_before)
                lines.close()
        finally:
            os.close(reports)
            if report_end >= 0:
                os.close(report_end)


if __name__ == "__main__":
    unittest.main()
