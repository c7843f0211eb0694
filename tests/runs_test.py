"""Whole runs with standard input and output through pipes and files."""
import fcntl
import os
import platform
import resource
import signal
import subprocess
import tempfile
import time
import unittest

import needs
from program import NOT_ON_WINDOWS, WINDOWS, PROGRAM, RUNNER, SOFT_PROGRAM, PROMPT_COUNT, command, cp866, dialogue, environment, fault_report, reference_runs, run


class ReferenceRuns(unittest.TestCase):
    def test_every_reference_run_through_a_pipe_and_a_file(self):
        # With each extended type that is built.
        for program in [PROGRAM] + ([SOFT_PROGRAM] if SOFT_PROGRAM else []):
            for data, _passes, answer, fault in reference_runs():
                for via in ("pipe", "file"):
                    with self.subTest(program=program, input=data, via=via):
                        status, out, err = run(data, via, program=program)
                        if fault:
                            self.assertEqual((status, out, err), (3, b"", fault_report(fault)))
                        else:
                            self.assertEqual((status, out, err), (0, dialogue(answer), b""))


    def test_each_reference_run_ends_after_its_last_pass(self):
        # The answer is what a single pass of the last count writes: a
        # precision of 1e10 stops the loop after one pass.  (The counts
        # themselves are held against the program's table of passes in
        # passes_test.py.)
        for data, passes, answer, _fault in reference_runs():
            if not passes:
                continue
            with self.subTest(input=data):
                self.assertEqual(run(b"%d\n1e10\n" % passes[-1]), (0, dialogue(answer), b""))


class Answers(unittest.TestCase):
    def answer(self, data):
        status, out, err = run(data)
        self.assertEqual(err, b"")
        self.assertTrue(out.startswith(cp866(PROMPT_COUNT)), out)
        return out.rsplit(b"i=", 1)[1].split(b" ")[0].decode()

    def test_the_answer_is_that_of_the_last_pass_alone(self):
        # Each pass recomputes everything, so a run ending after a pass of
        # n subintervals writes what a single pass of n writes.
        self.assertEqual(self.answer(b"1\n1e-4\n"), self.answer(b"512\n1e10\n"))
        self.assertEqual(self.answer(b"10\n0.01\n"), self.answer(b"40\n1e10\n"))

    def test_counts_are_not_doubled_past_32767(self):
        # Fifteen passes, 1 to 16384; a start of 20000 makes one.
        self.assertEqual(self.answer(b"1\n0\n"), self.answer(b"16384\n1e10\n"))
        self.assertEqual(self.answer(b"20000\n0\n"), self.answer(b"20000\n1e10\n"))
        self.assertEqual(self.answer(b"1\n-1\n"), self.answer(b"16384\n1e10\n"))

    def test_a_precision_that_no_pass_can_meet(self):
        for data in (b"10\n99999997952\n", b"10\n1e12\n", b"10\n1e39\n", b"10\n1e4933\n",
                     b"10\n12e4932\n"):
            with self.subTest(data=data):
                self.assertEqual(run(data), (0, dialogue("0.000000"), b""))

    def test_counts_read_as_negative_sum_nothing(self):
        for data in (b"-5\n0.01\n", b"40000\n0\n", b"4294967296\n0.5\n", b"-1 -0"):
            with self.subTest(data=data):
                self.assertEqual(run(data), (0, dialogue("0.000000"), b""))

    def test_a_decimal_comma_reads_as_zero(self):
        # 0,01 is 0, met only when two passes give the same sum: here never
        # before the count stops doubling.
        self.assertEqual(self.answer(b"1\n0,01\n"), self.answer(b"16384\n1e10\n"))

    def test_both_numbers_on_one_line_and_across_blank_lines(self):
        expected = run(b"10\n0.01\n")
        for data in (b"10 0.01", b"  10\t0.01", b"\n\n10\n\n\n0.01\n", b"10\r\n0.01\r\n"):
            with self.subTest(data=data):
                self.assertEqual(run(data), expected)


