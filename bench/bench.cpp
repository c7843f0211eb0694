// The cost of the integrand per call and of a deep run: start count 1,
// precision 0, fifteen passes of 1 to 16384 subintervals, 32767 rectangles.
// Built once for each extended type, so that the two can be set side by
// side.
#include "program/rectangle_rule.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void integrand(benchmark::State& state) {
    float t = 0.001f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(t));
        t = t < 1.3f ? t + 0.001f : 0.001f;
    }
}
BENCHMARK(integrand);

// The passes of the deep run, each as the program sums it.
void deep_run(benchmark::State& state) {
    for (auto _ : state) {
        float i1 = 0;
        for (std::int16_t n = 1; n > 0 && n <= 16384; n = static_cast<std::int16_t>(n * 2)) {
            const float h = step(0.0f, n);
            i1 = 0;
            for (std::int16_t j = 0; j < n; ++j) {
                const float t = abscissa(j, h, 0.0f);
                i1 = add_rectangle(t, h, i1);
            }
        }
        benchmark::DoNotOptimize(i1);
    }
    state.counters["rectangles"] = benchmark::Counter(
        32767.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(deep_run)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
