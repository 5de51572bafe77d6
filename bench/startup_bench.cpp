// Start-up with ten owned dinosaurs, right after the last save and after ten years away: offline
// progress should cost the levels gained, not the ticks counted.
#include <benchmark/benchmark.h>

#include <string>

#include "dinosaurs/DinoType.h"
#include "harness/TestGame.h"

namespace {

const tarvokan::engine::UtcTime kNow = *tarvokan::engine::ParseIso8601("2026-12-23T10:00:00.000Z");

void StartAfter(benchmark::State& state, double offlineSeconds) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<tarvokan::harness::TestGame>(kNow);
        for (const tarvokan::DinoType type : tarvokan::kAllDinoTypes) {
            const std::string prefix(tarvokan::DinoTypeName(type));
            game->store.SetBool(prefix + "isUnlocked", true);
            game->store.SetInt(prefix + "currentLevel", 2);
        }
        game->store.SetDateTime("savedDateTime", tarvokan::engine::AddSeconds(kNow, -offlineSeconds));
        state.ResumeTiming();
        game->Start();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}

void StartNoTimeAway(benchmark::State& state) { StartAfter(state, 0.0); }
void StartTenYearsAway(benchmark::State& state) { StartAfter(state, 10.0 * 365.25 * 24.0 * 3600.0); }

BENCHMARK(StartNoTimeAway);
BENCHMARK(StartTenYearsAway);

}  // namespace

BENCHMARK_MAIN();
