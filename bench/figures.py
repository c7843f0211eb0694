#!/usr/bin/env python3
"""The program's speed at both ends, as ratios against programs measured in
the same run: instructions per rectangle against the hand-written loop (the
floor), the plain float/double port with pow and the same port with
products; the software type against the x87 unit, in instructions and in
time, and its WebAssembly build under node against it natively;
instructions per digit and per blank of the scanner; the instructions of a
run that faults at once against /bin/true, in the C locale and in a user's
environment; and a short run against the two ports, in instructions and in
whole-process time.  Instruction counts come from callgrind and repeat
exactly; the times are medians or bests and vary.

usage: bench/figures.py BUILD_DIR [--check]

With --check, fails when a figure is past its limit, or differs from what
the table of doc/speed.md states for it by more than the figure's noise, so that a
stale figure fails.  The WebAssembly figure needs emscripten's em++ and
node; without them it is skipped with a message."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

DEEP = b"1\n-1\n"          # fifteen passes, 1 to 16384: 32767 rectangles
ONE = b"1\n1e10\n"         # one pass of one rectangle
FAULT = b"0\n0.01\n"       # a division by zero in the first pass
SHORT = b"1000\n0.1\n"     # two passes
TABLE = b"1\n1e-9\n"       # the deep run with --passes: fifteen passes and their table
DIGITS = 1_000_000
BLANKS = 1_000_000

C_LOCALE = {"LC_ALL": "C"}
# A user at a terminal: the settings a login shell leaves.
USER = {"TERM": "xterm-256color", "LANG": "C.UTF-8"}

# figure: (the row of doc/speed.md's table, limit or None, noise).  The noise is the
# relative difference allowed between a measurement and the table's
# statement of it: instruction counts repeat, the times vary from run to
# run and from machine to machine.
COUNT, TIME = 0.03, 0.5
FIGURES = {
    "rectangle / hand loop": ("instructions per rectangle, against the hand-written loop", 1.03, COUNT),
    "rectangle / plain port": ("instructions per rectangle, against the plain port (`pow`)", None, COUNT),
    "rectangle / product port": ("instructions per rectangle, against the product port", None, COUNT),
    # 1,250 instructions a rectangle against the x87 unit's 65.
    "software type / x87 unit (instructions)": ("instructions per rectangle, software type against the x87 unit", 19.2, COUNT),
    "software type / x87 unit (time)": ("time per rectangle, software type against the x87 unit", None, TIME),
    "WebAssembly / software type (time)": ("time per rectangle, WebAssembly under node against the native software type", 3.0, TIME),
    # Held to its limit only: a time in milliseconds is the machine's.
    "deep run with --passes (ms)": (None, 500, None),
    "deep run with --passes / without (time)": ("a deep run (`1`, `1e-9`) with `--passes`, against the same run without it, whole process time", None, TIME),
    "digit": ("instructions per digit of a long precision", 25, COUNT),
    "blank": ("instructions per blank between the two numbers", 12, COUNT),
    "fault run / true (C locale)": ("a run that faults at once, against `/bin/true`, in `env -i LC_ALL=C`", 2.5, COUNT),
    "fault run / true (user)": ("a run that faults at once, against `/bin/true`, in a user's environment", 2.5, COUNT),
    "short run / plain port (instructions)": ("a short run (`1000`, `0.1`), against the plain port, in instructions", 1.0, COUNT),
    "short run / product port (instructions)": ("the same short run against the product port, in instructions", None, COUNT),
    "short run / plain port (time)": ("the same short run, whole process time, against the plain port", None, TIME),
    "short run / product port (time)": ("the same short run, whole process time, against the product port", None, TIME),
}


def readme_figures(path):
    """The rows of doc/speed.md's table: its text of a row, and the value it states."""
    stated = {}
    for line in open(path, encoding="utf-8"):
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) == 3 and re.fullmatch(r"[0-9.]+", cells[1]):
            stated[cells[0]] = float(cells[1])
    return stated


