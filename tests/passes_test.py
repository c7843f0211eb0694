"""`7-3 --passes`: the same dialogue, and the table of passes on standard
error; and the true value that the table measures the sums against, held
in the source and recomputed here in rational arithmetic."""
import glob
import os
import re
import struct
import subprocess
import unittest

import make_passes_fixture
import true_value
from program import PROGRAM, SOFT_PROGRAM, command, environment, fault_report, reference_runs

HEADER = ["n", "sum", "difference", "error", "true", "value"]


def run_with(args, stdin_bytes, program=None):
    p = subprocess.run(command(program) + args, input=stdin_bytes, capture_output=True,
                       env=environment(), timeout=60, start_new_session=True)
    return p.returncode, p.stdout, p.stderr


def single(text):
    """The single-precision value that text reads as."""
    return struct.unpack("<f", struct.pack("<f", float(text)))[0]


def table(err):
    """Standard error of a run with --passes, split: the header's fields, the
    passes as (n, sum, difference or None, error), the notes (the lines that
    begin with #) and the rest (the fault report's lines)."""
    lines = err.decode("ascii").splitlines()
    header = lines[0].split()
    passes, notes, rest = [], [], []
    for line in lines[1:]:
        fields = line.split()
        if line.startswith("#"):
            notes.append(line)
        elif re.fullmatch(r"-?\d+", fields[0]) and len(fields) == 4:
            n, s, d, e = fields
            passes.append((int(n), single(s), None if d == "-" else float(d), float(e)))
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

    def test_the_script_reads_the_programs_coefficients(self):
        # The integral of the same polynomial from its decimals, in doubles
        # by Simpson's rule, agrees to the doubles' accuracy: the script has
        # every term, with its sign and power.
        p1 = [0.0005391, -0.987, 8.745, -25.699, 33.878, -20.74, 4.807]
        p2 = [-0.007607, 4.535, -24.314, 40.791, -24.328, 1.11, 2.26]
        k, b, steps = 222.8826151560178, 1.346, 20000

        def f(t):
            return k * sum((c1 - c2) * t ** i for i, (c1, c2) in enumerate(zip(p1, p2))) ** 2

        h = b / steps
        simpson = h / 3 * (f(0) + f(b) + sum((4 if i % 2 else 2) * f(i * h) for i in range(1, steps)))
        self.assertAlmostEqual(float(true_value.true_value()), simpson, places=11)


class Passes(unittest.TestCase):
    def test_every_reference_run(self):
        expected_value = true_value.digits(true_value.true_value(), 20)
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
                    self.assertEqual(header, HEADER + [expected_value])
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
                    # A run that the count stops says so, and only such a run.
                    eps = single(data.split()[1])
                    stopped = bool(passes) and passes[-1][0] > 16383 and passes[-1][2] > eps
                    self.assertEqual([n for n in notes if n.startswith("# stopped by the count")],
                                     ["# stopped by the count: 2 * %d would pass 32767, and the last "
                                      "two passes still differ by more than the precision"
                                      % passes[-1][0]] if stopped else [])

    def test_the_fixture_is_what_the_program_writes(self):
        # The page's table is held against it.
        with open(os.path.join(os.path.dirname(__file__), "fixtures", "passes.tsv")) as f:
            held = [line.rstrip("\n").split("\t") for line in f if not line.startswith("#")]
        self.assertEqual(make_passes_fixture.rows(command()), held)

    def check_columns(self, passes):
        """The difference is that of the pass's sum from the one before it, a
        dash for the first; the error is the sum's, against the true value."""
        value = float(true_value.true_value())
        for k, (n, s, d, e) in enumerate(passes):
            if k == 0:
                self.assertIsNone(d)
            else:
                self.assertAlmostEqual(d, abs(s - passes[k - 1][1]), delta=abs(d) * 1e-8)
            self.assertAlmostEqual(e, s - value, delta=max(abs(e) * 1e-8, 1e-15))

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
        self.assertEqual(err.decode().splitlines()[0].split()[:4], HEADER[:4])
        self.assertEqual(err.split(b"\n", 1)[1], fault_report("Domain"))

    def test_the_option_among_ignored_arguments(self):
        status, out, err = run_with(["x", "--passes", "-"], b"10 0.01\n")
        self.assertEqual((status, out), run_with([], b"10 0.01\n")[:2])
        self.assertEqual([p[0] for p in table(err)[1]], [10, 20, 40])
        # --help and --version still answer first, without a dialogue.
        status, out, err = run_with(["--passes", "--version"], b"")
        self.assertEqual((status, err), (0, b""))
        self.assertTrue(out.startswith(b"7-3 "))

    def test_a_table_that_cannot_be_written_is_a_failure(self):
        with open("/dev/full", "wb") as full:
            p = subprocess.run(command() + ["--passes"], input=b"10 0.01\n", stdout=subprocess.PIPE,
                               stderr=full, env=environment(), timeout=60)
        self.assertEqual((p.returncode, p.stdout), (3, b""))


if __name__ == "__main__":
    unittest.main()
