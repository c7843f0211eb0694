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
import pass_columns
import rectangle_sums
import true_value
from program import NOT_ON_WINDOWS, PROGRAM, RUNNER, SOFT_PROGRAM, WINDOWS, Terminal, answered, command, \
    environment, fault_report, reference_runs

HEADER = ["n", "sum", "difference", "method", "rounding", "order", "predicted", "extrapolated"]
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
    and the column names, the passes as (n, sum, difference, method,
    rounding, order, predicted, extrapolated) with the five last as
    written, the notes (the lines that begin with #) and the rest (the
    fault report's lines)."""
    lines = err.decode("ascii").splitlines()
    header = [lines[0]] + lines[1].split()
    passes, notes, rest = [], [], []
    for line in lines[2:]:
        fields = line.split()
        if line.startswith("#"):
            notes.append(line)
        elif re.fullmatch(r"-?\d+", fields[0]) and len(fields) == 8:
            n, s, d, *rest_of_fields = fields
            passes.append((int(n), single(s), float(d), *rest_of_fields))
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
        first."""
        before = 0.0
        for n, s, d, *_rest in passes:
            self.assertAlmostEqual(d, abs(s - before), delta=abs(d) * 1e-5)
            before = s

    def check_notes(self, data, passes, notes):
        """A run that the count stops says so, and only such a run; a run of
        one pass that the precision stops says what the test compared, and
        one of more passes that it was stopped by the precision; where the
        answer's error is more than the precision, the last notes say by
        how much."""
        eps = single(data.split()[1])
        stopped = bool(passes) and passes[-1][0] > 16383 and passes[-1][2] > eps
        self.assertEqual([n for n in notes if n.startswith("# stopped by the count")],
                         ["# stopped by the count (2 * %d would pass 32767), not by the precision"
                          % passes[-1][0]] if stopped else [])
        one_pass = len(passes) == 1 and passes[0][2] <= eps
        self.assertEqual([n for n in notes if n.startswith("# one pass")],
                         ["# one pass: its difference, the sum's from 0, is within the precision"]
                         if one_pass else [])
        agreed = len(passes) > 1 and passes[-1][2] <= eps
        self.assertEqual([n for n in notes if n.startswith("# stopped by the precision")],
                         ["# stopped by the precision: the difference from the pass before is within it"]
                         if agreed else [])
        if passes:
            error = passes[-1][1] - true_value.true_value()
            wanted = []
            if eps > 0 and abs(error) > eps:
                wanted = ["# the answer's error, %.3g, is %.3g times the precision" % (error, abs(error) / eps)]
            elif eps == 0 and error != 0:
                wanted = ["# the answer's error, %.3g, exceeds the precision, 0" % error]
            self.assertEqual([n for n in notes if n.startswith("# the answer's error")], wanted)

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
        self.assertEqual(err.decode().splitlines()[2], "# the precision is not a number (none was read): the first test faults")
        self.assertEqual(err.split(b"\n", 3)[3], fault_report("Domain"))

    def test_the_notes_say_what_ended_the_run(self):
        no_pass = "# a precision of 99999997952 (1e11 as single) or more makes no pass"
        unread = "# the precision is not a number (none was read): the first test faults"
        agreed = "# stopped by the precision: the difference from the pass before is within it"
        two = "# two passes that agree are not an answer right to the precision"
        one = "# one pass: its difference, the sum's from 0, is within the precision"
        cases = [
            # No pass is made: no step divides, and the answer is 0.
            (b"0 1e11\n", 0, [no_pass]),
            (b"5 1e11\n", 0, [no_pass]),
            (b"5 1e39\n", 0, [no_pass]),
            (b"5 99999997951\n", 0, [no_pass]),  # read as the single 99999997952
            # The precision's test faults before any pass, whatever the count.
            (b"x\n", 3, [unread]),
            (b"0 abc\n", 3, [unread]),
            (b"0 nan\n", 3, [unread]),
            (b"65536 nan\n", 3, [unread]),
            (b"0 inf\n", 3, [unread]),
            # The pass of count 0 is made, and its step divides by zero.
            (b"0 0.01\n", 3, ["# a count of 0: the step of the first pass divides by zero"]),
            (b"65536 0.01\n", 3, ["# a count of 0: the step of the first pass divides by zero"]),
            # Agreeing passes, and an answer far from the true value.
            (b"100 1e-9\n", 0, ["# at n = 3200 the rounding error first exceeds the method's in size", agreed,
                                "# the answer's error, -3.48e-05, is 3.48e+04 times the precision", two]),
            (b"7 1e-4\n", 0, [agreed, "# the answer's error, 0.000943, is 9.43 times the precision", two]),
            (b"100 0\n", 0, ["# at n = 3200 the rounding error first exceeds the method's in size", agreed,
                             "# the answer's error, -3.48e-05, exceeds the precision, 0", two]),
            (b"1 0.03\n", 0, [one, "# the answer's error, -5.4, is 180 times the precision",
                              "# a first sum within the precision of 0 is no answer right to it"]),
            # An answer within the precision: why the run stopped, and no more.
            (b"1 6\n", 0, [one]),
            (b"10 0.01\n", 0, [agreed]),
        ]
        for data, status, wanted in cases:
            with self.subTest(input=data):
                got_status, out, err = run_with(["--passes"], data)
                self.assertEqual((got_status, out), run_with([], data)[:2])
                self.assertEqual(got_status, status)
                if status == 0 and not table(err)[1]:
                    self.assertIn(b"i=0.000000", out)
                self.assertEqual(table(err)[2], wanted)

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
                for n, s, _d, method, rounding, *_lesson in passes:
                    exact_method, exact_rounding = rectangle_sums.split(n, s)
                    self.assertEqual((method, rounding),
                                     (rectangle_sums.shown(exact_method), rectangle_sums.shown(exact_rounding)))
                    if led is None and abs(exact_rounding) > abs(exact_method):
                        led = n
                wanted = ["# at n = %d the rounding error first exceeds the method's in size" % led] if led else []
                self.assertEqual([n for n in notes if "rounding error" in n], wanted)

    def test_order_predicted_and_extrapolated_are_the_exact_scripts(self):
        # -16383 wraps to -32766 and then to 4, whose pass before is no pass of 2.
        for data in self.RUNS + [b"100 1e-9\n", b"7 1e-4\n", b"-16384 -1\n", b"-16383 -1\n"]:
            with self.subTest(input=data):
                _status, _out, err = run_with(["--passes"], data)
                passes = table(err)[1]
                self.assertTrue(passes)
                exact = pass_columns.columns([(p[0], p[1]) for p in passes])
                self.assertEqual([tuple(p[5:]) for p in passes], [pass_columns.shown(row) for row in exact])

    def test_the_lesson_of_the_three_columns(self):
        # From a start of 1: the order near 2 from 128 to 2048 and drifting
        # toward 1 beyond; the prediction from the ends within 5e-7 of the
        # method's error at 64 and 1.1e-10 at 256; the extrapolated sum 5
        # times nearer the true value than the pass's own at 128 and 10
        # times at 256 and 512 (but not at 64), and blank from the
        # rounding's lead at 1024 on, where it would be worse.
        _status, _out, err = run_with(["--passes"], b"1 1e-9\n")
        passes = {p[0]: p for p in table(err)[1]}
        orders = {n: float(p[5]) for n, p in passes.items() if p[5] != "-"}
        self.assertTrue(all(1.9 < orders[n] < 2 for n in (256, 512, 1024, 2048)), orders)
        self.assertTrue(orders[2048] > orders[4096] > orders[8192] > orders[16384] > 1.7, orders)
        self.assertNotIn(32, orders)  # the method's error changes sign from 16 to 32
        value = true_value.true_value()
        for n, within in ((64, 5e-7), (256, 1.1e-10)):
            self.assertLess(abs(pass_columns.predicted(n) - (rectangle_sums.rectangle_sum(n) - value)), within)
        shown = [n for n, p in passes.items() if p[7] != "-"]
        self.assertEqual(shown, [2, 4, 8, 16, 32, 64, 128, 256, 512])
        for n, gain in ((128, 5), (256, 10), (512, 10)):
            self.assertLess(abs(float(passes[n][7]) - value) * gain, abs(passes[n][1] - value), n)
        # At 64 the h^4 term, which it does not remove, keeps it as far off as the sum.
        self.assertGreater(abs(float(passes[64][7]) - value) * 2, abs(passes[64][1] - value))
        # Where it is left blank it would lose to the plain sum.
        for n in (2048, 4096, 8192):
            extrapolated = (4 * passes[n][1] - passes[n // 2][1]) / 3
            self.assertGreater(abs(extrapolated - float(value)), abs(passes[n][1] - float(value)) / 3, n)

    def test_the_note_stands_under_its_pass(self):
        _status, _out, err = run_with(["--passes"], b"1 1e-9\n")
        lines = err.decode().splitlines()
        k = lines.index("# at n = 1024 the rounding error first exceeds the method's in size")
        self.assertEqual(lines[k - 1].split()[0], "1024")
        # From a start of 1, the rounding's error is the larger from 1024 on.
        passes = table(err)[1]
        self.assertEqual([n for n, _s, _d, m, r, *_ in passes if abs(float(r)) > abs(float(m))],
                         [n for n, *_ in passes if n >= 1024])

    def test_what_the_readme_says_of_the_methods_error(self):
        # 3.9 times a doubling from 128 to 2048; 3.5 from 64 to 128; the
        # first-order term a tenth of the error at 3,800, a quarter at
        # 11,300, and as large as the second-order one near 34,000; the
        # error's sign changes from 16 to 32.
        value = true_value.true_value()
        error = {n: rectangle_sums.rectangle_sum(n) - value for n in [2 ** k for k in range(15)] + [3800, 11300]}
        for n in (128, 256, 512, 1024):
            self.assertTrue(3.85 < error[n] / error[2 * n] < 3.95, n)
        self.assertAlmostEqual(float(error[64] / error[128]), 3.50, places=2)
        e = rectangle_sums.terms()
        self.assertAlmostEqual(float(e[1] / 3800 / error[3800]), 0.10, places=2)
        self.assertAlmostEqual(float(e[1] / 11300 / error[11300]), 0.25, places=2)
        self.assertAlmostEqual(float(e[2] / e[1]), 34000, delta=100)
        self.assertEqual([n for n in error if n & (n - 1) == 0 and error[n] > 0], [2 ** k for k in range(5, 15)])

    def test_a_first_sum_within_the_precision_of_0_is_one_pass(self):
        for data, count in ((b"1 0.03\n", 1), (b"10 6\n", 10)):
            with self.subTest(input=data):
                _status, _out, err = run_with(["--passes"], data)
                _header, passes, notes, _rest = table(err)
                self.assertEqual([p[0] for p in passes], [count])
                # The difference from 0 is the sum, to the difference's 6 digits.
                self.assertEqual("%.6g" % passes[0][2], "%.6g" % passes[0][1])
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
