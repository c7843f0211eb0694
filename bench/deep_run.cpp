// The deep run's passes as the program sums them, with the program's own
// pass and doubling, without the stopping test: start count 1, precision
// 0, fifteen passes of 1 to 16384 subintervals, 32767 rectangles.  Prints the last pass's sum by
// its bits
// (%a), and, given a number of repetitions, the best time of a rectangle
// in nanoseconds.  Built for each extended type, and as WebAssembly for
// node (bench/deep_run_node.cmake), so that the three can be set side by
// side.
#include "program/rectangle_rule.h"
#include "program/refinement.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double rectangles = 32767;

[[gnu::noinline]] float deep_run() {
    const float t0 = 0;
    float i1 = 0;
    for (std::int16_t n = 1; n > 0 && n <= 16384; n = doubled_count(n))
        i1 = pass_sum(step(t0, n), t0, n);
    return i1;
}

}  // namespace

int main(int argc, char** argv) {
    const long repetitions = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
    std::printf("%a\n", static_cast<double>(deep_run()));
    double best = 0;
    for (long k = 0; k < repetitions; ++k) {
        const auto start = std::chrono::steady_clock::now();
        const float sum = deep_run();
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        asm volatile("" : : "r"(sum) : "memory");
        if (k == 0 || took.count() < best) best = took.count();
    }
    if (repetitions > 0) std::printf("%.2f\n", best / rectangles);
}
