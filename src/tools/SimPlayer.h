#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "tools/HeadlessGame.h"
#include "tools/Simulator.h"

namespace tarvokan {
class AbilityUI;
class Dinosaur;
class Gym;
}  // namespace tarvokan

namespace tarvokan::engine {
class Widget;
}  // namespace tarvokan::engine

namespace tarvokan::app {

// The widgets the hands look for, found once for each scene the game builds.
struct SimWidgets {
    const engine::Widget* reviewNotNow = nullptr;
    const engine::Widget* awayClose = nullptr;
    const engine::Widget* adClose = nullptr;
    const engine::Widget* battleContinue = nullptr;
    const engine::Widget* dinoButton = nullptr;
    const engine::Widget* dinoScrollRect = nullptr;
    const engine::Widget* backButton = nullptr;
    const engine::Widget* prestigeAll = nullptr;
    const engine::Widget* confirmOne = nullptr;
    const engine::Widget* confirmAll = nullptr;
    // Health, attack, special and income, the order of the gyms.
    std::array<const engine::Widget*, 4> gymButtons{};
    std::vector<const AbilityUI*> abilities;

    void Find(const Scene& scene);
};

// The scripted hands: one decision every few frames, each a tap (press, then release on the next frame).
class SimPlayer {
public:
    SimPlayer(HeadlessGame& game, SimStrategy strategy, double tapsPerSecond);

    // Until the tutorial ends the hand is a new player's, whatever the strategy.
    void PlayTutorial(bool isPlaying) { inTutorial_ = isPlaying; }
    // Seconds of frames the hands have run, and the time of the last upgrade bought.
    double Seconds() const { return static_cast<double>(frames_) / 60.0; }
    double LastPurchase() const { return lastPurchase_; }
    // The idler's session: it has spent what it could and fought its one fight.
    bool SessionDone() const;
    void BeginSession();
    SimMinute TakeMinute();
    // Time the game was closed passes for the hands' clock too.
    void SkipSeconds(double seconds) { frames_ += std::lround(seconds * 60.0); }
    void StartRun();

    // Each tap and drag from now on, as lines of an input script (`tarvokan --script`).
    void Record(std::vector<std::string>* tape) { tape_ = tape; }

    void Act();

private:
    int Taps() const;
    bool Taps(SimStrategy strategy) const { return inTutorial_ || strategy_ == strategy; }
    bool Fights() const;
    bool Prestiges() const { return strategy_ == SimStrategy::Prestiger && !inTutorial_; }

    void Tap(glm::vec2 point);
    // The frame the press lands on is the one this decision runs before, counted from the game's start.
    std::string ScriptLine(const char* kind, glm::vec2 point, glm::vec2 by, int frames) const;
    bool TapWidget(const engine::Widget* widget);
    // A tap at the hand's pace: the wait after it makes the taps `Taps()` frames apart.
    void PacedTap(glm::vec2 point);

    // An upgrade tapped counts once its gym's level shows it bought.
    void WatchPurchase();

    void WatchFight();

    void WatchMaxima();

public:
    std::vector<double> purchases_;
    std::vector<SimFight> fights_;
    std::array<double, kSimDinos> ownedSeconds_ = MinusOnes();
    std::array<double, kSimDinos> firstMaxSeconds_ = MinusOnes();
    static std::array<double, kSimDinos> MinusOnes();

private:
    void Decide();

    // While the guide speaks, its highlighted button is the one to press; any other tap moves the line on.
    bool TutorialSpeaks(const Scene& scene);

    // The strongest ability that is lit, pressed late in the dinosaur's attack: a special takes in the
    // charged part of the basic attack and its taps, and the attack starts over after it.
    bool PressChargedAbility();

    // Scrolls the roster list towards a card's button that lies outside it; false when it is inside.
    bool ScrollTowards(const engine::Widget* target);

    bool TapOrScrollTo(const engine::Widget* button) { return TapWidget(button) || ScrollTowards(button); }

    void DecideInMenu(Scene& scene);

    static bool EggReady(const Scene& scene);

    // A dinosaur at its maximum level; in the tutorial only the starter is taught.
    Dinosaur* PrestigeReady(const Scene& scene) const;

    // The strongest owned dinosaur, when it is at full health.
    static Dinosaur* FighterReady(const Scene& scene);

    void BuyCheapestUpgrade(Scene& scene);

    HeadlessGame& game_;
    SimStrategy strategy_;
    int tapFrames_;
    bool inTutorial_ = false;
    std::vector<std::string>* tape_ = nullptr;
    long runFrames_ = 0;  // since the game started, never reset
    SimWidgets widgets_;
    int widgetsFor_ = -1;  // the scene (by HeadlessGame::Starts) the widgets were found in
    int wait_ = 0;
    long frames_ = 0;
    long lastFloorTap_ = -1000;
    // Frames before the tapper looks for a battle again.
    int fightWait_ = 0;
    // The drag that scrolls the roster list: frames done (0: none), from where and how far.
    int dragStep_ = 0;
    glm::vec2 dragFrom_{0.0f};
    glm::vec2 dragBy_{0.0f};
    // Scrolls since the menu opened: a card that never comes into reach is given up.
    int scrolls_ = 0;
    // The upgrade tapped and not yet seen bought: its gym, level and prices then.
    const Gym* pendingGym_ = nullptr;
    int pendingLevel_ = 0;
    double pendingGold_ = 0.0;
    double pendingFossils_ = 0.0;
    double lastPurchase_ = 0.0;
    int framesWithoutPurchase_ = 0;
    bool battling_ = false;
    double fightStart_ = 0.0;
    int fightAbilities_ = 0;
    bool foughtOnce_ = false;
    SimMinute minute_;
};

}  // namespace tarvokan::app
