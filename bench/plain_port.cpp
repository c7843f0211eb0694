// The same program as a straightforward port would have it: float and
// double variables, the C library's pow and scanf, no care for where the
// DOS program rounded.  It is here to be measured against, not to be
// right: its answers differ from the DOS program's in the last digits.
// Built twice: as plain_port with pow, and with PLAIN_PRODUCTS as
// plain_products, the powers as products, the fair anchor for a whole run
// (what a straightforward port costs when it does not pay for pow).
#include <cmath>
#include <cstdio>

namespace {

#ifndef PLAIN_PRODUCTS
float f(float t) {
    const double x = t;
    const double s = 4.807 * std::pow(x, 6) - 20.74 * std::pow(x, 5) + 33.878 * std::pow(x, 4) -
                     25.699 * std::pow(x, 3) + 8.745 * x * x - 0.987 * x + 0.0005391;
    const double r = 2.26 * std::pow(x, 6) + 1.11 * std::pow(x, 5) - 24.328 * std::pow(x, 4) +
                     40.791 * std::pow(x, 3) - 24.314 * x * x + 4.535 * x - 0.007607;
    const double d = s - r;
    return static_cast<float>(222.8826151560178 * d * d);
}
#else
float f(float t) {
    const double x = t;
    const double x2 = x * x, x3 = x2 * x, x4 = x2 * x2, x5 = x4 * x, x6 = x3 * x3;
    const double s =
        4.807 * x6 - 20.74 * x5 + 33.878 * x4 - 25.699 * x3 + 8.745 * x * x - 0.987 * x + 0.0005391;
    const double r =
        2.26 * x6 + 1.11 * x5 - 24.328 * x4 + 40.791 * x3 - 24.314 * x * x + 4.535 * x - 0.007607;
    const double d = s - r;
    return static_cast<float>(222.8826151560178 * d * d);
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
        const float h = static_cast<float>((1.346 - t0) / n);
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
