#!/usr/bin/env python3
"""The exact right-rectangle sums of the program's own f over [0, b], and
the split of a pass's error into the method's and the rounding's, in
rational arithmetic.

R(n) = (b/n) * sum of f(j*b/n) for j = 1 .. n, with exact abscissas and the
exact polynomial f of tests/true_value.py; R(n) = 0 for a count below 1,
which sums no rectangles.  The method's error is R(n) minus the true value,
the rounding's the pass's computed sum minus R(n).

The program computes R(n) from its expansion in powers of 1/n (the
Euler-Maclaurin formula, finite for a polynomial):

    R(n) = e[0] + e[1]/n + e[2]/n^2 + ... + e[12]/n^12,
    e[m] = sum over k >= m of c[k] * b^(k+1) * C(k+1, m) * B[m] / (k+1),

where f(t) = sum of c[k] t^k and B[m] are the Bernoulli numbers with
B[1] = +1/2; e[0] is the true value.  This script computes R(n) the long
way, from the sums of the powers j^k, so that it checks the expansion.

usage: tests/rectangle_sums.py --header     the lines of
                                            src/program/rectangle_sum_terms.h
       tests/rectangle_sums.py N SUM ...    each pass's method and rounding
                                            errors, to 3 significant digits"""
import sys
from fractions import Fraction
from math import comb, gcd

import true_value

FRACTION_BITS = 128  # the program's fixed point: 160 bits, 128 after the point
LIMBS = 5  # of 32 bits, the lowest first


def power_sums(n, top):
    """The sums of j^k for j = 1 .. n, for k = 0 .. top."""
    sums = [0] * (top + 1)
    for j in range(1, n + 1):
        p = 1
        for k in range(top + 1):
            sums[k] += p
            p *= j
    return sums


def rectangle_sum(n):
    """R(n), exactly, the long way."""
    if n < 1:
        return Fraction(0)
    f, b = true_value.integrand_polynomial()
    sums = power_sums(n, len(f) - 1)
    h = b / n
    return sum(c * h ** (k + 1) * sums[k] for k, c in enumerate(f))


def bernoulli(top):
    """B[0] .. B[top], with B[1] = +1/2."""
    B = [Fraction(1)]
    for m in range(1, top + 1):
        B.append(-sum(comb(m + 1, j) * B[j] for j in range(m)) / (m + 1))
    B[1] = Fraction(1, 2)
    return B


def terms():
    """e[0] .. e[12] of the expansion of R(n) in powers of 1/n."""
    f, b = true_value.integrand_polynomial()
    B = bernoulli(len(f))
    e = [true_value.true_value()]
    for m in range(1, len(f)):
        e.append(sum(c * b ** (k + 1) * comb(k + 1, m) * B[m] / (k + 1)
                     for k, c in enumerate(f) if k >= m))
    return e


def split(n, computed_sum):
    """(method, rounding) of a pass of n whose sum is computed_sum, exactly."""
    r = rectangle_sum(n)
    return r - true_value.true_value(), Fraction(computed_sum) - r


class Splits:
    """The split for any count, from the expansion over one common
    denominator in integers, fast enough for every count; each part as the
    double nearest its exact value (Python divides integers with one
    rounding)."""

    def __init__(self):
        e = terms()
        self.denominator = 1
        for t in e:
            self.denominator = self.denominator * t.denominator // gcd(self.denominator, t.denominator)
        self.numerators = [t.numerator * (self.denominator // t.denominator) for t in e]

    def doubles(self, n, computed_sum):
        """(method, rounding) of a pass of n whose sum is computed_sum (a
        float), each rounded once to double."""
        p, q = Fraction(computed_sum).as_integer_ratio()
        top = len(self.numerators) - 1
        if n < 1:  # R is 0
            return -self.numerators[0] / self.denominator, p / q
        # R(n) * D * n^12 and R(n) - e[0] likewise.
        rest = sum(c * n ** (top - m) for m, c in enumerate(self.numerators) if m >= 1)
        whole = self.numerators[0] * n ** top + rest
        scale = self.denominator * n ** top
        return rest / scale, (p * scale - q * whole) / (q * scale)


def shown(value):
    """value as the table of passes writes the two errors."""
    return "%.2e" % float(value)


def fixed_limbs(value):
    """value rounded to the nearest multiple of 2^-128, as the limbs of its
    160-bit two's complement, the lowest first."""
    scaled = value * 2 ** FRACTION_BITS
    whole = scaled.numerator // scaled.denominator
    if scaled - whole >= Fraction(1, 2):
        whole += 1
    whole %= 2 ** (32 * LIMBS)
    return [(whole >> (32 * i)) & 0xFFFFFFFF for i in range(LIMBS)]


def header():
    lines = ["inline constexpr wide_fixed rectangle_sum_terms[] = {"]
    for m, e in enumerate(terms()):
        limbs = ", ".join("0x%08X" % limb for limb in fixed_limbs(e))
        lines.append("    {{%s}},  // e[%d] = %.6g" % (limbs, m, float(e)))
    lines.append("};")
    return "\n".join(lines)


if __name__ == "__main__":
    if sys.argv[1:] == ["--header"]:
        print(header())
    else:
        args = sys.argv[1:]
        for n, s in zip(args[0::2], args[1::2]):
            method, rounding = split(int(n), Fraction(float(s)))
            print(n, shown(method), shown(rounding))
