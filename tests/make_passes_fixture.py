#!/usr/bin/env python3
"""Writes tests/fixtures/passes.tsv: the table of passes of every reference
run of runs.tsv as `7-3 --passes` writes it, one line per pass, so that the
page's table can be held against the command line's.  passes_test.py checks
that the program still writes it and that its columns are right.

usage: tests/make_passes_fixture.py [PROGRAM]   (default build/7-3)"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
HEAD = ["# The table of passes of each reference run of runs.tsv, as `7-3 --passes` writes it",
        "# (tests/make_passes_fixture.py): standard input (C escapes), then the fields of",
        "# each pass's line: n, sum, difference, method, rounding, order, predicted, extrapolated."]


def rows(command):
    """The rows, from the program run by command (a list)."""
    rows = []
    with open(os.path.join(HERE, "fixtures", "runs.tsv")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            stdin_text = line.split("\t")[0]
            data = stdin_text.encode().decode("unicode_escape").encode("latin-1")
            err = subprocess.run(command + ["--passes"], input=data, capture_output=True,
                                 env=dict(os.environ, LC_ALL="C"), timeout=60).stderr
            for pass_line in err.decode("ascii").splitlines():
                fields = pass_line.split()
                if len(fields) == 8 and fields[0].lstrip("-").isdigit():
                    rows.append([stdin_text] + fields)
    return rows


if __name__ == "__main__":
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "7-3")
    with open(os.path.join(HERE, "fixtures", "passes.tsv"), "w") as f:
        f.write("\n".join(HEAD + ["\t".join(r) for r in rows([program])]) + "\n")
