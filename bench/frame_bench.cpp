// The cost of one frame of the game's work (no drawing) on the main screens, with the heap
// allocations each steady-state frame makes.
#include <benchmark/benchmark.h>

#include <string>

#include "battles/BattleManager.h"
#include "core/GameplayManager.h"
#include "core/Options.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/DinoType.h"
#include "engine/AllocationCounter.h"
#include "gyms/GymManager.h"
#include "harness/TestGame.h"
#include "tutorial/AnimatedText.h"
#include "tutorial/DialogueManager.h"

namespace {

using tarvokan::harness::TestGame;

constexpr glm::vec2 kFloorPoint{540.0f, 820.0f};
constexpr glm::vec2 kBattlePoint{540.0f, 1000.0f};
// The last level before a dinosaur must prestige to go on.
constexpr int kTopLevelUnprestiged = 9;

// A gym that stays as it is measured: no house interstitials (a card would cover the gym), and every
// kind of dinosaur at the highest level it can reach unprestiged, so that none levels up (with its
// popups and a changed label) part way through a run, whatever its length.
void SteadyGym(TestGame& game) {
    game.houseAdSettings.adsOn = false;
    for (tarvokan::DinoType type : tarvokan::kAllDinoTypes) {
        game.store.SetInt(std::string(tarvokan::DinoTypeName(type)) + "currentLevel", kTopLevelUnprestiged);
    }
}

// Every kind of dinosaur owned, in a steady gym: the roster the label overlay and the figures cost the
// most with.
void UnlockAllDinosaurs(TestGame& game) {
    SteadyGym(game);
    for (tarvokan::DinoType type : tarvokan::kAllDinoTypes) {
        game.store.SetBool(std::string(tarvokan::DinoTypeName(type)) + "isUnlocked", true);
    }
}

double Owned(TestGame& game) {
    int owned = 0;
    for (const tarvokan::Dinosaur* dino : game.scene().dinoManager->availableDinosaurs) owned += dino->isUnlocked ? 1 : 0;
    return owned;
}

// Runs one benchmark iteration a frame, `frame` doing the frame's work and returning the frames it ran.
template <class Frame>
void MeasureFrames(benchmark::State& state, Frame frame) {
    const long before = tarvokan::testing::AllocationCount();
    long frames = 0;
    for (auto _ : state) frames += frame(frames);
    const long allocations = tarvokan::testing::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

// Frames with a tap on the floor every half second, which keeps double speed on.
void MeasureFloorTapFrames(benchmark::State& state, TestGame& game) {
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

// Frames of a battle with a new tap every second frame (a press, then the release).
void MeasureBattleTapFrames(benchmark::State& state, TestGame& game) {
    MeasureFrames(state, [&](long) {
        // The test recorders keep every sound and haptic they are asked for; their growth is not the game's.
        game.audio.played.clear();
        game.haptics.played.clear();
        game.TapAt(kBattlePoint);
        return 2;
    });
    state.counters["battling"] = game.scene().battleManager->isBattling ? 1 : 0;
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
    SteadyGym(game);
    game.Start();
    // Warm up with the same taps for a minute of game time: the first fills and spells size the pools.
    for (int i = 0; i < 120; ++i) {
        game.TapAt(kFloorPoint);
        game.RunFrames(28);
    }
    MeasureFloorTapFrames(state, game);
}
BENCHMARK(GymFrameDoubleSpeed);

// Ten owned dinosaurs training in the gym with the dinosaur menu open over them.
void MenuOpenTenDinosaurs(benchmark::State& state) {
    TestGame game;
    UnlockAllDinosaurs(game);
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

// A battle with both dinosaurs attacking on their timers and the player tapping as fast as one finger
// can: a press on one frame, the release on the next, so a new tap begins every second frame.
void BattleFrameTapping(benchmark::State& state) {
    TestGame game;
    game.Start();
    game.RunFrame();
    tarvokan::Dinosaur& starter = *game.scene().dinoManager->availableDinosaurs.front();
    tarvokan::BattleManager& battle = *game.scene().battleManager;
    battle.SetupBattle(starter, true);
    game.RunSeconds(1.05f);
    // Neither side may win while measuring.
    starter.currentHealth = 1e12;
    battle.GetEnemyDino()->currentHealth = 1e12;
    // Warm-up: the hits, popups and effects of a few seconds size their pools.
    for (int i = 0; i < 600; ++i) game.TapAt(kBattlePoint);
    MeasureBattleTapFrames(state, game);
}
BENCHMARK(BattleFrameTapping);

// A minute of game time (fills, level-ups and their popups size every pool), then one global save so
// that every key has been written once (a key's first write adds it to the store's table).
void WarmUp(TestGame& game, bool tapping) {
    for (int i = 0; i < 120; ++i) {
        game.haptics.played.clear();
        if (tapping) game.TapAt(kFloorPoint);
        game.RunFrames(tapping ? 28 : 30);
    }
    game.scene().OnApplicationPause(true);
    game.scene().OnApplicationPause(false);
}

// The gym with its owned dinosaurs at their activities, nothing touched, after the warm-up.
void MeasureIdleGym(benchmark::State& state, TestGame& game) {
    game.Start();
    WarmUp(game, false);
    MeasureFrames(state, [&](long) {
        game.RunFrame();
        return 1;
    });
    state.counters["owned"] = Owned(game);
}

// Ten owned dinosaurs at their activities.
void GymTenDinosaursIdle(benchmark::State& state) {
    TestGame game;
    UnlockAllDinosaurs(game);
    MeasureIdleGym(state, game);
}
BENCHMARK(GymTenDinosaursIdle);

// Only the starter owned: against GymTenDinosaursIdle, what each more dinosaur costs.
void GymOneDinosaurIdle(benchmark::State& state) {
    TestGame game;
    SteadyGym(game);
    MeasureIdleGym(state, game);
}
BENCHMARK(GymOneDinosaurIdle);

// The same gym kept at double speed by a tap on the floor every half second.
void GymTenDinosaursFloorTaps(benchmark::State& state) {
    TestGame game;
    UnlockAllDinosaurs(game);
    game.Start();
    WarmUp(game, true);
    MeasureFloorTapFrames(state, game);
}
BENCHMARK(GymTenDinosaursFloorTaps);

// The ten dinosaurs at their equipment (the bag swinging, dumbbells in hand, the crystal spinning and
// sparkling, the cart rocking on its scrolling track, the wall clock), with the health gym upgraded
// every second so that its ring and "LEVEL UP" slide run as well.
void GymFrameTenDinosaursAlive(benchmark::State& state) {
    TestGame game;
    UnlockAllDinosaurs(game);
    game.store.SetDouble("goldStash", 1e15);
    game.Start();
    // Built once: the harness takes the path as a string, longer than fits without the heap.
    const std::string button = "healthGymUI.gymButton";
    const auto upgrade = [&game, &button] {
        game.haptics.played.clear();
        game.audio.played.clear();
        game.Tap(button);
    };
    for (int i = 0; i < 60; ++i) {
        upgrade();
        game.RunFrames(58);
    }
    game.scene().OnApplicationPause(true);
    game.scene().OnApplicationPause(false);
    MeasureFrames(state, [&](long frames) {
        if (frames % 60 != 0) {
            game.RunFrame();
            return 1;
        }
        upgrade();
        return 2;
    });
    state.counters["rings"] = static_cast<double>(game.scene().pool.TotalCount("RingRectangle"));
    state.counters["dumbbells"] = static_cast<double>(game.scene().pool.ActiveCount("Dumbbell"));
}
BENCHMARK(GymFrameTenDinosaursAlive);

// BattleFrameTapping with all ten owned: the roster waits in the gym, hidden behind the battle.
void BattleTenDinosaursTapping(benchmark::State& state) {
    TestGame game;
    UnlockAllDinosaurs(game);
    game.Start();
    WarmUp(game, false);
    tarvokan::Dinosaur& fighter = *game.scene().dinoManager->availableDinosaurs.back();
    tarvokan::BattleManager& battle = *game.scene().battleManager;
    battle.SetupBattle(fighter, true);
    game.RunSeconds(1.05f);
    fighter.currentHealth = 1e12;
    battle.GetEnemyDino()->currentHealth = 1e12;
    for (int i = 0; i < 600; ++i) {
        game.audio.played.clear();
        game.haptics.played.clear();
        game.TapAt(kBattlePoint);
    }
    MeasureBattleTapFrames(state, game);
}
BENCHMARK(BattleTenDinosaursTapping);

// The guide revealing a line letter by letter over the hidden gym, as a new game's welcome does.
void DialogueRevealFrame(benchmark::State& state) {
    TestGame game;
    game.content.dinosaurs.startup.skipTutorial = false;
    game.content.dinosaurs.startup.isSkippingEgg = false;
    // A line with formatting and punctuation, revealed over and over.
    std::string line = "<speed=30>";
    for (int i = 0; i < 4; ++i) line += "Tap the <b>floor</b> to train, <color=#ffd166>gold</color> follows! ";
    game.content.dialogues.welcomeData.conversationBlock = {line};
    game.Start();
    for (int tap = 0; tap < 11; ++tap) game.TapAt(glm::vec2(540.0f, 900.0f));
    game.RunSeconds(3.0f);
    game.Tap("eggHatching.continueButton");
    tarvokan::DialogueManager& dialogue = *game.scene().dialogueManager;
    // Warm-up: one whole line, so every sound name has been heard once by the recorder.
    for (int frame = 0; frame < 6000 && dialogue.isReading; ++frame) game.RunFrame();
    long allocations = 0;
    long frames = 0;
    long restarts = 0;
    for (auto _ : state) {
        // Each reveal frame is measured; starting the line again (which parses it) is not.
        if (!dialogue.isReading) {
            state.PauseTiming();
            dialogue.PlayCurrentTutorialText(true);
            ++restarts;
            state.ResumeTiming();
        }
        // The test recorder keeps every voice sound; emptying it keeps its growth out of the count.
        game.audio.played.clear();
        const long before = tarvokan::testing::AllocationCount();
        game.RunFrame();
        allocations += tarvokan::testing::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["restarts"] = static_cast<double>(restarts);
}
BENCHMARK(DialogueRevealFrame);

}  // namespace

// The settings screen open over the gym, the music switch flipped every ten frames, so a knob is
// always sliding.
void SettingsOpenKnobSliding(benchmark::State& state) {
    TestGame game;
    game.Start();
    game.RunFrame();
    game.Tap("headerCanvas.optionsButton");
    game.RunFrames(30);
    // Aimed at a point, not a path: a path's lookup would build a string every tap.
    const glm::vec2 musicSwitch = game.Widget("options.musicToggle").CanvasRect().Center();
    for (int i = 0; i < 20; ++i) {
        game.TapAt(musicSwitch);
        game.RunFrames(8);
    }
    MeasureFrames(state, [&](long frames) {
        if (frames % 10 != 0) {
            game.RunFrame();
            return 1;
        }
        game.TapAt(musicSwitch);
        return 2;
    });
    state.counters["open"] = game.scene().options->IsOpen() ? 1 : 0;
}
BENCHMARK(SettingsOpenKnobSliding);

BENCHMARK_MAIN();
