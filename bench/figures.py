#!/usr/bin/env python3
"""The program's speed at both ends, as ratios against programs measured in
the same run: instructions per rectangle with each type, and against the
hand-written loop (the program's loop written out plainly, the reference it
must not exceed), the plain float/double port with pow and the same port
with products; the software type against the x87 unit, in instructions and
in time, and its WebAssembly build under node against it natively;
instructions per digit and per blank of the scanner; the instructions of a
run that faults at once against /bin/true, in the C locale and in a user's
environment (with a locale of the archive, with C.UTF-8, and the package's
program linked against the shared C library where it is built); and a
short run against the two ports, in instructions and in whole-process time.
Instruction counts come from callgrind and repeat exactly; a time is the
median of the ratios of paired runs that take turns, stated with its spread
(the quartiles), and varies.

usage: bench/figures.py BUILD_DIR [--check] [--clang CLANG_BUILD_DIR]

With --clang, also counts the instructions per rectangle of the program
built by clang in CLANG_BUILD_DIR (CXX=clang++), which must give the same
answer; its count is reported, not held.

The figures that doc/speed.md states are those of the build type that
STATED_BUILD_TYPE names, the build's default; with --check, a build of
another type is refused with that reason, since its code and its counts
differ.

With --check, fails when a figure is past its limit, or differs from what
the table of doc/speed.md states for it by more than the figure's noise, so that a
stale figure fails.  The WebAssembly figure needs emscripten (the build's
target deep_run_web) and node; without them it is skipped with a message."""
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
# A user at a terminal: the settings a login shell leaves, with a locale of
# the system's locale archive; and the same with C.UTF-8, which glibc keeps
# as a folder of its own.
USER = {"TERM": "xterm-256color", "LANG": "en_US.UTF-8"}
USER_C_UTF8 = {"TERM": "xterm-256color", "LANG": "C.UTF-8"}

# figure: (the row of doc/speed.md's table, limit or None, noise).  The noise is the
# relative difference allowed between a measurement and the table's
# statement of it: instruction counts repeat, the times vary from run to
# run and from machine to machine.
# A time is the median of the ratios of paired runs that take turns, held
# to a quarter of the smaller of the statement and the measurement, so that
# a statement 30% off either way fails.
COUNT, TIME = 0.03, 0.25
# The build type whose figures doc/speed.md states.
STATED_BUILD_TYPE = "RelWithDebInfo"
FIGURES = {
    "rectangle": ("instructions per rectangle, the x87 unit", 66, COUNT),
    # Reported, not held: the same answers are what is held of clang's build.
    "rectangle (clang)": (None, None, None),
    "rectangle (software type)": ("instructions per rectangle, the software type", 1000, COUNT),
    "rectangle / hand loop": ("instructions per rectangle, against the hand-written loop", 1.03, COUNT),
    "rectangle / plain port": ("instructions per rectangle, against the plain port (`pow`)", None, COUNT),
    "rectangle / product port": ("instructions per rectangle, against the product port", None, COUNT),
    "software type / x87 unit (instructions)": ("instructions per rectangle, software type against the x87 unit", None, COUNT),
    "software type / x87 unit (time)": ("time per rectangle, software type against the x87 unit", None, TIME),
    "WebAssembly / software type (time)": ("time per rectangle, WebAssembly under node against the native software type", 3.0, TIME),
    # Held to its limit only: a time in milliseconds is the machine's.
    "deep run with --passes (ms)": (None, 500, None),
    "deep run with --passes / without (time)": ("a deep run (`1`, `1e-9`) with `--passes`, against the same run without it, whole process time", None, TIME),
    "digit": ("instructions per digit of a long precision", 25, COUNT),
    "blank": ("instructions per blank between the two numbers", 12, COUNT),
    "fault run / true (C locale)": ("a run that faults at once, against `/bin/true`, in `env -i LC_ALL=C`", 2.5, COUNT),
    "fault run / true (user)": ("a run that faults at once, against `/bin/true`, in a user's environment", 1.0, COUNT),
    "fault run / true (C.UTF-8)": ("the same with `LANG=C.UTF-8`", 1.3, COUNT),
    "fault run / true (package, user)": ("the same in a user's environment, the package's program (shared C library)", None, COUNT),
    "short run / plain port (instructions)": ("a short run (`1000`, `0.1`), against the plain port, in instructions", 1.0, COUNT),
    "short run / product port (instructions)": ("the same short run against the product port, in instructions", None, COUNT),
    "short run / plain port (time)": ("the same short run, whole process time, against the plain port", None, TIME),
    "short run / product port (time)": ("the same short run, whole process time, against the product port", None, TIME),
}


def readme_figures(path):
    """The rows of doc/speed.md's table: its text of a row, and the value it
    states (a time followed by its spread, "6.3 (6.1–6.6)")."""
    stated = {}
    for line in open(path, encoding="utf-8"):
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) == 3:
            m = re.fullmatch(r"([0-9.]+)(?: \([0-9.]+–[0-9.]+\))?", cells[1])
            if m:
                stated[cells[0]] = float(m.group(1))
    return stated


