"""One key at the key wait on a pseudo-terminal: every byte of the key is
read, however its bytes arrive, and none is left for the shell."""
import fcntl
import os
import select
import termios
import time
import unittest

from program import Terminal, answered, environment, wait_for_key_wait
from program import skip_all_on_windows as load_tests  # noqa: F401

C = environment()
UTF8 = environment(LC_ALL="C.UTF-8")

# Between the parts of a key split in time: a slow link, well inside the
# default wait for the rest of a key.
GAP = 0.15


def leftover(term):
    """The input that the program left in the terminal's queue.  The terminal
    is back in canonical mode, where a partial line is not counted as
    queued; a line feed completes it, and the line is read back."""
    term.type(b"\n")
    line = b""
    while not line.endswith(b"\n"):
        ready, _, _ = select.select([term.slave], [], [], 5.0)
        if not ready:
            raise AssertionError("the line feed never reached the queue")
        line += os.read(term.slave, 4096)
    return line[:-1]


def non_blocking(fd):
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)


def with_delay(env, delay):
    return dict(env, ESCDELAY=delay) if delay is not None else env


class KeyWait(unittest.TestCase):
    def press(self, parts, env, gap=GAP, before=None, still_waiting=False):
        """Runs the program to its key wait and types the key's parts, gap
        seconds apart; checks that nothing was echoed or left and that the
        terminal is as it was, and gives the exit status."""
        with Terminal(env, setup=before) as term:
            answered(term)
            shown = len(term.screen)
            if still_waiting:
                term.read_quiet(0.3)
                self.assertIsNone(term.proc.poll(), "the key wait did not wait")
            for i, part in enumerate(parts):
                if i:
                    time.sleep(gap)
                term.type(part)
            status = term.wait()
            self.assertEqual(term.screen[shown:], b"", "the key was echoed")
            self.assertEqual(leftover(term), b"", "part of the key was left for the shell")
            self.assertEqual(term.settings(), term.settings_before)
            return status


class SplitKeys(KeyWait):
    def test_a_key_split_in_time_is_one_key(self):
        cases = [
            ([b"\x1b[", b"15~"], UTF8, 0),            # F5 after CSI
            ([b"\x1b[1;", b"5C"], UTF8, 0),           # Ctrl+Right within its parameters
            ([b"\x1b[", b"1;", b"5C"], UTF8, 0),      # and in three parts
            ([b"\x1bO", b"P"], UTF8, 0),              # F1 as SS3
            ([b"\x1bO5", b"P"], UTF8, 0),             # SS3 with a parameter
            ([b"\x1b[[", b"A"], UTF8, 0),             # F1 on the Linux console
            ([b"\x1b", b"x"], UTF8, 0),               # Alt+x
            ([b"\x1b\xd1", b"\x8f"], C, 0),           # Alt+я
            ([b"\x1b\x1b", b"[A"], UTF8, 0),          # Alt+Up as ESC ESC [ A
            ([b"\xd0", b"\xb4"], C, 164),             # д
            ([b"\xd0", b"\xb4"], UTF8, 164),
            ([b"\xe2\x82", b"\xac"], C, 0),           # €, not in code page 866
            ([b"\xe2", b"\x82", b"\xac"], UTF8, 0),
        ]
        for parts, env, code in cases:
            for delay in ("2000", None):
                with self.subTest(key=parts, locale=env["LC_ALL"], escdelay=delay):
                    self.assertEqual(self.press(parts, with_delay(env, delay)), code)


class Characters(KeyWait):
    def test_a_letter_whatever_the_terminal_encoding(self):
        quick = {"ESCDELAY": "100"}
        cases = [
            ("д".encode(), 164), ("Я".encode(), 159), ("ё".encode(), 241), ("€".encode(), 0),
            ("\x1bя".encode(), 0),
            # Code page 866 itself: д, then д and е pasted together, then р,
            # whose byte begins a UTF-8 character that never goes on.
            (b"\xa4", 164), (b"\xa4\xa5", 164), (b"\xe0", 224),
        ]
        for data, code in cases:
            for env in (C, UTF8):
                with self.subTest(key=data, locale=env["LC_ALL"]):
                    self.assertEqual(self.press([data], dict(env, **quick)), code)


class EscapeDelay(KeyWait):
    def test_a_lone_escape_is_known_when_the_delay_has_passed(self):
        with Terminal(with_delay(UTF8, "100")) as term:
            answered(term)
            start = time.monotonic()
            term.type(b"\x1b")
            status = term.proc.wait(timeout=10)
            elapsed = time.monotonic() - start
            self.assertEqual(status, 27)
            self.assertGreaterEqual(elapsed, 0.1)
            self.assertLess(elapsed, 0.45)  # well before the default delay

    def test_a_byte_within_the_delay_belongs_to_the_key(self):
        # A value that is not a number of milliseconds leaves the default.
        cases = [("1000", 0.7), (None, 0.3), ("", 0.3), ("fast", 0.3), ("-1", 0.3), ("10ms", 0.3)]
        for delay, gap in cases:
            with self.subTest(escdelay=delay, gap=gap):
                self.assertEqual(self.press([b"\x1b", b"x"], with_delay(UTF8, delay), gap=gap), 0)


class NonBlocking(KeyWait):
    def test_a_non_blocking_terminal_still_waits_for_the_key(self):
        for parts, code in [([b"k"], ord("k")), ([b"\x1b[1;", b"5A"], 0)]:
            with self.subTest(key=parts):
                self.assertEqual(self.press(parts, UTF8, before=non_blocking, still_waiting=True),
                                 code)


if __name__ == "__main__":
    unittest.main()
