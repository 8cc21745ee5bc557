// One clock reading in milliseconds, the largest part of a polling pass: the
// kit's own clock (GetMillisecondCount, chosen as the kit chooses it at
// start) against std::chrono::steady_clock converted the same way. Run both in one process, alternating repetitions:
//   bench_clock_read --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/kit.h"
#include "platform/sdl/seams/clock.h"

namespace {

void KitMillisecondCount(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(GetMillisecondCount(0));
}
BENCHMARK(KitMillisecondCount);

void SteadyClockMilliseconds(benchmark::State& state) {
    for (auto _ : state) {
        auto now = std::chrono::steady_clock::now().time_since_epoch();
        benchmark::DoNotOptimize(int(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() & 0x7FFFFFFF));
    }
}
BENCHMARK(SteadyClockMilliseconds);

}  // namespace

int main(int argc, char** argv) {
    StartMillisecondClock();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
