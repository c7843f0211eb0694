"""Runs one test module as ctest's test: its status is 0 when every test
passed, 1 when one failed, and SKIPPED (ctest's SKIP_RETURN_CODE) when a
case could not run for want of a tool or a file the machine lacks
(needs.py), which it names last, or when the module ran no test at all,
so that ctest's summary shows the suite as skipped instead of as passed.

    python3 suite.py terminal_test"""
import collections
import sys
import unittest

import needs

SKIPPED = 77


def main(module):
    tests = unittest.defaultTestLoader.loadTestsFromName(module)
    result = unittest.TextTestRunner(verbosity=2).run(tests)
    if not result.wasSuccessful():
        return 1
    lacking = collections.Counter(needs.lacking(result))
    for reason, cases in lacking.items():
        print(f"{module}: {cases} {'case' if cases == 1 else 'cases'} skipped, {reason}", file=sys.stderr)
    return SKIPPED if lacking or result.testsRun == len(result.skipped) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
