/*
 * Works in fixed point from one table of expansion terms: entry 0 is the true value and entry m
 * the coefficient of 1/n^m. Each result becomes a double only in its last step, so differences of
 * nearly equal sums keep their digits.
 */
#include "program/error_split.h"

#include "program/rectangle_sum_terms.h"
#include "program/wide_fixed.h"

#include <cstddef>

namespace {

constexpr std::size_t term_count = sizeof rectangle_sum_terms / sizeof rectangle_sum_terms[0];

// R(n) - e[0] = e[1]/n + e[2]/n^2 + ..., by Horner's rule in 1/n.
wide_fixed method_error(std::uint32_t n) {
    wide_fixed sum = rectangle_sum_terms[term_count - 1];
    // Stops before entry 0, which is the true value and no part of the error; the last division
    // gives e[1] its 1/n.
    for (std::size_t m = term_count - 2; m >= 1; --m)
        sum = divided(sum, n) + rectangle_sum_terms[m];
    return divided(sum, n);
}

}  // namespace

error_split split_error(std::int16_t n, float sum) {
    const wide_fixed& true_value = rectangle_sum_terms[0];
    // A count below 1 sums nothing: its R is 0.
    const wide_fixed method = n >= 1 ? method_error(static_cast<std::uint32_t>(n)) : -true_value;
    const wide_fixed exact_sum = true_value + method;
    return {to_double(method), to_double(from_single(sum) - exact_sum)};
}

double predicted_method_error(std::int16_t n) {
    // A negative count would become a huge unsigned divisor, so lesson_of calls this only for
    // counts of 1 or more.
    const auto count = static_cast<std::uint32_t>(n);
    // (e[1] + (e[2] + e[4]/n^2)/n)/n.
    wide_fixed sum =
        divided(divided(rectangle_sum_terms[4], count), count) + rectangle_sum_terms[2];
    sum = divided(sum, count) + rectangle_sum_terms[1];
    return to_double(divided(sum, count));
}

double richardson_sum(float sum, float before) {
    const wide_fixed s = from_single(sum);
    // Sums 5.41959429 and 5.41975594 before it give (21.67837716 - 5.41975594) / 3 = 5.41954041.
    return to_double(divided(s + s + s + s - from_single(before), 3));
}
