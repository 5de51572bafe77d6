// A day of play without a window: ten dinosaurs owned, the game stepped at 60 Hz for 24 hours of game
// time with a tap on the gym floor every 5 seconds, as fast as the machine runs it. Prints the wall
// seconds it took and what the day came to, so a change of the frame's cost shows in one figure.
//
//   day_run [--frames N]    N frames of 1/60 s, 1 to 5184000 (default: a day, 5184000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/GameplayManager.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoType.h"
#include "dinosaurs/Dinosaur.h"
#include "harness/TestGame.h"

namespace {

constexpr long kFramesInADay = 24L * 60L * 60L * 60L;
constexpr long kFramesBetweenTaps = 5L * 60L;
constexpr glm::vec2 kFloorPoint{540.0f, 820.0f};

bool ParseFrames(int argc, char** argv, long& frames) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") != 0 || i + 1 >= argc) {
            std::fprintf(stderr, "day_run: unknown argument '%s' (usage: day_run [--frames 1..%ld])\n", argv[i],
                         kFramesInADay);
            return false;
        }
        char* end = nullptr;
        const long value = std::strtol(argv[++i], &end, 10);
        if (end == argv[i] || *end != '\0' || value < 1 || value > kFramesInADay) {
            std::fprintf(stderr, "day_run: --frames must be a whole number from 1 to %ld, not '%s'\n", kFramesInADay,
                         argv[i]);
            return false;
        }
        frames = value;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = kFramesInADay;
    if (!ParseFrames(argc, argv, frames)) return 2;

    tarvokan::harness::TestGame game;
    // No house interstitials: a card left open would keep the taps off the floor for the rest of the day.
    game.houseAdSettings.adsOn = false;
    for (tarvokan::DinoType type : tarvokan::kAllDinoTypes) {
        game.store.SetBool(std::string(tarvokan::DinoTypeName(type)) + "isUnlocked", true);
    }
    game.Start();
    const auto start = std::chrono::steady_clock::now();
    long frame = 0;
    while (frame < frames) {
        if (frame % kFramesBetweenTaps == 0 && frames - frame >= 2) {
            // The test recorders keep every sound and haptic; a day of them is not the game's memory.
            game.audio.played.clear();
            game.haptics.played.clear();
            game.TapAt(kFloorPoint);
            frame += 2;
        } else {
            game.RunFrame();
            ++frame;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const tarvokan::GameplayManager& gameplay = *game.scene().gameplayManager;
    int levels = 0;
    for (const tarvokan::Dinosaur* dino : game.scene().dinoManager->availableDinosaurs) levels += dino->currentLevel;
    std::printf("frames %ld  wall %.2f s  (%.2f us a frame)  play time %.1f s  minutes %d  dinosaur levels %d\n",
                frames, seconds, 1e6 * seconds / static_cast<double>(frames), static_cast<double>(gameplay.totalPlayTime),
                gameplay.numMinutesPlayed, levels);
    return 0;
}
