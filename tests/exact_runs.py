#!/usr/bin/env python3
"""Whole runs of the program computed without it: every value an exact
binary fraction in Python's integers, rounded where the program rounds, to
the x87 unit's 64-bit significand for an expression and to 24 bits for a
single-precision variable, to nearest with ties to even.  The integrand's
coefficients, K and b come from their one home, src/program/integral.h
(read by tests/true_value.py); the order of its operations is the
program's: the powers by binary powering, each polynomial from its sixth
power down.

usage: tests/exact_runs.py COUNT PRECISION ...
    prints each run's row for tests/fixtures/runs.tsv: the input, the pass
    counts and the answer
       tests/exact_runs.py --check
    checks the script against tests/fixtures/integrand.tsv and against the
    rows of runs.tsv with a positive count"""
import os
import struct
import sys
from fractions import Fraction

import true_value

EXTENDED, SINGLE = 64, 24
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")


class Binary:
    """m * 2^e, exactly."""

    def __init__(self, m, e=0):
        self.m, self.e = m, e

    @staticmethod
    def of(value):
        """A float, double or Fraction whose denominator is a power of 2."""
        q = Fraction(value)
        return Binary(q.numerator, -(q.denominator.bit_length() - 1))

    def fraction(self):
        return Fraction(self.m) * Fraction(2) ** self.e


def rounded(x, bits):
    """x to the nearest value of bits significant bits, ties to even."""
    size = abs(x.m).bit_length()
    if size <= bits:
        return x
    shift = size - bits
    q, r = divmod(abs(x.m), 1 << shift)
    half = 1 << (shift - 1)
    if r > half or (r == half and q & 1):
        q += 1
    return Binary(q if x.m > 0 else -q, x.e + shift)


def mul(a, b, bits=EXTENDED):
    return rounded(Binary(a.m * b.m, a.e + b.e), bits)


def add(a, b, bits=EXTENDED):
    e = min(a.e, b.e)
    return rounded(Binary((a.m << (a.e - e)) + (b.m << (b.e - e)), e), bits)


def div_by(a, n, bits=EXTENDED):
    """a / n for a positive integer n, rounded once: the quotient taken to
    more bits than kept, a sticky bit for the remainder."""
    shift = bits + n.bit_length() + 2
    q, r = divmod(a.m << shift, n)
    return rounded(Binary(2 * q + (1 if r else 0), a.e - shift - 1), bits)


def power(x, exponent):
    """Left-to-right binary powering, each product rounded."""
    result = x
    for bit in reversed(range(exponent.bit_length() - 1)):
        result = mul(result, result)
        if (exponent >> bit) & 1:
            result = mul(result, x)
    return result


def coefficients():
    """P1's and P2's coefficients by power (with their signs), K and b, from
    the integral's numbers' one home (tests/true_value.py reads it)."""
    p1, p2, K, b = true_value.numbers()
    return [Binary.of(c) for c in p1], [Binary.of(c) for c in p2], Binary.of(K), Binary.of(b)


P1, P2, K, B = coefficients()


def polynomial(c, powers, t):
    """c[6] t^6 + c[5] t^5 + ... + c[0] in the program's order: t^2's term
    as (t * c) * t, t's as t * c."""
    s = mul(powers[6], c[6])
    for k in (5, 4, 3):
        s = add(s, mul(powers[k], c[k]))
    s = add(s, mul(mul(t, c[2]), t))
    s = add(s, mul(t, c[1]))
    return add(s, c[0])


def f(t):
    powers = {k: power(t, k) for k in range(2, 7)}
    d = add(polynomial(P1, powers, t), negated(polynomial(P2, powers, t)))
    return mul(mul(d, K), d)


def negated(x):
    return Binary(-x.m, x.e)


def pass_sum(n):
    """The sum of a pass of n rectangles from 0, a single."""
    if n < 1:
        return Binary(0)
    h = rounded(div_by(B, n), SINGLE)
    i1 = Binary(0)
    for j in range(n):
        t = rounded(mul(Binary(j + 1), h), SINGLE)
        i1 = rounded(add(mul(f(t), h), i1), SINGLE)
    return i1


def run(count, eps):
    """The pass counts and the answer of a run from a positive count with
    precision eps (a single): none when eps is 99999997952 or more, else passes until the difference from the sum
    before (0 at the first) is no more than eps, or the next count would
    pass 32767."""
    eps = Fraction(eps)
    if not 99999997952 > eps:  # the test before the first pass, against 1e11 as a single
        return [], "0.000000"
    n, i1, counts = count, Binary(0), []
    while True:
        i0, i1 = i1, pass_sum(n)
        counts.append(n)
        difference = abs(Fraction(float(add(i1, negated(i0)).fraction())))  # to double
        if not difference > eps or n > 32767 // 2:
            return counts, "%.6f" % float(i1.fraction())
        n *= 2


def single(text):
    """The single that a decimal text reads as (through its nearest double,
    which for these texts rounds the same)."""
    return rounded(Binary.of(float(text)), SINGLE).fraction()


def check():
    with open(os.path.join(FIXTURES, "integrand.tsv")) as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            t_bits, _t, f_bits = line.split("\t")[:3]
            t = Binary.of(struct.unpack(">f", bytes.fromhex(t_bits))[0])
            value = f(t)
            sig = abs(value.m) << (64 - abs(value.m).bit_length())
            se = value.e + abs(value.m).bit_length() - 1 + 16383 + (0x8000 if value.m < 0 else 0)
            if "%04X%016X" % (se, sig) != f_bits.strip():
                sys.exit("f at %s: %04X%016X, not %s" % (t_bits, se, sig, f_bits.strip()))
    with open(os.path.join(FIXTURES, "runs.tsv")) as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            data, counts, answer = line.rstrip("\n").split("\t")
            count, eps = data.encode().decode("unicode_escape").split()[:2]
            if int(count) >= 1 and not answer.startswith("fault") and int(count) < 16383:
                got = run(int(count), single(eps))
                if got != ([int(n) for n in counts.split(",") if n != "-"], answer):
                    sys.exit("%s: %r, not %s %s" % (data, got, counts, answer))
    print("the script gives integrand.tsv and the runs of runs.tsv")


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        check()
    else:
        args = sys.argv[1:]
        for count, eps in zip(args[0::2], args[1::2]):
            counts, answer = run(int(count), single(eps))
            print("%s\\n%s\\n\t%s\t%s" % (count, eps, ",".join(map(str, counts)), answer))
