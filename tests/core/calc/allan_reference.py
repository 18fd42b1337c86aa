#!/usr/bin/env python3
"""Exact reference values for allan_deviation_test.cpp.

The deviations are computed from their definitions (no prefix sums) in exact
rational arithmetic, and only the final square root is taken with 40 digits.
Run it to regenerate the table pasted into the test.
"""
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 40

# Readings: a small irregular series in eighths (exact in binary), and the same
# series riding on a large offset that only exact arithmetic sees unchanged.
BASE = [3, -5, 12, 7, 7, -1, 0, 9, -14, 2, 5, 5, 11, -3, 6, 1, -8, 4, 13, -2, 0, 7, -6, 3, 10]
SERIES = {
    "small": [Fraction(v, 8) for v in BASE],
    "offset": [Fraction(v, 8) + 10**9 for v in BASE],
}


def allan(y, m):
    n = len(y)
    terms = n - 2 * m + 1
    total = Fraction(0)
    for j in range(terms):
        d = sum(y[j + m:j + 2 * m]) - sum(y[j:j + m])
        total += d * d
    return total / (2 * m * m * terms), terms


def standard(y, m):
    count = len(y) // m
    averages = [sum(y[k * m:(k + 1) * m]) / m for k in range(count)]
    mean = sum(averages) / count
    return sum((a - mean) ** 2 for a in averages) / (count - 1), count


def root(q):
    return Decimal(q.numerator) / Decimal(q.denominator)


for name, y in SERIES.items():
    for kind, f in (("Allan", allan), ("Standard", standard)):
        for m in range(1, len(y) // 2 + 1):
            var, terms = f(y, m)
            print(f'{{"{name}", TDeviationKind::{kind}, {m}, {terms}, {root(var).sqrt():.20e}L}},')