def instructions(command, stdin_bytes, env=None):
    environment = dict(C_LOCALE if env is None else env, PATH=os.environ.get("PATH", ""))
    with tempfile.TemporaryFile() as f:
        f.write(stdin_bytes)
        f.seek(0)
        p = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + command,
                           stdin=f, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=environment)
    for line in p.stderr.decode().splitlines():
        if "Collected :" in line:
            return int(line.split(":")[-1])
    raise RuntimeError("no count from callgrind for %s" % command)


def per_rectangle(command):
    return (instructions(command, DEEP) - instructions(command, ONE)) / 32766


def answer(command, stdin_bytes):
    out = subprocess.run(command, input=stdin_bytes, capture_output=True, env={"LC_ALL": "C"}).stdout
    return out.split(b"i=")[-1].split()[0] if b"i=" in out else out.split()[-1]


def median_times(commands, stdin_bytes, runs=201):
    """The median wall time of each command's whole process on stdin_bytes.
    The commands take turns, run by run, so that whatever else the machine
    does at a moment weighs on each of them alike and their ratios hold."""
    times = [[] for _ in commands]
    with tempfile.TemporaryFile() as f:
        f.write(stdin_bytes)
        for _ in range(runs):
            for command, taken in zip(commands, times):
                f.seek(0)
                start = time.perf_counter()
                subprocess.run(command, stdin=f, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                taken.append(time.perf_counter() - start)
    return [sorted(taken)[runs // 2] for taken in times]


def best_time_on_one_core(command, stdin_bytes, runs=21):
    """The best wall time of command's whole process on stdin_bytes, in
    milliseconds, the process held to one processor."""
    cpu = min(os.sched_getaffinity(0))
    best = None
    with tempfile.TemporaryFile() as f:
        f.write(stdin_bytes)
        for _ in range(runs):
            f.seek(0)
            start = time.perf_counter()
            subprocess.run(command, stdin=f, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           preexec_fn=lambda: os.sched_setaffinity(0, {cpu}))
            took = (time.perf_counter() - start) * 1000
            best = took if best is None else min(best, took)
    return best


def deep_run(command, repetitions=0):
    """The deep run's sum by its bits, and its best time per rectangle in ns."""
    out = subprocess.run(command + [str(repetitions)], capture_output=True, check=True).stdout.split()
    return out[0].decode(), float(out[1]) if repetitions else None


def webassembly_deep_run(build):
    """bench/deep_run.cpp built by em++ for node, or None where either is missing."""
    emxx, node = shutil.which("em++"), shutil.which("node")
    if not emxx or not node:
        print("skipped: the WebAssembly deep run needs em++ (emscripten) and node")
        return None
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(build, "deep_run_wasm.js")
    env = dict(os.environ)
    if os.path.isdir("/usr/share/nodejs/acorn"):  # as web/page.cmake says why
        env["NODE_PATH"] = "/usr/share/nodejs"
    subprocess.run([emxx, "-O2", "-std=c++20", "-DSEVEN_THREE_SOFT_EXT", "-I" + os.path.join(source, "src"),
                    "-include", os.path.join(source, "web", "bit_cast.h"), "-ffp-contract=off", "-fno-fast-math",
                    os.path.join(source, "bench", "deep_run.cpp"), os.path.join(source, "src", "extended", "softext.cpp"),
                    os.path.join(source, "bench", "deep_run_fault_web.cpp"),
                    "-sENVIRONMENT=node", "-sSINGLE_FILE=1", "-o", out], check=True, env=env)
    return [node, out]


def main():
    build = sys.argv[1]
    check = "--check" in sys.argv[2:]
    program = [os.path.join(build, "7-3")]
    soft = [os.path.join(build, "7-3-soft")]
    hand = [os.path.join(build, "hand_loop")]
    plain = [os.path.join(build, "plain_port")]
    products = [os.path.join(build, "plain_products")]
    x87_run = [os.path.join(build, "deep_run")]
    soft_run = [os.path.join(build, "deep_run_soft")]
    true = [shutil.which("true")]

    # The floor computes the program's sum to the bit: its bits against the
    # program's own functions' with each type, and its printed answer.
    hand_bits = answer(hand, DEEP).decode()
    for run in (x87_run, soft_run):
        if deep_run(run)[0] != hand_bits:
            sys.exit("the hand-written loop's sum %s is not %s's" % (hand_bits, run[0]))
    if answer(program, DEEP).decode() != "%f" % float.fromhex(hand_bits):
        sys.exit("the hand-written loop does not give the program's answer")

    figures = {}
    rect = per_rectangle(program)
    figures["rectangle"] = rect
    figures["rectangle / hand loop"] = rect / per_rectangle(hand)
    figures["rectangle / plain port"] = rect / per_rectangle(plain)
    figures["rectangle / product port"] = rect / per_rectangle(products)
    figures["software type / x87 unit (instructions)"] = per_rectangle(soft) / rect
    soft_time = deep_run(soft_run, 101)[1]
    figures["software type / x87 unit (time)"] = soft_time / deep_run(x87_run, 101)[1]
    # The slower type's, for the platforms that have only the software type.
    with_table, without = max((best_time_on_one_core(run + ["--passes"], TABLE), best_time_on_one_core(run, TABLE))
                              for run in (program, soft))
    figures["deep run with --passes (ms)"] = with_table
    figures["deep run with --passes / without (time)"] = with_table / without
    wasm = webassembly_deep_run(build)
    if wasm:
        bits, wasm_time = deep_run(wasm, 101)
        if bits != hand_bits:
            sys.exit("the WebAssembly deep run's sum %s is not the program's %s" % (bits, hand_bits))
        figures["WebAssembly / software type (time)"] = wasm_time / soft_time
    base = instructions(program, b"10\n1e99999\n")
    figures["digit"] = (instructions(program, b"10\n1" + b"0" * DIGITS + b"\n") - base) / DIGITS
    base = instructions(program, b"10\n1e10\n")
    figures["blank"] = (instructions(program, b"10\n" + b" " * BLANKS + b"1e10\n") - base) / BLANKS
    figures["fault run / true (C locale)"] = instructions(program, FAULT) / instructions(true, b"")
    with tempfile.TemporaryDirectory() as home:
        user = dict(USER, HOME=home)
        figures["fault run / true (user)"] = instructions(program, FAULT, user) / instructions(true, b"", user)
    figures["short run / plain port (instructions)"] = instructions(program, SHORT) / instructions(plain, SHORT)
    figures["short run / product port (instructions)"] = instructions(program, SHORT) / instructions(products, SHORT)
    short_time, plain_time, products_time = median_times([program, plain, products], SHORT)
    figures["short run / plain port (time)"] = short_time / plain_time
    figures["short run / product port (time)"] = short_time / products_time

    readme = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "doc", "speed.md")
    stated = readme_figures(readme)
    failed = []
    for name, value in figures.items():
        row, limit, noise = FIGURES.get(name, (None, None, None))
        notes = []
        if limit is not None:
            notes.append("limit %g" % limit)
            if value > limit:
                failed.append("%s: %.3g is past its limit %g" % (name, value, limit))
                notes.append("OVER")
        if row is not None:
            if row not in stated:
                failed.append("%s: the table of doc/speed.md has no row \"%s\"" % (name, row))
            else:
                notes.append("stated %g" % stated[row])
                # The table rounds to two or three figures: half its last
                # digit is allowed besides the noise.
                decimals = len(("%g" % stated[row]).partition(".")[2])
                if abs(value - stated[row]) > noise * stated[row] + 0.5 * 10 ** -decimals:
                    failed.append("%s: measured %.3g, doc/speed.md states %g" % (name, value, stated[row]))
                    notes.append("STALE")
        print("%-42s %8.2f%s" % (name, value, "   (%s)" % ", ".join(notes) if notes else ""))
    if check and failed:
        sys.exit("\n".join(failed))


if __name__ == "__main__":
    main()