class Faults(unittest.TestCase):
    def test_faults_lose_the_buffered_prompts(self):
        cases = [
            (b"0\n0.01\n", "Divide by 0"),
            (b"65536\n0.01\n", "Divide by 0"),
            (b"-4294967296\n0.01\n", "Divide by 0"),
            (b"10\n2e4932\n", "Overflow"),
            (b"10\n-2e4932\n", "Overflow"),
            (b"10\n20e4931\n", "Overflow"),
            (b"abc\n", "Domain"),          # neither number can be read
            (b"10\nx\n", "Domain"),        # the precision cannot be read
            (b"", "Domain"),
            (b"10\n", "Domain"),
            (b"10\n\x1a0.01\n", "Domain"),  # Ctrl-Z ends the input
            (b"10\nnan\n", "Domain"),
            (b"10\ninf\n", "Domain"),
            (b".5\n", "Divide by 0"),       # no count, precision 0.5
            # A numbers file that Notepad saved as "UTF-8 with BOM" or as
            # "Unicode": its first bytes are no number (README.txt).
            (b"\xef\xbb\xbf10 0.01\r\n", "Domain"),
            ("10 0.01\r\n".encode("utf-16"), "Domain"),
        ]
        for data, text in cases:
            for via in ("pipe", "file"):
                with self.subTest(data=data, via=via):
                    self.assertEqual(run(data, via), (3, b"", fault_report(text)))
        # Saved as ANSI or as UTF-8 without the mark, the same file is read.
        for via in ("pipe", "file"):
            with self.subTest(via=via):
                self.assertEqual(run(b"10 0.01\r\n", via), (0, dialogue("5.420931"), b""))


class FloatingPointEnvironment(unittest.TestCase):
    def registers_at(self, function):
        """The x87 control word and the SSE control register, read from the
        running program when it reaches function."""
        with tempfile.NamedTemporaryFile() as f:
            f.write(b"10\n0.01\n")
            f.flush()
            out = subprocess.run(
                ["gdb", "-q", "-nx", "-batch", "-ex", "break " + function,
                 "-ex", "run < %s > /dev/null" % f.name,
                 "-ex", "printf \"fctrl=%x mxcsr=%x\\n\", $fctrl, $mxcsr", PROGRAM],
                capture_output=True, text=True, timeout=60, env=environment()).stdout
        line = [l for l in out.splitlines() if l.startswith("fctrl=")][0]
        fctrl, mxcsr = (int(field.split("=")[1], 16) for field in line.split())
        return fctrl, mxcsr & ~0x3F  # without the sticky flags

    @unittest.skipUnless(platform.machine() == "x86_64" and not RUNNER, "reads the x87 unit of an x86-64 program")
    @needs.unless_installed({"gdb": "gdb"})
    def test_the_control_words_hold_from_start_to_end(self):
        # 0x1332 reads back with the reserved bit 6 set.
        for function in ("main", "getch"):
            with self.subTest(at=function):
                self.assertEqual(self.registers_at(function), (0x1372, 0x1900))

    def test_masked_exceptions_go_on_silently(self):
        # A denormal precision: the scanner underflows and every loop test
        # meets a denormal operand, both masked; it acts as a precision of 0.
        self.assertEqual(run(b"10\n1e-40\n"), run(b"10\n0\n"))
        self.assertEqual(run(b"10\n1e-46\n"), run(b"10\n0\n"))


class KeyWait(unittest.TestCase):
    def test_the_key_is_the_byte_after_what_the_buffer_read_ahead(self):
        head = b"10\n0.01\n"
        padded = head + b" " * (512 - len(head))
        cases = [
            (head, 0),                    # end of file: 0
            (head + b"A", 0),             # read ahead with the rest
            (padded + b"A", 65),
            (padded + b"\xa4rest", 0xA4),
            (padded + b"\r", 13),
            (padded + b"\x1a", 26),
        ]
        for data, key in cases:
            with self.subTest(data=data[-8:]):
                status, out, _ = run(data, "file")
                self.assertEqual(status, key)
                self.assertEqual(out, dialogue("5.420931"))


@unittest.skipIf(WINDOWS, "the Windows build writes code page 866 in every locale")
class Locale(unittest.TestCase):
    def test_a_utf8_locale_gets_utf8_texts_and_keeps_the_point(self):
        status, out, err = run(b"10\n0.01\n", env=environment(LC_ALL="C.UTF-8"))
        expected = (" \n Введите начальное число разбиений n\n\n Введите точность \n"
                    "\n Ответ: i=5.420931 \n")[1:].replace("\n", "\r\n").encode()
        self.assertEqual((status, out, err), (0, expected, b""))

    def test_an_unknown_locale_falls_back_to_code_page_866(self):
        status, out, _ = run(b"10\n0.01\n", env=environment(LC_ALL=None, LANG="xx_YY.nothing"))
        self.assertEqual((status, out), (0, dialogue("5.420931")))


def write_failure(reason):
    return ("7-3: cannot write standard output: %s\r\n" % reason).encode()


def sleeping_or_gone(proc, deadline=10.0):
    """Waits until the process has ended or sleeps in a system call (here:
    waits for a descriptor).  True when it still runs."""
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        if proc.poll() is not None:
            return False
        try:
            with open("/proc/%d/stat" % proc.pid) as f:
                if f.read().rsplit(")", 1)[1].split()[0] == "S":
                    return True
        except FileNotFoundError:
            return False
        time.sleep(0.002)
    raise AssertionError("the program neither ended nor waited")


def read_all(fd):
    data = b""
    while True:
        chunk = os.read(fd, 65536)
        if not chunk:
            return data
        data += chunk


