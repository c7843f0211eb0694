// The exponents that a computation of the software type's short way
// (softext_fast.h) can reach, found when the program is compiled.
//
// The short way does not look at the exponents of its results: each
// operation is correct only while its operands and its result lie in the
// window, far inside the normal range.  A computation written once for
// any type, as the integrand is, is run on softext_reach in a constant
// expression: each of its values becomes the range of exponents that the
// short way's operation can give it, from the ranges of its operands, and
// the run records whether any of them reaches outside the window.  A
// computation that keeps to the window for every operand it can be given
// needs no look at its values' exponents while it runs.
#pragma once

#include "extended/softext.h"
#include "extended/softext_fast.h"

#include <algorithm>
#include <type_traits>

namespace softext_reach_detail {

// The unbiased exponents of the window's fields (softext_fast.h).
constexpr int window_least = static_cast<int>(softext_fast_detail::window_base) - softext_bias;
constexpr int window_greatest =
    window_least + static_cast<int>(softext_fast_detail::window_fields) - 1;

// A normal value's unbiased exponent.
constexpr int exponent_of(softext x) { return (x.bits.se & 0x7FFF) - softext_bias; }

// The places a difference can cancel and stay on the short way: its
// significands' top 64 bits do not all cancel, or it is spoiled.
constexpr int most_cancelled = 63;

}  // namespace softext_reach_detail

struct softext_reach {
    // Every value the computation can give here is a normal number in
    // [2^least, 2^(greatest + 1)).
    int least, greatest;
    // This value, or one on the way to it, could lie outside the window.
    bool left_window;

    // Values whose exponents range from least to greatest.
    constexpr softext_reach(int least_exponent, int greatest_exponent)
        : least{least_exponent},
          greatest{greatest_exponent},
          left_window{least_exponent < softext_reach_detail::window_least ||
                      greatest_exponent > softext_reach_detail::window_greatest} {}
    // A constant of the computation: its own exponent.
    constexpr explicit softext_reach(softext constant)
        : softext_reach(softext_reach_detail::exponent_of(constant),
                        softext_reach_detail::exponent_of(constant)) {}

    // What the short way takes from a single: normal values; any other
    // spoils the computation.
    static constexpr softext_reach normal_singles() { return {-126, 127}; }
    // The same for an argument of type Single, which is float.
    template <class Single>
    static constexpr softext_reach normal_single() {
        static_assert(std::is_same_v<Single, float>,
                      "the short way takes its arguments as singles");
        return normal_singles();
    }
};

// A value stored as single: the short way's narrowing looks at its
// value's exponent itself, and spoils outside the single's range; the
// value kept to the window on its way there.
constexpr softext_reach to_single(softext_reach x) { return x; }

// The result's range joined to its operands' record.
constexpr softext_reach softext_reach_after(softext_reach result, softext_reach a,
                                            softext_reach b) {
    result.left_window = result.left_window || a.left_window || b.left_window;
    return result;
}

// A product of significands in [1, 2) lies in [1, 4): its exponent is the
// sum of its operands' or one more.  (A rounding that carries out spoils.)
constexpr softext_reach operator*(softext_reach a, softext_reach b) {
    return softext_reach_after(softext_reach(a.least + b.least, a.greatest + b.greatest + 1), a, b);
}

// A sum or difference has the larger operand's exponent, one more when
// it carries, or down to most_cancelled fewer when it cancels.
constexpr softext_reach softext_reach_of_sum(softext_reach a, softext_reach b) {
    using softext_reach_detail::most_cancelled;
    return softext_reach_after(softext_reach(std::max(a.least, b.least) - most_cancelled,
                                             std::max(a.greatest, b.greatest) + 1),
                               a, b);
}
constexpr softext_reach operator+(softext_reach a, softext_reach b) {
    return softext_reach_of_sum(a, b);
}
constexpr softext_reach operator-(softext_reach a, softext_reach b) {
    return softext_reach_of_sum(a, b);
}
