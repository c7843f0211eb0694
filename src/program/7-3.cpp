// 7-3: the integral of f from 0 to 1.346 by the right-rectangle rule, the
// number of subintervals doubled after every pass until two passes agree to
// the precision asked for.
#include "io/instream.h"
#include "io/outstream.h"
#include "platform/console.h"
#include "platform/key_wait.h"
#include "program/options.h"
#include "program/rectangle_rule.h"
#include "scan/scan.h"

#include <cmath>
#include <cstdint>
#include <limits>

int main(int argc, char** argv) {
    if (answer_option(argc, argv)) return 0;

    // What a read that stores nothing leaves behind: a count of 0 and a
    // precision that is not a number, so that such a run ends with a fault
    // report instead of an answer computed from a value nobody gave.
    std::int16_t n = 0;
    float eps = std::numeric_limits<float>::quiet_NaN();

    clrscr();
    print("\n Введите начальное число разбиений n\n");
    scan_int(std_in, n);
    print("\n Введите точность \n");
    scan_real(std_in, eps);

    float t0 = 0;
    float i0 = to_single(widen(1e11));  // 99999997952
    float i1 = 0;
    // The difference is passed to fabs as a double; its result is compared
    // at extended precision with the widened precision, by a comparison that
    // faults on a precision that is not a number.
    while (signalling_greater(widen(std::fabs(to_double(widen(i1) - widen(i0)))), widen(eps))) {
        i0 = i1;
        const float h = step(t0, n);
        i1 = 0;
        for (std::int16_t j = 0; j < n; ++j) {
            const float t = abscissa(j, h, t0);
            i1 = add_rectangle(t, h, i1);
        }
        // A positive count is never doubled past 32767: the refinement stops
        // with the answer of the last pass.  Negative counts wrap in 16 bits.
        if (n > std::numeric_limits<std::int16_t>::max() / 2) break;
        n = static_cast<std::int16_t>(static_cast<std::uint16_t>(n) << 1);
    }
    print("\n Ответ: i=%f \n", to_double(widen(i1)));
    in_drop_rest_of_line(std_in);  // the key is a fresh press, not the end of a long line
    return getch();
}
