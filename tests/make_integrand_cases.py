#!/usr/bin/env python3
"""Abscissas for tests/fixtures/integrand.tsv where the order of the
integrand's operations shows in its bits.

The program's integrand is tests/exact_runs.py's, computed without the
program in exact arithmetic with the x87 unit's rounding of every
operation.  Beside it, the same integrand in other orders that a change of
the code could bring, from the same exact operations: for each of them this
script picks the first abscissa of a fixed sequence where its bits differ
from the program's, so that the fixture fails on such a change with either
extended type.

usage: tests/make_integrand_cases.py   (prints the rows: t's bits, t, f(t)'s
bits, and the orders that the row shows)"""
import struct
from fractions import Fraction

import exact_runs
from exact_runs import K, P1, P2, Binary, add, mul, negated

NATURAL = (6, 5, 4, 3, 2, 1, 0)


def binary_powers(t):
    return {k: exact_runs.power(t, k) for k in range(2, 7)}


def one_at_a_time(t):
    p = {1: t}
    for k in range(2, 7):
        p[k] = mul(p[k - 1], t)
    return p


def other_products(t):
    """t^5 as t^3 * t^2, t^6 as t^4 * t^2."""
    p = binary_powers(t)
    p[5], p[6] = mul(p[3], p[2]), mul(p[4], p[2])
    return p


def program_square(t, c, p):
    return mul(mul(t, c), t)


def powered_square(t, c, p):
    return mul(p[2], c)


def polynomial(c, p, t, square, order):
    """The terms in the given order of their powers, left to right."""

    def term(k):
        return square(t, c[2], p) if k == 2 else mul(p[k], c[k]) if k > 2 else mul(t, c[1]) if k else c[0]

    s = term(order[0])
    for k in order[1:]:
        s = add(s, term(k))
    return s


def horner(c, t):
    s = c[6]
    for k in range(5, -1, -1):
        s = add(mul(s, t), c[k])
    return s


def integrand(t, powers=binary_powers, square=program_square, last="(d*K)*d", form="left to right",
              order_p1=NATURAL, order_p2=NATURAL):
    if form == "Horner":
        s, r = horner(P1, t), horner(P2, t)
        d = add(s, negated(r))
    elif form == "merged":
        p = powers(t)
        c = [Binary.of(a.fraction() - b.fraction()) for a, b in zip(P1, P2)]
        d = polynomial(c, p, t, square, NATURAL)
    else:
        p = powers(t)
        d = add(polynomial(P1, p, t, square, order_p1), negated(polynomial(P2, p, t, square, order_p2)))
    return mul(mul(d, K), d) if last == "(d*K)*d" else mul(K, mul(d, d))


def swapped(k):
    """The terms' order with the k-th and the next one swapped (k > 0: the
    first two are one sum either way)."""
    order = list(NATURAL)
    order[k], order[k + 1] = order[k + 1], order[k]
    return tuple(order)


def term_name(k):
    return {0: "constant", 1: "t"}.get(k, "t^%d" % k)


ORDERS = {
    "powers one factor at a time": dict(powers=one_at_a_time),
    "t^5 as t^3 * t^2 and t^6 as t^4 * t^2": dict(powers=other_products),
    "P1's terms from t^0 up": dict(order_p1=tuple(reversed(NATURAL))),
    "P2's terms from t^0 up": dict(order_p2=tuple(reversed(NATURAL))),
    "the t^2 term as t^2 * c": dict(square=powered_square),
    **{"P%d's %s and %s terms swapped" % (p, term_name(6 - k), term_name(5 - k)): {"order_p%d" % p: swapped(k)}
       for p in (1, 2) for k in range(1, 6)},
    "K * (d * d)": dict(last="K*(d*d)"),
    "Horner's rule": dict(form="Horner"),
    "the two polynomials' coefficients merged": dict(form="merged"),
}


def single(bits):
    return Binary.of(struct.unpack("<f", struct.pack("<I", bits))[0])


def pattern(value):
    """The 80-bit pattern of a nonzero extended value: sign and exponent, significand."""
    size = abs(value.m).bit_length()
    se = value.e + size - 1 + 16383 + (0x8000 if value.m < 0 else 0)
    return "%04X%016X" % (se, abs(value.m) << (64 - size))


def main():
    # Singles from 0.01 to 1.346, a fixed sequence of their bit patterns.
    candidates = [b for b in (0x3C23D70A + k * 0x3A1F9 for k in range(400))
                  if single(b).fraction() <= Fraction(1346, 1000)]
    picked = {}
    for name, order in ORDERS.items():
        shown = next((b for b in candidates if integrand(single(b), **order).fraction() !=
                      integrand(single(b)).fraction()), None)
        if shown is None:
            raise SystemExit("no abscissa shows %s" % name)
        picked.setdefault(shown, []).append(name)
    for b, names in picked.items():
        t = single(b)
        print("%08X\t%.9g\t%s\t%s" % (b, float(t.fraction()), pattern(integrand(t)), "; ".join(names)))


if __name__ == "__main__":
    main()
