#!/usr/bin/env python3
"""Checks that the includes of src/ follow the layers.

The folders of src/ are layers, highest first; a file may include headers
of its own folder and of the folders below it, never of one above.  The
platform's twins (platform/<name>/) sit on the platform's shared headers:
they may include those and their own folder's, but no other twin's, and
nothing outside a twin folder includes into one.  No two units (a header
and its .cpp, named alike) include each other, directly or round a longer
loop.  The program layer knows one extended type, ext, and its
operations: no conditional compilation (#if, #ifdef) and no name of the
extended layer's machinery (the build's choice of the type, the software
type's short way and its proofs, a compiler's or a processor's own
macros, inline assembly) in program/.  Usage: layers.py [src-dir]; prints
each breach and exits 1 on any.
"""
import pathlib
import re
import sys

# Highest first.
LAYERS = ["program", "scan", "io", "extended", "platform", "text"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# What the program layer's code never names: a conditional directive, and
# the extended layer's machinery behind ext.
CONDITIONAL = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif|else|endif)\b", re.M)
MACHINERY = re.compile(r"\b(SEVEN_THREE_SOFT_EXT|EXT_[A-Z_]+|ext_fast|ext_speculated|ext_loop_in_unit|"
                       r"ext_keeps_to_window|softext_fast\w*|softext_reach\w*|softext_speculated|"
                       r"softext_detail|softext_checked\w*|__clang__|__GNUC__|__x86_64__|__i386__|"
                       r"asm|__asm__)\b|\blong\s+double\b")


def layer_of(rel):
    """The layer of a path relative to src/, and its twin folder or None."""
    parts = rel.split("/")
    twin = parts[1] if parts[0] == "platform" and len(parts) > 2 else None
    return parts[0], twin


def unit_of(rel):
    return re.sub(r"\.(h|cpp)$", "", rel)


def breaches(src):
    files = sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp"))
    problems = []
    uses = {}
    for path in files:
        rel = path.relative_to(src).as_posix()
        layer, twin = layer_of(rel)
        if layer not in LAYERS:
            problems.append(f"{rel}: folder {layer!r} is no layer of {LAYERS}")
            continue
        text = path.read_text(encoding="utf-8")
        if layer == "program":
            code = re.sub(r"//[^\n]*", "", text)
            for m in CONDITIONAL.finditer(code):
                problems.append(f"{rel}: #{m.group(1)} in the program layer, which knows one type")
            for m in MACHINERY.finditer(code):
                problems.append(f"{rel}: names {m.group(0)} of the extended layer's machinery")
        for included in INCLUDE.findall(text):
            if not (src / included).is_file():
                problems.append(f"{rel}: includes {included}, which names no file of src/")
                continue
            to_layer, to_twin = layer_of(included)
            if LAYERS.index(to_layer) < LAYERS.index(layer):
                problems.append(f"{rel}: {layer} includes {included} of the higher layer {to_layer}")
            if to_twin is not None and to_twin != twin:
                problems.append(f"{rel}: includes {included} of the platform twin {to_twin}")
            if unit_of(included) != unit_of(rel):
                uses.setdefault(unit_of(rel), set()).add(unit_of(included))
    problems += cycles(uses)
    return problems


def cycles(uses):
    """Each loop of units that include one another, once."""
    found, done = [], set()

    def visit(unit, path):
        if unit in path:
            loop = path[path.index(unit):]
            key = frozenset(loop)
            if key not in done:
                done.add(key)
                found.append("units include each other: " + " -> ".join(loop + [unit]))
            return
        if unit in finished:
            return
        for used in sorted(uses.get(unit, ())):
            visit(used, path + [unit])
        finished.add(unit)

    finished = set()
    for unit in sorted(uses):
        visit(unit, [])
    return found


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "src")
    problems = breaches(src)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
