// The frame with the desktop's sound backend playing (effects on every tap, the battle music looping)
// against the silent recorder, with the heap allocations of each steady frame. The mixer runs on SDL's
// disk driver writing to /dev/null: real mixing on the audio thread, nothing to hear.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "audio/MixerAudio.h"
#include "battles/BattleManager.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/Dinosaur.h"
#include "engine/AllocationCounter.h"
#include "harness/TestGame.h"

namespace {

using tarvokan::harness::TestGame;

constexpr glm::vec2 kBattlePoint{540.0f, 1000.0f};

void BattleFrame(benchmark::State& state, bool withMixer) {
    tarvokan::engine::DebugLog log;
    std::unique_ptr<tarvokan::app::MixerAudio> mixer;
    auto game = std::make_unique<TestGame>();
    if (withMixer) {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        mixer = std::make_unique<tarvokan::app::MixerAudio>(game->content.music, log);
        game->sound = mixer.get();
    }
    game->Start();
    if (mixer) mixer->Open();
    game->RunFrame();
    tarvokan::Dinosaur& starter = *game->scene().dinoManager->availableDinosaurs.front();
    tarvokan::BattleManager& battle = *game->scene().battleManager;
    battle.SetupBattle(starter, true);
    game->scene().musicPlaylist.ChangePlaylist("Battle Music");
    game->RunSeconds(1.05f);
    starter.currentHealth = 1e12;
    battle.GetEnemyDino()->currentHealth = 1e12;
    const auto frame = [&] {
        game->audio.played.clear();
        game->haptics.played.clear();
        game->TapAt(kBattlePoint);
        if (mixer) mixer->Update(game->scene().musicPlaylist);
    };
    // Warm-up: the pools, the effects' synthesis and the battle song's load.
    for (int i = 0; i < 600; ++i) frame();
    for (int i = 0; mixer && i < 500 && (!mixer->IsOpen() || !mixer->EffectsReady() || mixer->LoadedSong() < 0); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        frame();
    }
    const long before = tarvokan::testing::AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        frame();
        frames += 2;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(tarvokan::testing::AllocationCount() - before) / static_cast<double>(frames);
    state.counters["song_loaded"] = mixer && mixer->LoadedSong() >= 0 ? 1 : 0;
    game.reset();  // the scene lets go of the mixer first
}

void BattleFrameSilent(benchmark::State& state) { BattleFrame(state, false); }
void BattleFrameWithMixer(benchmark::State& state) { BattleFrame(state, true); }

BENCHMARK(BattleFrameSilent);
BENCHMARK(BattleFrameWithMixer);

}  // namespace

BENCHMARK_MAIN();
