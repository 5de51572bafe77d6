// The cost of one frame of the HUD screen, with the heap allocations it makes.
#include <benchmark/benchmark.h>

#include "engine/AllocationCounter.h"
#include "harness/TestGame.h"

namespace {

void HudFrame(benchmark::State& state) {
    tarvokan::harness::TestGame game;
    game.Start();
    game.RunFrames(60);
    const long before = tarvokan::testing::AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        game.RunFrame();
        ++frames;
    }
    const long allocations = tarvokan::testing::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(HudFrame);

}  // namespace

BENCHMARK_MAIN();
