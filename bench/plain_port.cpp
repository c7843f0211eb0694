// The same program as a straightforward port would have it: float and
// double variables, the C library's pow and scanf, no care for where the
// DOS program rounded.  It is here to be measured against, not to be
// right: its answers differ from the DOS program's in the last digits.
// Built twice: as plain_port with pow, and with PLAIN_PRODUCTS as
// plain_products, the powers as products, the fair anchor for a whole run
// (what a straightforward port costs when it does not pay for pow).
#include "program/integral.h"

#include <cmath>
#include <cstdio>

namespace {

using integral::b, integral::K, integral::p1, integral::p2;

#ifndef PLAIN_PRODUCTS
float f(float t) {
    const double x = t;
    const double s = p1[6] * std::pow(x, 6) + p1[5] * std::pow(x, 5) + p1[4] * std::pow(x, 4) +
                     p1[3] * std::pow(x, 3) + p1[2] * x * x + p1[1] * x + p1[0];
    const double r = p2[6] * std::pow(x, 6) + p2[5] * std::pow(x, 5) + p2[4] * std::pow(x, 4) +
                     p2[3] * std::pow(x, 3) + p2[2] * x * x + p2[1] * x + p2[0];
    const double d = s - r;
    return static_cast<float>(K * d * d);
}
#else
float f(float t) {
    const double x = t;
    const double x2 = x * x, x3 = x2 * x, x4 = x2 * x2, x5 = x4 * x, x6 = x3 * x3;
    const double s =
        p1[6] * x6 + p1[5] * x5 + p1[4] * x4 + p1[3] * x3 + p1[2] * x * x + p1[1] * x + p1[0];
    const double r =
        p2[6] * x6 + p2[5] * x5 + p2[4] * x4 + p2[3] * x3 + p2[2] * x * x + p2[1] * x + p2[0];
    const double d = s - r;
    return static_cast<float>(K * d * d);
}
#endif

}  // namespace

int main() {
    short n = 0;
    float eps = 0;
    std::printf("\n Enter the initial number of subdivisions n\n");
    if (std::scanf("%hd", &n) != 1) return 1;
    std::printf("\n Enter the precision \n");
    if (std::scanf("%f", &eps) != 1) return 1;
    const float t0 = 0;
    float i0 = 1e11f;
    float i1 = 0;
    while (std::fabs(i1 - i0) > eps) {
        i0 = i1;
        const float h = static_cast<float>((b - t0) / n);
        i1 = 0;
        for (short j = 0; j < n; ++j) {
            const float t = static_cast<float>(j + 1) * h + t0;
            i1 += f(t) * h;
        }
        if (n > 16383) break;
        n = static_cast<short>(n * 2);
    }
    std::printf("\n Answer: i=%f \n", static_cast<double>(i1));
    return std::getchar() & 0xFF;
}