class LostOutput(unittest.TestCase):
    """Output that cannot be written ends the run with status 3 and one
    line on standard error naming the reason."""

    def run_into(self, stdout, preexec=None, data=b"10 0.01\n"):
        p = subprocess.run(command(), input=data, stdout=stdout, stderr=subprocess.PIPE,
                           env=environment(), timeout=60, preexec_fn=preexec)
        return p.returncode, p.stderr

    def test_each_kind_of_lost_output(self):
        def no_file_growth():
            resource.setrlimit(resource.RLIMIT_FSIZE, (0, 0))
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

        with tempfile.TemporaryFile() as f:
            cases = [
                ("a full device", lambda: open("/dev/full", "wb"), None, "No space left on device"),
                ("a file over the size limit", lambda: open(f.fileno(), "wb", closefd=False), no_file_growth,
                 "File too large"),
                ("a descriptor open only for reading", lambda: open("/dev/null", "rb"), None,
                 "Bad file descriptor"),
            ]
            if WINDOWS:  # no file size limit there
                cases = [c for c in cases if c[0] != "a file over the size limit"]
            for name, stdout, preexec, reason in cases:
                with self.subTest(name), stdout() as target:
                    self.assertEqual(self.run_into(target, preexec), (3, write_failure(reason)))

    def test_a_closed_standard_output(self):
        # The shell's >&-: descriptor 1 closed before the program starts.
        p = subprocess.run(["sh", "-c", 'exec "$@" >&-', "sh"] + command(), input=b"10 0.01\n",
                           stderr=subprocess.PIPE, env=environment(), timeout=60)
        self.assertEqual((p.returncode, p.stderr), (3, write_failure("Bad file descriptor")))

    def test_a_closed_pipe(self):
        # Windows has no SIGPIPE: the failed write is reported either way.
        killed = (3, write_failure("Broken pipe")) if WINDOWS else (-signal.SIGPIPE, b"")
        for ignored, expected in ((True, (3, write_failure("Broken pipe"))), (False, killed)):
            with self.subTest(sigpipe_ignored=ignored):
                reader, writer = os.pipe()
                os.close(reader)
                preexec = (lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)) if ignored else None
                try:
                    self.assertEqual(self.run_into(writer, preexec), expected)
                finally:
                    os.close(writer)

    @unittest.skipIf(WINDOWS, NOT_ON_WINDOWS)
    def test_a_full_non_blocking_pipe_is_waited_for(self):
        reader, writer = os.pipe()
        try:
            fcntl.fcntl(writer, fcntl.F_SETFL, os.O_NONBLOCK)
            filler = b""
            try:
                while True:
                    filler += b"." * os.write(writer, b"." * 4096)
            except BlockingIOError:
                pass
            proc = subprocess.Popen(command(), stdin=subprocess.PIPE, stdout=writer,
                                    stderr=subprocess.PIPE, env=environment())
            os.close(writer)
            writer = -1
            proc.stdin.write(b"10 0.01\n")
            proc.stdin.close()
            self.assertTrue(sleeping_or_gone(proc), "the program did not wait for the full pipe")
            self.assertEqual(read_all(reader), filler + dialogue("5.420931"))
            self.assertEqual((proc.wait(timeout=60), proc.stderr.read()), (0, b""))
            proc.stderr.close()
        finally:
            os.close(reader)
            if writer >= 0:
                os.close(writer)


class NotReadyInput(unittest.TestCase):
    @unittest.skipIf(WINDOWS, NOT_ON_WINDOWS)
    def test_a_non_blocking_pipe_is_waited_for(self):
        reader, writer = os.pipe()
        try:
            fcntl.fcntl(reader, fcntl.F_SETFL, os.O_NONBLOCK)
            proc = subprocess.Popen(command(), stdin=reader, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, env=environment())
            os.close(reader)
            reader = -1
            for part in (b"10\n", b"0.01\n", b"k"):
                self.assertTrue(sleeping_or_gone(proc), "the program did not wait for %r" % part)
                os.write(writer, part)
            out, err = proc.communicate(timeout=60)
            self.assertEqual((proc.returncode, out, err), (ord("k"), dialogue("5.420931"), b""))
        finally:
            os.close(writer)
            if reader >= 0:
                os.close(reader)

    @unittest.skipIf(WINDOWS, "wine gives a closed descriptor a handle that cannot read")
    def test_a_closed_standard_input_is_a_failure(self):
        p = subprocess.run(["sh", "-c", 'exec "$@" <&-', "sh"] + command(), capture_output=True,
                           env=environment(), timeout=60)
        self.assertEqual((p.returncode, p.stdout, p.stderr),
                         (3, b"", b"7-3: cannot read standard input: Bad file descriptor\r\n"))


if __name__ == "__main__":
    unittest.main()
