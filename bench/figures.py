#!/usr/bin/env python3
"""The program's speed at both ends, as ratios against programs measured in
the same run: instructions per rectangle against the hand-written loop (the
floor) and the plain float/double port; instructions per digit and per blank
of the scanner; the instructions of a run that faults at once against
/bin/true, and of a short run against the plain port; and the whole-process
time of a short run against the plain port.  Instruction counts come from
callgrind and repeat exactly; the times are medians and vary.

usage: bench/figures.py BUILD_DIR [--check]

With --check, fails when a figure is past its limit."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

DEEP = b"1\n-1\n"          # fifteen passes, 1 to 16384: 32767 rectangles
ONE = b"1\n1e10\n"         # one pass of one rectangle
FAULT = b"0\n0.01\n"       # a division by zero in the first pass
SHORT = b"1000\n0.1\n"     # two passes
DIGITS = 1_000_000
BLANKS = 1_000_000

# (figure, limit, what it is)
LIMITS = [
    ("rectangle / hand loop", 1.03, "the loop stays at the floor of its operations"),
    ("fault run / true", 2.5, "the program starts like a C program"),
    ("short run / plain port (instructions)", 1.0, "a short run costs less than the plain port's"),
    ("digit", 25, "instructions per digit of a long precision"),
    ("blank", 12, "instructions per blank between the numbers"),
]


def instructions(command, stdin_bytes):
    with tempfile.TemporaryFile() as f:
        f.write(stdin_bytes)
        f.seek(0)
        p = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + command,
                           stdin=f, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           env={"LC_ALL": "C", "PATH": os.environ.get("PATH", "")})
    for line in p.stderr.decode().splitlines():
        if "Collected :" in line:
            return int(line.split(":")[-1])
    raise RuntimeError("no count from callgrind for %s" % command)


def per_rectangle(command):
    return (instructions(command, DEEP) - instructions(command, ONE)) / 32766


def answer(command, stdin_bytes):
    out = subprocess.run(command, input=stdin_bytes, capture_output=True, env={"LC_ALL": "C"}).stdout
    return out.split(b"i=")[-1].split()[0] if b"i=" in out else out.split()[-1]


def median_time(command, stdin_bytes, runs=201):
    times = []
    with tempfile.TemporaryFile() as f:
        f.write(stdin_bytes)
        for _ in range(runs):
            f.seek(0)
            start = time.perf_counter()
            subprocess.run(command, stdin=f, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            times.append(time.perf_counter() - start)
    return sorted(times)[runs // 2]


def main():
    build = sys.argv[1]
    check = "--check" in sys.argv[2:]
    program = [os.path.join(build, "7-3")]
    soft = [os.path.join(build, "7-3-soft")]
    hand = [os.path.join(build, "hand_loop")]
    plain = [os.path.join(build, "plain_port")]
    true = [shutil.which("true")]

    if answer(hand, DEEP) != answer(program, DEEP):
        sys.exit("the hand-written loop does not give the program's answer")

    figures = {}
    rect = per_rectangle(program)
    figures["rectangle"] = rect
    figures["rectangle / hand loop"] = rect / per_rectangle(hand)
    figures["rectangle / plain port"] = rect / per_rectangle(plain)
    if os.path.exists(soft[0]):
        figures["rectangle, software type / x87 unit"] = per_rectangle(soft) / rect
    base = instructions(program, b"10\n1e99999\n")
    figures["digit"] = (instructions(program, b"10\n1" + b"0" * DIGITS + b"\n") - base) / DIGITS
    base = instructions(program, b"10\n1e10\n")
    figures["blank"] = (instructions(program, b"10\n" + b" " * BLANKS + b"1e10\n") - base) / BLANKS
    figures["fault run / true"] = instructions(program, FAULT) / instructions(true, b"")
    figures["short run / plain port (instructions)"] = instructions(program, SHORT) / instructions(plain, SHORT)
    figures["short run / plain port (time)"] = median_time(program, SHORT) / median_time(plain, SHORT)

    failed = False
    for name, value in figures.items():
        limit = next((l for n, l, _ in LIMITS if n == name), None)
        over = limit is not None and value > limit
        failed |= over
        print("%-40s %8.2f%s" % (name, value, "" if limit is None else "   (limit %g%s)" % (limit, ", OVER" if over else "")))
    if check and failed:
        sys.exit("a figure is past its limit")


if __name__ == "__main__":
    main()
