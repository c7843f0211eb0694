"""`7-3 --passes`: the same dialogue, and the table of passes on standard
error; and the true value that the table measures the sums against, held
in the source and recomputed here in rational arithmetic."""
import glob
import os
import re
import signal
import struct
import subprocess
import unittest

import make_passes_fixture
import rectangle_sums
import true_value
from program import NOT_ON_WINDOWS, PROGRAM, RUNNER, SOFT_PROGRAM, WINDOWS, Terminal, answered, command, \
    environment, fault_report, reference_runs

HEADER = ["n", "sum", "difference", "error", "method", "rounding"]
TRUE_VALUE_LINE = "# true value %s" % true_value.digits(true_value.true_value(), 20)


def run_with(args, stdin_bytes, program=None):
    p = subprocess.run(command(program) + args, input=stdin_bytes, capture_output=True,
                       env=environment(), timeout=60, start_new_session=True)
    return p.returncode, p.stdout, p.stderr


def single(text):
    """The single-precision value that text reads as."""
    return struct.unpack("<f", struct.pack("<f", float(text)))[0]


def table(err):
    """Standard error of a run with --passes, split: the true value's line
    and the column names, the passes as (n, sum, difference, error, method,
    rounding) with the two last as written, the notes (the lines that begin
    with #) and the rest (the fault report's lines)."""
    lines = err.decode("ascii").splitlines()
    header = [lines[0]] + lines[1].split()
    passes, notes, rest = [], [], []
    for line in lines[2:]:
        fields = line.split()
        if line.startswith("#"):
            notes.append(line)
        elif re.fullmatch(r"-?\d+", fields[0]) and len(fields) == 6:
            n, s, d, e, method, rounding = fields
            passes.append((int(n), single(s), float(d), float(e), method, rounding))
        else:
            rest.append(line)
    return header, passes, notes, rest


class TrueValue(unittest.TestCase):
    def test_the_source_holds_what_the_script_computes(self):
        value = true_value.true_value()
        [path] = glob.glob(os.path.join(true_value.ROOT, "src", "**", "true_value.h"), recursive=True)
        with open(path) as f:
            held = f.read()
        for line in true_value.header(value).splitlines():
            self.assertIn(line, held)
        self.assertGreaterEqual(len(re.sub(r"\D", "", true_value.digits(value, 24))), 21)

    def test_the_script_integrates_the_programs_polynomial(self):
        # The integral of K * (P1 - P2)^2 from the same numbers, in doubles
        # by Simpson's rule, agrees to the doubles' accuracy: the exact
        # integration has every term of the square, with its sign and power.
        p1, p2, k, b = true_value.numbers()
        p1, p2, k, b, steps = [float(c) for c in p1], [float(c) for c in p2], float(k), float(b), 20000

        def f(t):
            return k * sum((c1 - c2) * t ** i for i, (c1, c2) in enumerate(zip(p1, p2))) ** 2

        h = b / steps
        simpson = h / 3 * (f(0) + f(b) + sum((4 if i % 2 else 2) * f(i * h) for i in range(1, steps)))
        self.assertAlmostEqual(float(true_value.true_value()), simpson, places=11)


