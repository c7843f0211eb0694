"""Whole runs with standard input and output through pipes and files."""
import os
import platform
import shutil
import subprocess
import tempfile
import unittest

from program import PROGRAM, RUNNER, SOFT_PROGRAM, PROMPT_COUNT, cp866, dialogue, environment, fault_report, reference_runs, run


class ReferenceRuns(unittest.TestCase):
    def test_every_reference_run_through_a_pipe_and_a_file(self):
        # With each extended type that is built.
        for program in [PROGRAM] + ([SOFT_PROGRAM] if SOFT_PROGRAM else []):
            for data, answer, fault in reference_runs():
                for via in ("pipe", "file"):
                    with self.subTest(program=program, input=data, via=via):
                        status, out, err = run(data, via, program=program)
                        if fault:
                            self.assertEqual((status, out, err), (3, b"", fault_report(fault)))
                        else:
                            self.assertEqual((status, out, err), (0, dialogue(answer), b""))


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
        ]
        for data, text in cases:
            for via in ("pipe", "file"):
                with self.subTest(data=data, via=via):
                    self.assertEqual(run(data, via), (3, b"", fault_report(text)))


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

    @unittest.skipUnless(shutil.which("gdb") and platform.machine() == "x86_64" and not RUNNER,
                         "needs gdb and the x87 unit")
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


class Locale(unittest.TestCase):
    def test_a_utf8_locale_gets_utf8_texts_and_keeps_the_point(self):
        status, out, err = run(b"10\n0.01\n", env=environment(LC_ALL="C.UTF-8"))
        expected = (" \n Введите начальное число разбиений n\n\n Введите точность \n"
                    "\n Ответ: i=5.420931 \n")[1:].replace("\n", "\r\n").encode()
        self.assertEqual((status, out, err), (0, expected, b""))

    def test_an_unknown_locale_falls_back_to_code_page_866(self):
        status, out, _ = run(b"10\n0.01\n", env=environment(LC_ALL=None, LANG="xx_YY.nothing"))
        self.assertEqual((status, out), (0, dialogue("5.420931")))


if __name__ == "__main__":
    unittest.main()
