"""A skipped case says so: suite.py reports a suite whose case cannot run
for want of a tool to ctest as skipped, naming what is missing, while a
case that does not apply to the build leaves its suite passed; and
.ci/no_skips, which CI runs every ctest through, fails when ctest skips
a test."""
import os
import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = pathlib.Path(__file__).resolve().parent
NO_SKIPS = HERE.parent / ".ci" / "no_skips"
CMAKE = os.environ.get("CMAKE", "cmake")
CTEST = os.environ.get("CTEST", "ctest")
GENERATOR = os.environ.get("GENERATOR", "Ninja")

PASSES = "    def test_passes(self):\n        pass\n"
# A command no machine has.
LACKING = '    @needs.unless_installed({"7-3-no-such-tool": "no-such-package"})\n' \
          '    def test_lacks_a_tool(self):\n        pass\n'
NOT_HERE = '    @unittest.skip("does not apply to this build")\n' \
           '    def test_does_not_apply(self):\n        pass\n'
FAILS = "    def test_fails(self):\n        self.fail('planted')\n"


def module(folder, name, *cases):
    """A test module of one class with cases, written into folder."""
    text = "import unittest\n\nimport needs\n\n\nclass Cases(unittest.TestCase):\n" + "".join(cases)
    (pathlib.Path(folder) / f"{name}.py").write_text(text)


def run_suite(folder, name):
    env = dict(os.environ, PYTHONPATH=folder)
    return subprocess.run([sys.executable, str(HERE / "suite.py"), name], capture_output=True, text=True,
                          env=env, timeout=60)


class Suite(unittest.TestCase):
    def test_status_of_each_kind_of_suite(self):
        cases = [
            ("passed", (PASSES, NOT_HERE), 0),
            ("lacking", (PASSES, LACKING), 77),
            ("failed", (FAILS, LACKING), 1),
            ("nothing_run", (NOT_HERE,), 77),
        ]
        with tempfile.TemporaryDirectory() as folder:
            for name, parts, status in cases:
                with self.subTest(suite=name):
                    module(folder, name, *parts)
                    done = run_suite(folder, name)
                    self.assertEqual(done.returncode, status, done.stderr)

    def test_the_reason_is_said_last(self):
        with tempfile.TemporaryDirectory() as folder:
            module(folder, "lacking", PASSES, LACKING)
            done = run_suite(folder, "lacking")
            self.assertEqual(done.stderr.splitlines()[-1],
                             "lacking: 1 case skipped, cannot run here, for want of 7-3-no-such-tool (no-such-package)")


class NoSkips(unittest.TestCase):
    def project(self, folder, suite):
        """A ctest project of one test, suite.py run on the module suite."""
        (pathlib.Path(folder) / "CMakeLists.txt").write_text(textwrap.dedent(f"""\
            cmake_minimum_required(VERSION 3.20)
            project(skips NONE)
            enable_testing()
            add_test(NAME {suite} COMMAND "{sys.executable}" "{HERE / 'suite.py'}" {suite})
            set_tests_properties({suite} PROPERTIES SKIP_RETURN_CODE 77 ENVIRONMENT "PYTHONPATH={folder}")
            """))
        build = os.path.join(folder, "build")
        subprocess.run([CMAKE, "-S", folder, "-B", build, "-G", GENERATOR], capture_output=True, check=True, timeout=120)
        return subprocess.run([str(NO_SKIPS), CTEST, "--test-dir", build, "--output-on-failure"],
                              capture_output=True, text=True, timeout=120)

    def test_a_skipped_test_fails_ci(self):
        with tempfile.TemporaryDirectory() as folder:
            module(folder, "lacking", PASSES, LACKING)
            done = self.project(folder, "lacking")
            self.assertNotEqual(done.returncode, 0, done.stdout)
            self.assertIn("lacking (Skipped)", done.stdout)
            self.assertIn("for want of 7-3-no-such-tool (no-such-package)", done.stdout)

    def test_tests_that_all_ran_pass(self):
        with tempfile.TemporaryDirectory() as folder:
            module(folder, "passed", PASSES, NOT_HERE)
            done = self.project(folder, "passed")
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_a_failure_still_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            module(folder, "failed", FAILS)
            self.assertNotEqual(self.project(folder, "failed").returncode, 0)


if __name__ == "__main__":
    unittest.main()
