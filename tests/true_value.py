#!/usr/bin/env python3
"""The exact integral of the program's own f over [0, b], in rational
arithmetic.

f(t) = K * (P1(t) - P2(t))^2, and the integral is taken of that polynomial
with the coefficients, K and b as the program holds them: the doubles of
src/program/integral.h, the integral's numbers' one home, which this
script reads as data (the two rows of coefficients, the decimals that the
compiler reads to their nearest doubles, and the bit patterns of K and b).
Widening a double to extended is exact, so these rationals are the values
the program's arithmetic starts from, and a change to one of them changes
the value.

usage: tests/true_value.py [--header]

Prints the value to 30 significant digits; with --header, the lines of
src/program/true_value.h that hold it."""
import glob
import os
import re
import struct
import sys
from fractions import Fraction

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def source(name):
    """The text of the one file of src/ (in whatever folder) with this name."""
    found = glob.glob(os.path.join(ROOT, "src", "**", name), recursive=True)
    if len(found) != 1:
        raise SystemExit("expected one src/**/%s, found %r" % (name, found))
    with open(found[0]) as f:
        return f.read()


def bits(pattern):
    """The double with the bit pattern, exactly."""
    return Fraction(struct.unpack("<d", struct.pack("<Q", int(pattern, 16)))[0])


def literal(text):
    """The double nearest the decimal literal, exactly: Python reads a
    decimal to the nearest double as the compiler does."""
    return Fraction(float(text))


def numbers():
    """The integral's numbers as integral.h holds them, exactly: P1's and
    P2's coefficients by power, 0 to 6, each with its term's sign, K and
    b."""
    text = source("integral.h")

    def row(name):
        m = re.search(r"\bdouble %s\[7\] = \{([^}]*)\};" % name, text)
        if not m:
            raise SystemExit("integral.h has no row %s[7]" % name)
        cells = [cell.strip() for cell in m.group(1).split(",")]
        if len(cells) != 7 or not all(re.fullmatch(r"[+-]?[0-9.]+(?:[eE][+-]?[0-9]+)?", c) for c in cells):
            raise SystemExit("integral.h's row %s is not seven decimals: %r" % (name, cells))
        return [literal(c) for c in cells]

    def pattern(name):
        m = re.search(r"\bdouble %s = std::bit_cast<double>\(std::uint64_t\{0x([0-9A-Fa-f]{16})\}\);" % name,
                      text)
        if not m:
            raise SystemExit("integral.h has no bit pattern for %s" % name)
        return bits(m.group(1))

    return row("p1"), row("p2"), pattern("K"), pattern("b")


def integrand_polynomial():
    """f as the program holds it, exactly: the coefficients of the polynomial
    K * (P1 - P2)^2 by power, 0 to 12, and the upper limit b."""
    p1, p2, K, b = numbers()
    d = [p - q for p, q in zip(p1, p2)]
    square = [Fraction(0)] * 13
    for i, p in enumerate(d):
        for j, q in enumerate(d):
            square[i + j] += p * q
    return [K * c for c in square], b


def true_value():
    f, b = integrand_polynomial()
    return sum(c * b ** (k + 1) / (k + 1) for k, c in enumerate(f))


def digits(value, count):
    """value, positive, rounded to count significant digits (ties away from
    zero; the value has none at the counts used), as a decimal string."""
    exponent = 0
    while value >= 10:
        value /= 10
        exponent += 1
    while value < 1:
        value *= 10
        exponent -= 1
    scaled = value * 10 ** (count - 1)
    whole = int(scaled)
    if scaled - whole >= Fraction(1, 2):
        whole += 1
    text = str(whole)
    if len(text) > count:  # rounded up to the next power of ten
        text, exponent = text[:count], exponent + 1
    point = exponent + 1
    if point <= 0:
        return "0." + "0" * -point + text
    return text[:point] + ("." + text[point:] if point < len(text) else "0" * (point - len(text)))


def extended(value):
    """The x87 extended value nearest value (positive, normal): its 64-bit
    significand and its sign-and-exponent field."""
    exponent = 0
    while value >= 2:
        value /= 2
        exponent += 1
    while value < 1:
        value *= 2
        exponent -= 1
    scaled = value * 2 ** 63
    sig = int(scaled)
    rest = scaled - sig
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and sig % 2):
        sig += 1
    if sig == 2 ** 64:
        sig, exponent = 2 ** 63, exponent + 1
    return sig, exponent + 16383


def header(value):
    sig, se = extended(value)
    return "\n".join([
        "inline constexpr char true_value_digits[] = \"%s\";" % digits(value, 24),
        "inline constexpr char true_value_20_digits[] = \"%s\";" % digits(value, 20),
        "inline constexpr softext_bits true_value_bits = {0x%016X, 0x%04X};" % (sig, se),
    ])


if __name__ == "__main__":
    value = true_value()
    print(header(value) if sys.argv[1:] == ["--header"] else digits(value, 30))
