"""Runs one test module as ctest's test: its status is 0 when every test
passed, 1 when one failed, and SKIPPED (ctest's SKIP_RETURN_CODE) when the
module ran no test at all, so that a suite that cannot run here shows as
skipped in ctest's summary instead of as passed.

    python3 suite.py terminal_test"""
import sys
import unittest

SKIPPED = 77


def main(module):
    tests = unittest.defaultTestLoader.loadTestsFromName(module)
    result = unittest.TextTestRunner(verbosity=2).run(tests)
    if not result.wasSuccessful():
        return 1
    return SKIPPED if result.testsRun == len(result.skipped) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
