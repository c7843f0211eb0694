#!/usr/bin/env python3
"""Abscissas for tests/fixtures/integrand.tsv where the order of the
integrand's operations shows in its bits, each f(t) computed in exact
rational arithmetic with the x87 unit's rounding of every operation (to a
64-bit significand, to nearest even).

The integrand is computed as the program writes it: the powers by binary
powering (t^3 = t^2*t, t^4 = (t^2)^2, t^5 = t^4*t, t^6 = (t^3)^2), each
polynomial accumulated left to right from its sixth-degree term, the t^2
term as (t*c)*t, then d = P1 - P2 and (d*K)*d.  Beside it, the same
integrand computed in other orders that a change of the code could bring:
for each of them this script picks the first abscissas of a fixed sequence
where its bits differ from the program's, so that the fixture fails on
such a change with either extended type.

usage: tests/make_integrand_cases.py   (prints the rows: t's bits, t, f(t)'s
bits, and the orders that the row shows)"""
import struct
from fractions import Fraction


def double_bits(pattern):
    return Fraction(struct.unpack("<d", struct.pack("<Q", pattern))[0])


def single(bits):
    return Fraction(struct.unpack("<f", struct.pack("<I", bits))[0])


K = double_bits(0x406BDC3E6223C19D)
P1 = [0.0005391, -0.987, 8.745, -25.699, 33.878, -20.74, 4.807]  # by power, t^0 first
P2 = [-0.007607, 4.535, -24.314, 40.791, -24.328, 1.11, 2.26]


def rounded(q):
    """q rounded to a 64-bit significand, to nearest even."""
    if q == 0:
        return q
    sign, m = (-1, -q) if q < 0 else (1, q)
    e = m.numerator.bit_length() - m.denominator.bit_length()
    while m >= Fraction(2) ** (e + 1):
        e += 1
    while m < Fraction(2) ** e:
        e -= 1
    scaled = m / Fraction(2) ** (e - 63)  # in [2^63, 2^64)
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1):
        whole += 1
    return sign * whole * Fraction(2) ** (e - 63)


def binary_powers(t):
    p = {1: t}
    p[2] = rounded(t * t)
    p[3] = rounded(p[2] * t)
    p[4] = rounded(p[2] * p[2])
    p[5] = rounded(p[4] * t)
    p[6] = rounded(p[3] * p[3])
    return p


def other_products(t):
    """t^5 as t^3 * t^2, t^6 as t^4 * t^2."""
    p = binary_powers(t)
    p[5] = rounded(p[3] * p[2])
    p[6] = rounded(p[4] * p[2])
    return p


def one_at_a_time(t):
    p = {1: t}
    for n in range(2, 7):
        p[n] = rounded(p[n - 1] * t)
    return p


def polynomial(coefficients, p, t, square_term, order=(6, 5, 4, 3, 2, 1, 0)):
    """The terms in the given order of their powers, left to right: each
    term a rounded product, each step a rounded sum."""
    c = [Fraction(x) for x in coefficients]

    def term(n):
        if n == 2:
            return square_term(t, c[2], p)
        return rounded(p[n] * c[n]) if n > 0 else c[0]

    s = term(order[0])
    for n in order[1:]:
        s = rounded(s + term(n))
    return s


def program_square(t, c, p):
    return rounded(rounded(t * c) * t)


def powered_square(t, c, p):
    return rounded(p[2] * c)


def horner(coefficients, t):
    c = [Fraction(x) for x in coefficients]
    s = c[6]
    for n in range(5, -1, -1):
        s = rounded(rounded(s * t) + c[n])
    return s


NATURAL = (6, 5, 4, 3, 2, 1, 0)


def integrand(t, powers=binary_powers, square=program_square, last="dK*d", form="left to right",
              order_p1=NATURAL, order_p2=NATURAL):
    if form == "horner":
        s, r = horner(P1, t), horner(P2, t)
    elif form == "merged":
        p = powers(t)
        merged = [Fraction(a) - Fraction(b) for a, b in zip(P1, P2)]
        d = rounded(p[6] * merged[6])
        for n in (5, 4, 3, 2):
            d = rounded(d + rounded(p[n] * merged[n]))
        d = rounded(d + rounded(t * merged[1]))
        d = rounded(d + merged[0])
        return rounded(rounded(d * K) * d)
    else:
        p = powers(t)
        s, r = polynomial(P1, p, t, square, order_p1), polynomial(P2, p, t, square, order_p2)
    d = rounded(s - r)
    return rounded(rounded(d * K) * d) if last == "dK*d" else rounded(K * rounded(d * d))


def swapped(k):
    """The terms' order with the k-th and the next one swapped (k > 0: the
    first two are one sum either way)."""
    order = [6, 5, 4, 3, 2, 1, 0]
    order[k], order[k + 1] = order[k + 1], order[k]
    return tuple(order)


def term_name(n):
    return {0: "constant", 1: "t"}.get(n, "t^%d" % n)


ORDERS = {
    "powers one factor at a time": dict(powers=one_at_a_time),
    "t^5 as t^3 * t^2 and t^6 as t^4 * t^2": dict(powers=other_products),
    "P1's terms from t^0 up": dict(order_p1=(0, 1, 2, 3, 4, 5, 6)),
    "P2's terms from t^0 up": dict(order_p2=(0, 1, 2, 3, 4, 5, 6)),
    "the t^2 term as t^2 * c": dict(square=powered_square),
    **{"P%d's %s and %s terms swapped" % (p, term_name(6 - k), term_name(5 - k)): {"order_p%d" % p: swapped(k)}
       for p in (1, 2) for k in range(1, 6)},
    "K * (d * d)": dict(last="K*dd"),
    "Horner's rule": dict(form="horner"),
    "the two polynomials' coefficients merged": dict(form="merged"),
}


def pattern(q):
    """The 80-bit pattern of an extended value: sign and exponent, significand."""
    if q == 0:
        return "0000" + "0" * 16
    sign = 0x8000 if q < 0 else 0
    m = abs(q)
    e = 0
    while m >= 2:
        m /= 2
        e += 1
    while m < 1:
        m *= 2
        e -= 1
    significand = m * 2 ** 63
    assert significand.denominator == 1
    return "%04X%016X" % (sign | (e + 16383), significand.numerator)


def main():
    # Singles from 0.01 to 1.346, a fixed sequence of their bit patterns.
    candidates = [0x3C23D70A + k * 0x3A1F9 for k in range(0, 400)]
    candidates = [b for b in candidates if single(b) <= Fraction(1346, 1000)]
    picked = {}
    for name, order in ORDERS.items():
        for b in candidates:
            if integrand(single(b), **order) != integrand(single(b)):
                picked.setdefault(b, []).append(name)
                break
        else:
            raise SystemExit("no abscissa shows %s" % name)
    for b, names in picked.items():
        t = single(b)
        print("%08X\t%.9g\t%s\t%s" % (b, float(t), pattern(integrand(t)), "; ".join(names)))


if __name__ == "__main__":
    main()
