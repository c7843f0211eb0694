// The cost of the integrand per call and of a deep run: start count 1,
// a precision never met, fifteen passes of 1 to 16384 subintervals, 32767 rectangles.
// Built once for each extended type, so that the two can be set side by
// side.
#include "program/rectangle_rule.h"
#include "program/refinement.h"

#include <benchmark/benchmark.h>

namespace {

void integrand_per_call(benchmark::State& state) {
    float t = 0.001f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(t));
        t = t < 1.3f ? t + 0.001f : 0.001f;
    }
}
BENCHMARK(integrand_per_call);

// The passes of the deep run, by the program's own refinement: a negative
// precision is never met, so the passes go on until the count would pass
// 32767.
void deep_run(benchmark::State& state) {
    for (auto _ : state) {
        const float i1 = refine(1, -1.0f);
        benchmark::DoNotOptimize(i1);
    }
    state.counters["rectangles"] = benchmark::Counter(
        32767.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(deep_run)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
