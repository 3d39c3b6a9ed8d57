#include <core/Timing.h>

#include <benchmark/benchmark.h>

// CTimer::elapsed runs every frame for every drawn animation and many controllers.
static void BM_TimerElapsed(benchmark::State& state) {
    CTimer timer(100, false);
    for (auto _ : state) {
        CFakeTime::getInstance()->ms += 7;
        benchmark::DoNotOptimize(timer.elapsed());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TimerElapsed);