class Passes(unittest.TestCase):
    def test_every_reference_run(self):
        for program in [PROGRAM] + ([SOFT_PROGRAM] if SOFT_PROGRAM else []):
            for data, counts, answer, fault in reference_runs():
                with self.subTest(program=program, input=data):
                    plain = run_with([], data, program)
                    status, out, err = run_with(["--passes"], data, program)
                    # The dialogue and its status are those of a run without it.
                    self.assertEqual((status, out), plain[:2])
                    if fault == "Overflow":  # in the reading of the precision, before any pass
                        self.assertEqual(err, fault_report(fault))
                        continue
                    header, passes, notes, rest = table(err)
                    self.assertEqual(header, [TRUE_VALUE_LINE] + HEADER)
                    # One line per pass, the counts doubling from the count read.
                    self.assertEqual([p[0] for p in passes], counts)
                    if counts:
                        self.assertEqual(counts[0], int(data.split()[0]))
                    if fault:
                        self.assertEqual("\n".join(rest) + "\n",
                                         fault_report(fault).decode().replace("\r\n", "\n"))
                        continue
                    self.assertEqual(rest, [])
                    if counts:
                        self.assertEqual("%.6f" % passes[-1][1], answer)
                    self.check_columns(passes)
                    self.check_notes(data, passes, notes)

    def test_the_fixture_is_what_the_program_writes(self):
        # The page's table is held against it.
        with open(os.path.join(os.path.dirname(__file__), "fixtures", "passes.tsv")) as f:
            held = [line.rstrip("\n").split("\t") for line in f if not line.startswith("#")]
        self.assertEqual(make_passes_fixture.rows(command()), held)

    def check_columns(self, passes):
        """The difference is what the stopping test compared: that of the
        pass's sum from the one before it, and from 0 (i0 then) for the
        first; the error is the sum's, against the true value."""
        value = float(true_value.true_value())
        before = 0.0
        for n, s, d, e, _method, _rounding in passes:
            self.assertAlmostEqual(d, abs(s - before), delta=abs(d) * 1e-8)
            self.assertAlmostEqual(e, s - value, delta=max(abs(e) * 1e-8, 1e-15))
            before = s

    def check_notes(self, data, passes, notes):
        """A run that the count stops says so, and only such a run; a run of
        one pass that the precision stops says what the test compared."""
        eps = single(data.split()[1])
        stopped = bool(passes) and passes[-1][0] > 16383 and passes[-1][2] > eps
        self.assertEqual([n for n in notes if n.startswith("# stopped by the count")],
                         ["# stopped by the count (2 * %d would pass 32767), not by the precision"
                          % passes[-1][0]] if stopped else [])
        one_pass = len(passes) == 1 and passes[0][2] <= eps
        self.assertEqual([n for n in notes if n.startswith("# one pass")],
                         ["# one pass: its difference, the sum's from 0, is within the precision"]
                         if one_pass else [])

    def test_counts_that_wrap_show_what_the_program_computed(self):
        cases = [
            # Two negative counts, then a count of 0 whose step faults.
            (b"-16384\n-1\n", [-16384, -32768], 3,
             ["# the next count, 2 * -32768, wraps to 0 in 16 bits: its step divides by zero"],
             fault_report("Divide by 0")),
            # A negative count that wraps to a positive one.
            (b"-20480\n-1\n", [-20480, 24576], 0,
             ["# the next count, 2 * -20480, wraps to 24576 in 16 bits"], b""),
            # A count of 0 read, and one that no precision can stop.
            (b"0\n0.01\n", [], 3, ["# a count of 0: the step of the first pass divides by zero"],
             fault_report("Divide by 0")),
        ]
        for data, counts, status, wanted_notes, report in cases:
            with self.subTest(input=data):
                got_status, out, err = run_with(["--passes"], data)
                self.assertEqual((got_status, out), run_with([], data)[:2])
                self.assertEqual(got_status, status)
                _header, passes, notes, _rest = table(err)
                self.assertEqual([p[0] for p in passes], counts)
                self.assertEqual([p[1] for p in passes if p[0] < 1], [0.0] * sum(n < 1 for n in counts))
                for note in wanted_notes:
                    self.assertIn(note, notes)
                self.assertTrue(err.endswith(report))

    def test_a_precision_that_is_not_a_number_faults_after_the_header(self):
        status, out, err = run_with(["--passes"], b"10\nnan\n")
        self.assertEqual((status, out), (3, b""))
        self.assertEqual(err.decode().splitlines()[:2][0], TRUE_VALUE_LINE)
        self.assertEqual(err.decode().splitlines()[1].split(), HEADER)
        self.assertEqual(err.split(b"\n", 2)[2], fault_report("Domain"))

    def test_the_option_among_ignored_arguments(self):
        status, out, err = run_with(["x", "--passes", "-"], b"10 0.01\n")
        self.assertEqual((status, out), run_with([], b"10 0.01\n")[:2])
        self.assertEqual([p[0] for p in table(err)[1]], [10, 20, 40])
        # --help and --version still answer first, without a dialogue.
        status, out, err = run_with(["--passes", "--version"], b"")
        self.assertEqual((status, err), (0, b""))
        self.assertTrue(out.startswith(b"7-3 "))

    @unittest.skipIf(WINDOWS, NOT_ON_WINDOWS)
    def test_a_table_that_cannot_be_written_costs_the_status_not_the_answer(self):
        # Through pipes: the dialogue and its answer whole, then status 3.
        plain = run_with([], b"10 0.01\n")
        with open("/dev/full", "wb") as full:
            p = subprocess.run(command() + ["--passes"], input=b"10 0.01\n", stdout=subprocess.PIPE,
                               stderr=full, env=environment(), timeout=60)
        self.assertEqual(plain[0], 0)
        self.assertEqual((p.returncode, p.stdout), (3, plain[1]))
        # Closed, likewise; and a pipe whose reader has gone, SIGPIPE ignored.
        p = subprocess.run(command() + ["--passes"], input=b"10 0.01\n", stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, env=environment(), timeout=60,
                           preexec_fn=lambda: os.close(2))
        self.assertEqual((p.returncode, p.stdout), (3, plain[1]))
        reader, writer = os.pipe()
        os.close(reader)
        p = subprocess.run(command() + ["--passes"], input=b"10 0.01\n", stdout=subprocess.PIPE,
                           stderr=writer, env=environment(), timeout=60,
                           preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
        os.close(writer)
        self.assertEqual((p.returncode, p.stdout), (3, plain[1]))
        # At its default, the signal ends the run as it would for standard output.
        reader, writer = os.pipe()
        os.close(reader)
        p = subprocess.run(command() + ["--passes"], input=b"10 0.01\n", stdout=subprocess.PIPE,
                           stderr=writer, env=environment(), timeout=60)
        os.close(writer)
        self.assertEqual(p.returncode, -signal.SIGPIPE)
        # On a terminal: the answer, and the key waited for, before status 3.
        with Terminal(argv=command() + ["--passes"], stderr_path="/dev/full") as term:
            answered(term)
            term.type(b"x")
            self.assertEqual(term.wait(), 3)


class Split(unittest.TestCase):
    """The method and rounding columns against the exact sums."""

    RUNS = [b"1 1e-9\n", b"3 0.5\n", b"-5 0.1\n", b"32767 1\n", b"10 0.01\n", b"-20480 -1\n"]

    def test_the_columns_are_the_exact_split_to_the_digits_shown(self):
        for data in self.RUNS:
            with self.subTest(input=data):
                status, _out, err = run_with(["--passes"], data)
                _header, passes, notes, _rest = table(err)
                self.assertTrue(passes)
                led = None
                for n, s, _d, error, method, rounding in passes:
                    exact_method, exact_rounding = rectangle_sums.split(n, s)
                    self.assertEqual((method, rounding),
                                     (rectangle_sums.shown(exact_method), rectangle_sums.shown(exact_rounding)))
                    # error = method + rounding, to the digits shown.
                    shown_sum = float(method) + float(rounding)
                    self.assertLessEqual(abs(error - shown_sum), 0.005 * (abs(float(method)) + abs(float(rounding))))
                    if led is None and abs(exact_rounding) > abs(exact_method):
                        led = n
                wanted = ["# at n = %d the rounding error first exceeds the method's in size" % led] if led else []
                self.assertEqual([n for n in notes if "rounding error" in n], wanted)

    def test_the_note_stands_under_its_pass(self):
        _status, _out, err = run_with(["--passes"], b"1 1e-9\n")
        lines = err.decode().splitlines()
        k = lines.index("# at n = 1024 the rounding error first exceeds the method's in size")
        self.assertEqual(lines[k - 1].split()[0], "1024")
        # From a start of 1, the rounding's error is the larger from 1024 on,
        # and the method's falls about 4 times a doubling from 64 to 8192,
        # its first-order term a third of it by 16384.
        passes = table(err)[1]
        self.assertEqual([n for n, _s, _d, _e, m, r in passes if abs(float(r)) > abs(float(m))],
                         [n for n, *_ in passes if n >= 1024])
        methods = [abs(float(p[4])) for p in passes if 64 <= p[0] <= 8192]
        self.assertEqual(len(methods), 8)
        for before, after in zip(methods, methods[1:]):
            self.assertTrue(3.4 < before / after < 4.1, (before, after))
        first_order = rectangle_sums.terms()[1] / 16384
        self.assertAlmostEqual(float(first_order / rectangle_sums.split(16384, 0)[0]), 1 / 3, places=1)

    def test_a_first_sum_within_the_precision_of_0_is_one_pass(self):
        for data, count in ((b"1 0.03\n", 1), (b"10 6\n", 10)):
            with self.subTest(input=data):
                _status, _out, err = run_with(["--passes"], data)
                _header, passes, notes, _rest = table(err)
                self.assertEqual([p[0] for p in passes], [count])
                self.assertEqual(single(repr(passes[0][2])), passes[0][1])  # the difference from 0 is the sum
                self.assertIn("# one pass: its difference, the sum's from 0, is within the precision", notes)

    @unittest.skipUnless(os.environ.get("SEVEN_THREE_ERROR_SPLIT_TABLE"), "needs the table's program")
    def test_every_count_to_the_last_bit(self):
        # Each part is the double nearest its exact value, for a count below
        # 1 and for every count from 1 to 32767, with sums near R(n) so that
        # the rounding's part is small.
        out = subprocess.run(RUNNER + [os.environ["SEVEN_THREE_ERROR_SPLIT_TABLE"]], capture_output=True,
                             check=True, timeout=120).stdout.decode().splitlines()
        self.assertEqual(len(out), 1 + 32767)
        splits = rectangle_sums.Splits()
        for line in out:
            n, s, method, rounding = line.split()
            got = (float.fromhex(method), float.fromhex(rounding))
            if got != splits.doubles(int(n), float.fromhex(s)):
                self.fail("n = %s: %r, not %r" % (n, got, splits.doubles(int(n), float.fromhex(s))))

    def test_the_expansion_is_the_sum_taken_the_long_way(self):
        terms = rectangle_sums.terms()
        for n in (1, 2, 3, 10, 1000, 16383, 32767):
            with self.subTest(n=n):
                self.assertEqual(rectangle_sums.rectangle_sum(n),
                                 sum(e / rectangle_sums.Fraction(n) ** m for m, e in enumerate(terms)))

    def test_the_source_holds_what_the_script_computes(self):
        [path] = glob.glob(os.path.join(true_value.ROOT, "src", "**", "rectangle_sum_terms.h"), recursive=True)
        with open(path) as f:
            held = f.read()
        for line in rectangle_sums.header().splitlines():
            self.assertIn(line, held)
        # The first term is the true value.
        self.assertEqual(rectangle_sums.terms()[0], true_value.true_value())


class Widths(unittest.TestCase):
    def test_every_line_fits_80_columns(self):
        runs = [data for data, _counts, _answer, _fault in reference_runs()] + Split.RUNS + [
            b"-16384\n-1\n", b"0\n0.01\n", b"1 0.03\n", b"10 6\n"]
        for data in runs:
            with self.subTest(input=data):
                _status, _out, err = run_with(["--passes"], data)
                for line in err.decode().splitlines():
                    self.assertLessEqual(len(line), 80, line)


if __name__ == "__main__":
    unittest.main()
