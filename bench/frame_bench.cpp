// The cost of one frame of the game's work (no drawing) on the main screens, with the heap
// allocations each steady-state frame makes.
#include <benchmark/benchmark.h>

#include <string>

#include "core/GameplayManager.h"
#include "dinosaurs/DinoType.h"
#include "engine/AllocationCounter.h"
#include "gyms/GymManager.h"
#include "harness/TestGame.h"

namespace {

using tarvokan::harness::TestGame;

constexpr glm::vec2 kFloorPoint{540.0f, 820.0f};

// Runs one benchmark iteration a frame, `frame` doing the frame's work and returning the frames it ran.
template <class Frame>
void MeasureFrames(benchmark::State& state, Frame frame) {
    const long before = tarvokan::testing::AllocationCount();
    long frames = 0;
    for (auto _ : state) frames += frame(frames);
    const long allocations = tarvokan::testing::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void HudFrame(benchmark::State& state) {
    TestGame game;
    game.Start();
    game.RunFrames(60);
    MeasureFrames(state, [&](long) {
        game.RunFrame();
        return 1;
    });
}
BENCHMARK(HudFrame);

// The gym view with the bar running and double speed kept on by a tap on the floor every half second.
void GymFrameDoubleSpeed(benchmark::State& state) {
    TestGame game;
    game.Start();
    // Warm up with the same taps for a minute of game time: the first fills and spells size the pools.
    for (int i = 0; i < 120; ++i) {
        game.TapAt(kFloorPoint);
        game.RunFrames(28);
    }
    MeasureFrames(state, [&](long frames) {
        if (frames % 30 != 0) {
            game.RunFrame();
            return 1;
        }
        // The test recorder keeps every haptic it is asked for; empty it so its growth is not counted.
        game.haptics.played.clear();
        game.TapAt(kFloorPoint);
        return 2;
    });
    state.counters["double_speed"] = game.scene().gymManager->isDoubleSpeeding ? 1 : 0;
}
BENCHMARK(GymFrameDoubleSpeed);

// Ten owned dinosaurs training in the gym with the dinosaur menu open over them.
void MenuOpenTenDinosaurs(benchmark::State& state) {
    TestGame game;
    for (tarvokan::DinoType type : tarvokan::kAllDinoTypes) {
        game.store.SetBool(std::string(tarvokan::DinoTypeName(type)) + "isUnlocked", true);
    }
    game.Start();
    game.Tap("dinoUI.dinoButton");
    // A minute of game time: fills, level-ups and their popups size every pool first; one global save
    // then writes every key once (a key's first write adds it to the store's table).
    game.RunFrames(3600);
    game.scene().OnApplicationPause(true);
    game.scene().OnApplicationPause(false);
    MeasureFrames(state, [&](long) {
        game.RunFrame();
        return 1;
    });
    state.counters["menu_open"] = game.scene().gameplayManager->isDinoMenuActive ? 1 : 0;
}
BENCHMARK(MenuOpenTenDinosaurs);

}  // namespace

BENCHMARK_MAIN();