def build_type(build):
    """The build type of the build folder, as its cache gives it: the one
    given with -DCMAKE_BUILD_TYPE, or, given none, the top CMakeLists.txt's
    default, RelWithDebInfo; None for a folder that CMake did not make."""
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
            for line in cache:
                if line.startswith("CMAKE_BUILD_TYPE:"):
                    return line.partition("=")[2].strip() or "RelWithDebInfo"
    except FileNotFoundError:
        return None
    return "RelWithDebInfo"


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


def paired_ratio(first, second, pairs):
    """first() / second(), two timings, over pairs runs that take turns, so
    that whatever else the machine does at a moment weighs on both alike:
    the median of the pairs' ratios, and its spread, the quartiles."""
    ratios = []
    for _ in range(pairs):
        a = first()
        ratios.append(a / second())
    ratios.sort()
    return ratios[pairs // 2], (ratios[pairs // 4], ratios[(3 * pairs) // 4])


def on_one_processor():
    """A preexec_fn that holds the process to the first processor this one
    may use.  Both sides of a timed pair then run on the same processor:
    left to the scheduler, a pair's two runs land on processors of other
    speeds, caches and loads, and a ratio moved by a third from one
    measurement to the next."""
    cpu = min(os.sched_getaffinity(0))
    return lambda: os.sched_setaffinity(0, {cpu})


def process_time(command, stdin_bytes):
    """A timing: the wall time of command's whole process on stdin_bytes,
    on one processor."""
    def timed():
        with tempfile.TemporaryFile() as f:
            f.write(stdin_bytes)
            f.seek(0)
            start = time.perf_counter()
            subprocess.run(command, stdin=f, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           preexec_fn=on_one_processor())
            return time.perf_counter() - start
    return timed


def deep_run_time(command):
    """A timing: the best of three deep runs in one process, per rectangle,
    on one processor."""
    return lambda: deep_run(command, 3, on_one_processor())[1]


def has_locale(name):
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    return name.lower().replace("utf-8", "utf8") in [l.lower() for l in listed]


def best_time_on_one_core(command, stdin_bytes, runs=21):
    """The best wall time of command's whole process on stdin_bytes, in
    milliseconds, the process held to one processor."""
    best = None
    with tempfile.TemporaryFile() as f:
        f.write(stdin_bytes)
        for _ in range(runs):
            f.seek(0)
            start = time.perf_counter()
            subprocess.run(command, stdin=f, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           preexec_fn=on_one_processor())
            took = (time.perf_counter() - start) * 1000
            best = took if best is None else min(best, took)
    return best


def deep_run(command, repetitions=0, preexec_fn=None):
    """The deep run's sum by its bits, and its best time per rectangle in ns."""
    out = subprocess.run(command + [str(repetitions)], capture_output=True, check=True,
                         preexec_fn=preexec_fn).stdout.split()
    return out[0].decode(), float(out[1]) if repetitions else None


def webassembly_deep_run(build):
    """bench/deep_run.cpp as WebAssembly for node, built by the build's target
    deep_run_web (which emcmake configures), or None where emscripten or
    node is missing.  Node compiles the loop at its top tier from the
    start (--no-wasm-dynamic-tiering): left to tier up when it has run
    enough, the loop is timed in the baseline compiler's code in some runs
    and not in others, depending on when the optimised code is ready."""
    node = shutil.which("node")
    built = node and subprocess.run(["cmake", "--build", build, "--target", "deep_run_web"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
    if not built:
        print("skipped: the WebAssembly deep run needs emscripten (the target deep_run_web) and node")
        return None
    return [node, "--no-wasm-dynamic-tiering", os.path.join(build, "deep_run_web", "deep_run_node.js")]


def main():
    build = sys.argv[1]
    check = "--check" in sys.argv[2:]
    clang_build = sys.argv[sys.argv.index("--clang") + 1] if "--clang" in sys.argv[2:-1] else None
    if check:
        for folder in [build] + ([clang_build] if clang_build else []):
            kind = build_type(folder)
            if kind is None:
                sys.exit("%s is no folder that CMake configured" % folder)
            if kind != STATED_BUILD_TYPE:
                sys.exit("%s is a %s build: the figures of doc/speed.md are those of a %s build "
                         "(cmake -DCMAKE_BUILD_TYPE=%s), and another build's code gives other counts"
                         % (folder, kind, STATED_BUILD_TYPE, STATED_BUILD_TYPE))
    program = [os.path.join(build, "7-3")]
    soft = [os.path.join(build, "7-3-soft")]
    hand = [os.path.join(build, "hand_loop")]
    plain = [os.path.join(build, "plain_port")]
    products = [os.path.join(build, "plain_products")]
    x87_run = [os.path.join(build, "deep_run")]
    soft_run = [os.path.join(build, "deep_run_soft")]
    true = [shutil.which("true")]

    # The hand-written loop computes the program's sum to the bit: its bits
    # against the program's own functions' with each type, and its printed
    # answer.
    hand_bits = answer(hand, DEEP).decode()
    for run in (x87_run, soft_run):
        if deep_run(run)[0] != hand_bits:
            sys.exit("the hand-written loop's sum %s is not %s's" % (hand_bits, run[0]))
    if answer(program, DEEP).decode() != "%f" % float.fromhex(hand_bits):
        sys.exit("the hand-written loop does not give the program's answer")

    figures, spreads = {}, {}
    rect = per_rectangle(program)
    figures["rectangle"] = rect
    if clang_build:
        clang_program = [os.path.join(clang_build, "7-3")]
        if answer(clang_program, DEEP) != answer(program, DEEP):
            sys.exit("the program built by clang does not give the program's answer")
        figures["rectangle (clang)"] = per_rectangle(clang_program)
    else:
        print("skipped: the program built by clang, which --clang CLANG_BUILD_DIR names")
    figures["rectangle (software type)"] = per_rectangle(soft)
    figures["rectangle / hand loop"] = rect / per_rectangle(hand)
    figures["rectangle / plain port"] = rect / per_rectangle(plain)
    figures["rectangle / product port"] = rect / per_rectangle(products)
    figures["software type / x87 unit (instructions)"] = per_rectangle(soft) / rect
    name = "software type / x87 unit (time)"
    figures[name], spreads[name] = paired_ratio(deep_run_time(soft_run), deep_run_time(x87_run), 51)
    # The slower type's, for the platforms that have only the software type.
    slower = max((best_time_on_one_core(run + ["--passes"], TABLE), run) for run in (program, soft))
    figures["deep run with --passes (ms)"] = slower[0]
    name = "deep run with --passes / without (time)"
    figures[name], spreads[name] = paired_ratio(process_time(slower[1] + ["--passes"], TABLE),
                                                process_time(slower[1], TABLE), 21)
    wasm = webassembly_deep_run(build)
    if wasm:
        bits = deep_run(wasm)[0]
        if bits != hand_bits:
            sys.exit("the WebAssembly deep run's sum %s is not the program's %s" % (bits, hand_bits))
        name = "WebAssembly / software type (time)"
        figures[name], spreads[name] = paired_ratio(deep_run_time(wasm), deep_run_time(soft_run), 21)
    base = instructions(program, b"10\n1e99999\n")
    figures["digit"] = (instructions(program, b"10\n1" + b"0" * DIGITS + b"\n") - base) / DIGITS
    base = instructions(program, b"10\n1e10\n")
    figures["blank"] = (instructions(program, b"10\n" + b" " * BLANKS + b"1e10\n") - base) / BLANKS
    figures["fault run / true (C locale)"] = instructions(program, FAULT) / instructions(true, b"")
    package = [os.path.join(build, "package", "7-3")]
    with tempfile.TemporaryDirectory() as home:
        user, c_utf8 = dict(USER, HOME=home), dict(USER_C_UTF8, HOME=home)
        if not has_locale(USER["LANG"]):
            sys.exit("the locale %s is not installed (localedef -i en_US -f UTF-8 en_US.UTF-8)" % USER["LANG"])
        figures["fault run / true (user)"] = instructions(program, FAULT, user) / instructions(true, b"", user)
        figures["fault run / true (C.UTF-8)"] = instructions(program, FAULT, c_utf8) / instructions(true, b"", c_utf8)
        if os.path.exists(package[0]):
            figures["fault run / true (package, user)"] = (instructions(package, FAULT, user) /
                                                           instructions(true, b"", user))
        else:
            print("skipped: the package's program, %s, is not built" % package[0])
    figures["short run / plain port (instructions)"] = instructions(program, SHORT) / instructions(plain, SHORT)
    figures["short run / product port (instructions)"] = instructions(program, SHORT) / instructions(products, SHORT)
    for name, port in (("short run / plain port (time)", plain), ("short run / product port (time)", products)):
        figures[name], spreads[name] = paired_ratio(process_time(program, SHORT), process_time(port, SHORT), 101)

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
                allowed = noise * min(value, stated[row]) + 0.5 * 10 ** -decimals
                if abs(value - stated[row]) > allowed:
                    failed.append("%s: measured %.3g, doc/speed.md states %g" % (name, value, stated[row]))
                    notes.append("STALE")
        if name in spreads:
            notes.insert(0, "spread %.3g–%.3g" % spreads[name])
        print("%-42s %8.2f%s" % (name, value, "   (%s)" % ", ".join(notes) if notes else ""))
    if check and failed:
        sys.exit("\n".join(failed))


if __name__ == "__main__":
    main()
