// The refinement loop written out plainly by hand: the program's own
// operations in the program's own order, rounded at the same places, in one
// function with the x87 unit's long double, as a straightforward port that
// kept the roundings would have it.  Its answer is the program's to the bit
// (bench/figures.py checks it).  It is not a floor (the program's loop
// takes fewer instructions: with the lower limit 0 its abscissa is the
// exact product alone), but the reference that the program's loop must not
// exceed.
#include "program/integral.h"

#include <cmath>
#include <cstdio>

namespace {

using real = long double;
using integral::b, integral::K, integral::p1, integral::p2;

}  // namespace

int main() {
    short n = 0;
    float eps = 0;
    if (std::scanf("%hd %f", &n, &eps) != 2) return 1;
    const float t0 = 0;
    float i0 = static_cast<float>(static_cast<real>(1e11));
    float i1 = 0;
    while (static_cast<real>(std::fabs(static_cast<double>(static_cast<real>(i1) - i0))) >
           static_cast<real>(eps)) {
        i0 = i1;
        const float h = static_cast<float>((static_cast<real>(b) - t0) / static_cast<real>(n));
        i1 = 0;
        for (short j = 0; j < n; ++j) {
            const float t =
                static_cast<float>(static_cast<real>(static_cast<short>(j + 1)) * h + t0);
            const real x = static_cast<real>(static_cast<double>(t));
            const real x2 = x * x, x3 = x2 * x, x4 = x2 * x2, x5 = x4 * x, x6 = x3 * x3;
            const real tt = t;
            real s = x6 * static_cast<real>(p1[6]);
            s = s + x5 * static_cast<real>(p1[5]);
            s = s + x4 * static_cast<real>(p1[4]);
            s = s + x3 * static_cast<real>(p1[3]);
            s = s + (tt * static_cast<real>(p1[2])) * tt;
            s = s + tt * static_cast<real>(p1[1]);
            s = s + static_cast<real>(p1[0]);
            real r = x6 * static_cast<real>(p2[6]);
            r = r + x5 * static_cast<real>(p2[5]);
            r = r + x4 * static_cast<real>(p2[4]);
            r = r + x3 * static_cast<real>(p2[3]);
            r = r + (tt * static_cast<real>(p2[2])) * tt;
            r = r + tt * static_cast<real>(p2[1]);
            r = r + static_cast<real>(p2[0]);
            const real d = s - r;
            i1 = static_cast<float>((d * static_cast<real>(K)) * d * h + i1);
        }
        if (n > 16383) break;
        n = static_cast<short>(n * 2);
    }
    std::printf("%a\n", static_cast<double>(i1));  // the sum by its bits
}
