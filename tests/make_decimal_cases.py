#!/usr/bin/env python3
"""Writes decimal.tsv, the decimal scanner's cases, to the path given (the
build's tests/decimal.tsv, written by the build): decimal texts and what
the real scanner must make of them, computed in exact rational arithmetic (fractions), with no
floating point anywhere.

Each row: the text, the nearest x87 extended value as its 80-bit pattern
(or "overflow" for a fault), and the single that the scanner stores, as its
32-bit pattern.  Some texts are thousands of digits long, too long for a
line of a file kept in the source.
"""
import os
import random
import re
import sys
from fractions import Fraction

EXT_MAX = Fraction((1 << 64) - 1) * Fraction(2) ** (16383 - 63)


def round_half_even(q):
    whole, rest = divmod(q.numerator, q.denominator)
    twice = 2 * rest
    if twice > q.denominator or (twice == q.denominator and whole & 1):
        whole += 1
    return whole


def scale(q, e):
    return q * Fraction(2) ** (-e)


def to_extended(q):
    """(sign, biased exponent, significand) of the nearest extended, or None
    when it overflows."""
    sign = 1 if q < 0 else 0
    q = abs(q)
    if q == 0:
        return sign, 0, 0
    e = q.numerator.bit_length() - q.denominator.bit_length() - 63
    while scale(q, e) >= 1 << 64:
        e += 1
    while scale(q, e) < 1 << 63:
        e -= 1
    e = max(e, -16445)  # denormals share the least exponent
    m = round_half_even(scale(q, e))
    if m == 1 << 64:
        m, e = 1 << 63, e + 1
    if e + 63 > 16383:
        return None
    biased = e + 63 + 16383 if m >= 1 << 63 else 0
    return sign, biased, m


def extended_value(sign, biased, m):
    e = (biased if biased else 1) - 16383 - 63
    v = Fraction(m) * Fraction(2) ** e
    return -v if sign else v


def to_single_bits(sign, q):
    """The scanner's narrowing: 2^128 or more is infinite, below 2^-149 zero,
    else nearest single with ties to even."""
    s = sign << 31
    if q >= Fraction(2) ** 128:
        return s | 0x7F800000
    if q < Fraction(2) ** -149:
        return s
    e = q.numerator.bit_length() - q.denominator.bit_length() - 23
    while scale(q, e) >= 1 << 24:
        e += 1
    while scale(q, e) < 1 << 23:
        e -= 1
    e = max(e, -149)
    m = round_half_even(scale(q, e))
    if m == 1 << 24:
        m, e = 1 << 23, e + 1
    if e + 23 > 127:
        return s | 0x7F800000
    biased = e + 23 + 127 if m >= 1 << 23 else 0
    return s | (biased << 23 if biased else 0) | (m & 0x7FFFFF)


NUMBER = re.compile(r"([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$")


def expected(text):
    sign_text, whole, fraction, exponent = NUMBER.match(text).groups()
    fraction = fraction or ""
    digits = (whole + fraction).lstrip("0")
    sign = 1 if sign_text == "-" else 0
    if not digits:
        return "%04X%016X" % (sign << 15, 0), sign << 31
    # The decimal exponent of d.ddd * 10^E.
    exp10 = int(exponent or 0)
    lead = len(whole.lstrip("0")) - 1 if whole.lstrip("0") else \
        -(len(fraction) - len(fraction.lstrip("0")) + 1)
    if exp10 + lead > 4932:
        ext = (sign, 0x7FFE, (1 << 64) - 1)
    else:
        q = Fraction(int(whole + fraction)) * Fraction(10) ** (exp10 - len(fraction))
        ext = to_extended(q)
        if ext is None:
            return "overflow", 0
        ext = (sign,) + ext[1:]
    value = abs(extended_value(*ext))
    return "%04X%016X" % ((ext[0] << 15) | ext[1], ext[2]), to_single_bits(sign, value)


def exact_decimal(q, extra_zeros=0):
    """The exact decimal text of a dyadic rational q > 0."""
    k = q.denominator.bit_length() - 1  # q = m / 2^k
    n = str((q * 10 ** k).numerator).rjust(k + 1, "0")
    text = n[:-k] + "." + n[-k:] if k else n
    return text + "0" * extra_zeros


def cases():
    two = Fraction(2)
    out = [
        "0.01", "1e-4", "0.001", "1e-5", "1e-6", "3e-3", "0.5", ".5", "5.",
        "1e11", "99999997952", "99999997951", "1e+11", "1E11", "2.5e+1",
        "25E-1", "-0", "-0.0e5", "0e99999", "000123.4500", "-1e-4",
        "1e39", "-1e39", "3.4028235677973366e38", "3.4028234e38",
        "1e-46", "-1e-46", "1.4e-45", "1.5e-45", "1e-45", "7e-46",
        "1e4933", "-1e4933", "12e4932", "2e4932", "-2e4932", "20e4931",
        "1.18973149535723176502e4932", "1.18973149535723176505e4932",
        "1.18973149535723176504e4932", "1.18973149535723176506e4932",
        "1e-5000", "-1e-5000", "1e-4951", "4e-4951", "1e-4950",
        "0.000000000000000000000000000000000001",
        "123456789012345678901234567890",
        "1" + "0" * 20000 + "e-20000",
        "0." + "0" * 20000 + "1e20001",
        "1" + "0" * 5000,
    ]
    # Halfway points between extended neighbours, at the bottom of the
    # denormals, in the normal range and at 1; exact, a hair above and below.
    for q in (two ** -16446, 3 * two ** -16446, (two ** 64 + 1) * two ** -64,
              ((1 << 64) + 3) * two ** -16447 * 2 ** 30):
        text = exact_decimal(q)
        out += [text, text + "0000000000001", lower(text)]
    # A digit far past the bound still counts, as "nonzero follows".
    out.append(exact_decimal(1 + two ** -64) + "0" * 20000 + "1")
    out.append(exact_decimal(1 + two ** -64) + "0" * 20000)
    # Double rounding: extended lands on a single halfway point.
    out.append(exact_decimal(1 + two ** -24 + two ** -70))
    out.append(exact_decimal(1 + two ** -24 - two ** -70))
    out.append(exact_decimal(1 + 3 * two ** -24 + two ** -66))
    rng = random.Random(73)
    for _ in range(150):
        digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 40)))
        point = rng.randint(0, len(digits))
        text = digits[:point] + "." + digits[point:]
        out.append(text + "e%d" % rng.randint(-60, 60))
    for _ in range(40):
        digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 25)))
        out.append(digits + "e%d" % rng.randint(-4960, 4940))
    return out


def lower(text):
    """A text a hair below the positive decimal text (its last digit less one
    and nines after)."""
    digits = text.rstrip("0")
    last = len(digits) - 1
    while digits[last] == ".":
        last -= 1
    return digits[:last] + str(int(digits[last]) - 1) + "9" * 12 if digits[last] != "0" else digits


def main():
    sys.set_int_max_str_digits(0)
    with open(sys.argv[1], "w") as out:
        out.write("# text\tnearest extended (80-bit pattern) or overflow\tsingle stored (32-bit pattern)\n")
        for text in cases():
            ext, single = expected(text)
            out.write("%s\t%s\t%08X\n" % (text, ext, single))


if __name__ == "__main__":
    main()
