#!/usr/bin/env python3
"""The columns order, predicted and extrapolated of the table of passes, in
rational arithmetic, from the program's own f (tests/true_value.py).

order: log2(|E(n/2)| / |E(n)|), E(n) = R(n) - the true value the method's
error, R(n) the exact right-rectangle sum (tests/rectangle_sums.py); none at
the first pass, where the count before is not n/2 or below 1, and where E
changes sign.

predicted: the method's error from the ends of [0, b] alone, h = b/n, by
the Euler-Maclaurin formula for the right-rectangle rule,
    (h/2) (f(b) - f(0)) + (h^2/12) (f'(b) - f'(0)) - (h^4/720) (f'''(b) - f'''(0)),
the derivatives taken here of the polynomial itself at its ends.

extrapolated: (4 S(n) - S(n/2)) / 3 on the computed sums S, none where the
count before is not n/2, and from the first pass whose rounding error
(S(n) - R(n)) is more than a tenth of its method's on.

usage: tests/pass_columns.py N SUM ...   each pass's order, predicted and
                                         extrapolated as the table writes them"""
import math
import sys
from fractions import Fraction

import rectangle_sums
import true_value


def derivative_at(f, order, t):
    """The order-th derivative of the polynomial f (coefficients by power) at t."""
    total = Fraction(0)
    for k, c in enumerate(f):
        if k >= order:
            total += c * math.perm(k, order) * t ** (k - order)
    return total


def predicted(n):
    """The method's error of a pass of n, n of 1 or more, from the ends."""
    f, b = true_value.integrand_polynomial()
    h = b / n
    ends = [derivative_at(f, k, b) - derivative_at(f, k, Fraction(0)) for k in (0, 1, 3)]
    return h / 2 * ends[0] + h ** 2 / 12 * ends[1] - h ** 4 / 720 * ends[2]


def columns(passes):
    """[(order, predicted, extrapolated)] for [(n, computed sum)], each
    exact (order as a float from the exact ratio) or None for a blank."""
    value = true_value.true_value()
    rows, before, not_small = [], None, False
    for n, s in passes:
        s = Fraction(s)
        method = rectangle_sums.rectangle_sum(n) - value
        rounding = s - (method + value)
        if n >= 1 and abs(rounding) * 10 > abs(method):
            not_small = True
        paired = before is not None and n >= 2 and before[0] >= 1 and 2 * before[0] == n
        order = None
        if paired and (method < 0) == (before[2] < 0):
            order = math.log2(abs(before[2]) / abs(method))
        extrapolated = (4 * s - before[1]) / 3 if paired and not not_small else None
        rows.append((order, predicted(n) if n >= 1 else None, extrapolated))
        before = (n, s, method)
    return rows


def shown(row):
    """The three cells as the table writes them, "-" for a blank."""
    order, predict, extrapolated = row
    return ("-" if order is None else "%.2f" % order,
            "-" if predict is None else "%.2e" % float(predict),
            "-" if extrapolated is None else "%.9g" % float(extrapolated))


if __name__ == "__main__":
    args = sys.argv[1:]
    passes = [(int(n), Fraction(float(s))) for n, s in zip(args[0::2], args[1::2])]
    for (n, _s), row in zip(passes, columns(passes)):
        print(n, *shown(row))
