// The refinement of the program 7-3: passes of n, 2n, 4n ... subintervals
// by the right-rectangle rule over [0, b], until a pass's sum and the one
// before it (0 before the first) agree to the precision asked for.  The
// dialogue, on every platform and in the page, runs the loop from here;
// the benchmark's deep run makes the same passes (pass_sum of
// rectangle_rule.h, doubled_count below) without the stopping test, and
// the integrand's table (tests/f_table.cpp) walks their abscissas.
#pragma once

#include <cstdint>

// Why the refinement ended after a pass, or that it goes on.
enum class pass_outcome {
    next,         // the pass's difference is more than the precision
    agreed,       // it is no more than the precision: the last pass
    count_limit,  // it is more, but doubling the count would pass 32767
};

// What an observer hears after each pass.
struct pass_report {
    std::int16_t n;     // the pass's count of subintervals, as the program holds it
    float sum;          // the pass's sum, i1
    double difference;  // what the stopping test compared with the precision:
                        // |i1 - i0|, i0 the sum of the pass before, and 0
                        // before the first (i1's start)
    bool first;         // the first pass
    pass_outcome outcome;
};

// Who is told of the refinement as it goes: once before the first pass,
// with the count read and the precision, and after each pass, before the
// next one begins.
struct pass_observer {
    void (*begin)(std::int16_t n, float eps);
    void (*pass)(const pass_report& report);
};

// 2 * n as the program doubles a count: a 16-bit shift, which wraps.
[[gnu::always_inline]] inline std::int16_t doubled_count(std::int16_t n) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(n) << 1);
}

// What the test before the first pass finds for the precision eps, told
// without raising anything: that it faults, eps not being a number; that no
// pass is made, eps being 99999997952 (i0's start, 1e11 as a single) or
// more; or that the first pass is made.
enum class first_test_outcome { pass, no_pass, faults };
first_test_outcome first_test(float eps);

// Runs the passes from the count n with precision eps and returns the sum of
// the last, or 0 when no pass is made (eps of 99999997952 or more).  A count
// of 0, reached or read, ends the run with the division-by-zero report; a
// precision that is not a number, with the invalid-operation report, before
// any pass.  Counts below 1 sum no rectangles.  observe, when given, is told
// of the start and of every pass that ends.
float refine(std::int16_t n, float eps, const pass_observer* observe = nullptr);
