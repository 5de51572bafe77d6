#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tools/HeadlessGame.h"

namespace tarvokan::soak {

// A seeded player who does a bit of everything at random moments: taps the usable buttons and toggles
// (gym upgrades, the menu, eggs, battles, prestige, the ad and away cards), taps and holds the gym
// floor and the arena, drags the camera, presses the game's keys, and leaves and comes back (focus and
// pause). It draws from its own generator, so the game's random numbers stay the game's.
class RandomPlayer {
public:
    RandomPlayer(app::HeadlessGame& game, std::uint64_t seed) : game_(game), random_(seed) {}

    // Before each frame: acts, or goes on with the press, hold or drag under way.
    void Act();
    // The buttons and toggles to choose from; the egg scene's come and go, so they are read again now and then.
    void RefreshWidgets();

private:
    enum class Gesture { None, Tap, Hold, Drag };

    int Frames(float minSeconds, float maxSeconds);
    void Begin(Gesture gesture, glm::vec2 point, int frames, glm::vec2 offset = glm::vec2(0.0f));
    void StartAction();

    app::HeadlessGame& game_;
    std::mt19937_64 random_;
    std::vector<std::string> paths_;
    int idleFrames_ = 0;
    Gesture gesture_ = Gesture::None;
    int gestureFrames_ = 0;
    int gestureLength_ = 0;
    glm::vec2 gestureStart_{0.0f};
    glm::vec2 gestureOffset_{0.0f};
    // Frames until focus (or the pause) comes back; 0 while the game has it.
    int awayFrames_ = 0;
    bool awayIsPause_ = false;
};

}  // namespace tarvokan::soak
