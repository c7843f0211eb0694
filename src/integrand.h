// The integrand of the program 7-3.
#pragma once

#include "ext.h"

// f(t) = K * (P1(t) - P2(t))^2 for two fixed sixth-degree polynomials,
// evaluated at extended precision and handed back without rounding.  Pure.
ext f(float t);
