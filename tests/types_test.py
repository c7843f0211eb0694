"""The software extended type against the x87 unit: the integrand at every
abscissa of deep runs, and whole runs, byte for byte.  (The reference runs
of runs_test are made with both.)"""
import os
import random
import subprocess
import unittest

from program import RUNNER, SOFT_PROGRAM, run

F_TABLE = os.environ.get("SEVEN_THREE_F_TABLE")
SOFT_F_TABLE = os.environ.get("SEVEN_THREE_SOFT_F_TABLE")


def f_table(program, start):
    return subprocess.run(RUNNER + [program, str(start)], capture_output=True, check=True, timeout=120).stdout


@unittest.skipUnless(F_TABLE and SOFT_F_TABLE, "needs both extended types")
class Integrand(unittest.TestCase):
    def test_every_abscissa_of_deep_runs(self):
        # Start counts 1, 3, 5, 7 and 9 reach every pass up to 16384
        # subintervals, well over 100,000 abscissas.
        for start in (1, 3, 5, 7, 9, 10):
            with self.subTest(start=start):
                hardware, software = f_table(F_TABLE, start), f_table(SOFT_F_TABLE, start)
                self.assertGreater(len(hardware), 0)
                if hardware != software:
                    first = next(a for a, b in zip(hardware.splitlines(), software.splitlines()) if a != b)
                    self.fail("first difference at %r" % first)


@unittest.skipUnless(SOFT_PROGRAM, "needs both extended types")
class WholeRuns(unittest.TestCase):
    def test_random_and_edge_inputs_give_the_same_bytes(self):
        rng = random.Random(20261222)
        counts = ["0", "1", "2", "3", "7", "10", "100", "1000", "16384", "20000", "32767", "-1", "-5",
                  "65536", "40000", "x"]
        precisions = ["0", "0.01", "1e-3", "0.5", "3", "-1", "1e-40", "1e-46", "2e4932", "-2e4932",
                      "1e4933", "99999997952", "3.4028235e38", "3.4028236e38", "nan", ",5", "1e-4951"]
        inputs = [(c, p) for c in counts[:4] for p in precisions]
        for _ in range(60):
            count = rng.choice(counts + [str(rng.randint(-40000, 40000))])
            precision = rng.choice(precisions + ["%.*e" % (rng.randint(0, 20), 10 ** rng.uniform(-8, 2))])
            inputs.append((count, precision))
        for count, precision in inputs:
            data = ("%s\n%s\n" % (count, precision)).encode()
            with self.subTest(input=data):
                self.assertEqual(run(data, program=SOFT_PROGRAM), run(data))


if __name__ == "__main__":
    unittest.main()
