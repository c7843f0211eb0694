#include "program/refinement.h"

#include "extended/ext.h"
#include "program/rectangle_rule.h"

#include <cmath>
#include <limits>

namespace {

// The stopping test's two parts are always inlined, so that the loop is
// laid out as the program's one statement of it would be; the compiler's
// budget for inlining the integrand's operations depends on it, and with
// the software type an out-of-line test costs instructions per rectangle.

// |i1 - i0| as the stopping test takes it: the difference formed at extended
// precision and passed to fabs as a double.
[[gnu::always_inline]] inline double stopping_difference(float i1, float i0) {
    return std::fabs(to_double(widen(i1) - widen(i0)));
}

// The stopping test: the difference, at extended precision, greater than
// the widened precision, by a comparison that faults on a precision that is
// not a number.
[[gnu::always_inline]] inline bool apart(double difference, float eps) {
    return signalling_greater(widen(difference), widen(eps));
}

// Tells the observer of the pass of count n that has just ended.  Out of
// line, so that a run without an observer pays one test per pass.
[[gnu::noinline]] void tell(const pass_observer* observe, std::int16_t n, float i1, float i0,
                            float eps, bool first, bool at_limit) {
    const double difference = stopping_difference(i1, i0);
    const pass_outcome outcome = !apart(difference, eps) ? pass_outcome::agreed
                                 : at_limit              ? pass_outcome::count_limit
                                                         : pass_outcome::next;
    observe->pass({n, i1, difference, first, outcome});
}

// 99999997952: the test before the first pass compares it with i1's 0,
// so that a precision as large or larger makes no pass.
float starting_i0() { return to_single(widen(1e11)); }

}  // namespace

first_test_outcome first_test(float eps) {
    if (std::isnan(eps)) return first_test_outcome::faults;
    return stopping_difference(0, starting_i0()) > eps ? first_test_outcome::pass
                                                       : first_test_outcome::no_pass;
}

float refine(const std::int16_t count, float eps, const pass_observer* observe) {
    std::int16_t n = count;
    float t0 = 0;
    // Each pass sets i0 to the sum before it, 0 at the first pass.
    float i0 = starting_i0();
    float i1 = 0;
    if (observe) observe->begin(n, eps);
    while (apart(stopping_difference(i1, i0), eps)) {
        i0 = i1;
        const float h = step(t0, n);
        i1 = pass_sum(h, t0, n);
        // A positive count is never doubled past 32767: the refinement stops
        // with the answer of the last pass.  Negative counts wrap in 16 bits.
        const bool at_limit = n > std::numeric_limits<std::int16_t>::max() / 2;
        // Doubling in 16 bits never brings a count other than 0 back to
        // itself, so the first pass is the one whose count is the count read.
        if (observe) tell(observe, n, i1, i0, eps, n == count, at_limit);
        if (at_limit) break;
        n = doubled_count(n);
    }
    return i1;
}
