#!/usr/bin/env python3
"""The exact integral of the program's own f over [0, b], in rational
arithmetic.

f(t) = K * (P1(t) - P2(t))^2, and the integral is taken of that polynomial
with the coefficients, K and b as the program holds them: the doubles that
the compiler reads from the decimal literals of integrand.h, and K and b from
their bit patterns there and in rectangle_rule.h.  Widening a double to
extended is exact, so these rationals are the values the program's
arithmetic starts from.  The coefficients are read from the sources, so a
change to them changes the value.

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


def polynomial(body, name):
    """The coefficients, by power, of the polynomial accumulated into the
    variable name by the statements of f: name = powers[k] * widen(c),
    name = name +/- powers[k] * widen(c), (tt * widen(c)) * tt for t^2,
    tt * widen(c) for t and widen(c) for 1."""
    coefficients = {}
    statement = re.compile(r"^\s*(?:ext\s+|E\s+)?%s\s*=\s*(?:%s\s*([+-])\s*)?(.*);\s*$" % (name, name))
    # A coefficient widened from double, in ext itself or in the type E that
    # stands in for it: widen(c) or E(widen(c)), or the same constant widened
    # when the program is compiled, ext_constant(c).
    c = r"(?:E\()?(?:widen|ext_constant)\(([0-9.eE+-]+)\)\)?"
    terms = [
        (re.compile(r"^powers\[(\d)\]\s*\*\s*%s$" % c), None),
        (re.compile(r"^\(tt\s*\*\s*%s\)\s*\*\s*tt$" % c), 2),
        (re.compile(r"^tt\s*\*\s*%s$" % c), 1),
        (re.compile(r"^%s$" % c), 0),
    ]
    for line in body.splitlines():
        m = statement.match(line)
        if not m:
            continue
        sign, term = m.group(1) or "+", m.group(2).strip()
        for pattern, power in terms:
            t = pattern.match(term)
            if t:
                k, c = (int(t.group(1)), t.group(2)) if power is None else (power, t.group(1))
                if k in coefficients:
                    raise SystemExit("t^%d twice in %s" % (k, name))
                coefficients[k] = literal(c) if sign == "+" else -literal(c)
                break
        else:
            raise SystemExit("a term of %s that this script cannot read: %r" % (name, term))
    if sorted(coefficients) != list(range(7)):
        raise SystemExit("%s has the powers %r, not 0 to 6" % (name, sorted(coefficients)))
    return [coefficients[k] for k in range(7)]


def integrand_polynomial():
    """f as the program holds it, exactly: the coefficients of the polynomial
    K * (P1 - P2)^2 by power, 0 to 12, and the upper limit b."""
    integrand = source("integrand.h")
    # The body of integrand_in, the computation in its written order, to its
    # closing brace at the start of a line.
    start = integrand.index("inline E integrand_in(float t)")
    body = integrand[start:integrand.index("\n}\n", start)]
    K = bits(re.search(r"K = std::bit_cast<double>\(std::uint64_t\{0x([0-9A-Fa-f]+)\}\)", integrand).group(1))
    rule = source("rectangle_rule.h")
    b = bits(re.search(r"double b = std::bit_cast<double>\(std::uint64_t\{0x([0-9A-Fa-f]+)\}\)", rule).group(1))
    d = [p - q for p, q in zip(polynomial(body, "s"), polynomial(body, "r"))]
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
