#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/EggContent.h"
#include "dinosaurs/EggProgressUI.h"
#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;
class Dinosaur;

// The renderers that take one crack set's colour.
struct Cracks {
    std::vector<engine::Image*> slots;
};

// One egg: made fresh from the template for each dinosaur that hatches, and destroyed once the player
// continues. The egg wobbles on its own; each tap costs a hit point, shakes it harder, opens the next
// crack, dims the crack glow and raises the tap's pitch; below zero it shatters, the dinosaur grows out
// and roars, and the stats panel's continue button makes it owned and goes back to the gym.
class EggHatching final : public engine::Component {
public:
    static constexpr int kCrackVisuals = static_cast<int>(EggContent::kCrackVisuals);

    EggHatching(engine::SceneObject& owner, Scene& scene);

    // The egg's node, shaken on each tap; its children are the shell, the spots and the crack visuals.
    engine::Widget* egg = nullptr;
    // Parent of the egg, turned by the continuous wobble.
    engine::Widget* eggHolder = nullptr;
    float eggHP = 10.0f;  // taps left: one off each tap from eggHealthMax; below 0 it shatters
    float eggHealthMax = 10.0f;  // hit points of the whole egg
    int rarity = 3;  // the dinosaur's rarity: index into rarityColours
    engine::SceneObject* dinoSpawnpoint = nullptr;
    Dinosaur* spawnedDino = nullptr;
    std::vector<engine::Image*> shellParticles;
    std::array<EggContent::RarityColours, EggContent::kRarities> rarityColours{};
    std::array<Cracks, EggContent::kCrackSets> cracks{};
    std::array<engine::Widget*, EggContent::kCrackVisuals> crackObjects{};
    engine::Widget* hatchShatter = nullptr;
    float glowIntensityMax = 23.0f;  // the crack glow of the first crack
    float glowIntensityMin = 4.0f;  // the crack glow of the last crack
    float glowIntensity = 23.0f;  // glowIntensityMin..glowIntensityMax: dims with each crack
    float crackPitch = 1.0f;  // the tap sound's pitch at full hit points; each point lost raises it
    glm::vec3 shakeRotation{0.0f};
    float shakeMultiplier = 1.0f;  // degrees of the wobble per unit of shakeRotation
    float shakeTimeScale = 1.0f;  // the wobble's clock against game time: faster as the egg weakens, 0 once hatched
    engine::Widget* uiStats = nullptr;
    engine::Text* dinoName = nullptr;
    engine::Text* healthBonus = nullptr;
    engine::Text* attackBonus = nullptr;
    engine::Text* specialBonus = nullptr;
    engine::Text* incomeBonus = nullptr;
    engine::Widget* tutorialGO = nullptr;
    bool isHatched = false;
    // The lower half while the egg is tapped: rarity, name hint and taps.
    EggProgressUI progress;

    // The view of this egg: its canvas, the shell, the continue button, the dinosaur's portrait (built
    // for DinoSelectUI::ShowPortrait) and the point on it where the roar's effect appears.
    engine::Canvas* eggCanvas = nullptr;
    engine::Image* shell = nullptr;
    engine::Button* continueButton = nullptr;
    engine::Image* dinoImage = nullptr;
    engine::Widget* mouthMarker = nullptr;
    // The crack glow the crack lines show now: follows glowIntensity over a quarter second.
    float crackPower = 23.0f;

    void SetupEgg(Dinosaur& passedDinosaur, bool isTutorialEgg);
    void ShakeEgg();
    void OnContinueButtonPressed();

    // Each frame while the egg exists.
    void Update(float deltaTime);
    // Continue was pressed: the roster destroys the egg scene.
    bool IsFinished() const { return isFinished_; }

    // The rounded hit-point thresholds at 80, 60, 40 and 20 percent of eggHealthMax.
    static float Threshold(float healthMax, float fraction);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A part of the egg's view, placed round the egg's centre as the egg turns.
    struct PosedPart {
        engine::Image* image = nullptr;
        glm::vec2 position{0.0f};
        float rotation = 0.0f;  // degrees, at rest
    };

    // The wobble: a shake of shakeRotation's x and y with no fade-out, looping for ever, played at
    // shakeTimeScale (the engine's tweens have no per-tween speed, so the egg keeps its own clock).
    struct Wobble {
        static constexpr float kDuration = 1.0f;  // seconds of one loop, on the wobble's own clock
        static constexpr float kStrength = 1.0f;  // length of each leg's swing, in units of shakeRotation
        static constexpr int kVibrato = 30;  // legs per loop second
        static constexpr float kRandomness = 90.0f;  // degrees a leg may turn off a straight reversal
        float time = 0.0f;  // seconds into the loop, on the wobble's clock
        int leg = -1;  // the leg under way, from 0; -1: none yet this loop
        glm::vec2 legFrom{0.0f};
        glm::vec2 legTo{0.0f};
        float lastAngle = 0.0f;  // degrees: the direction of the last leg
    };

    bool PointerWentDown() const;
    void CalculateGlow(float maxPercent, float minPercent, float thresholdGlowPercentage);
    void Hatch();
    void DelaySpawn();
    void IntroRoar();
    void PlayTap();
    void RevealCrack(int index);
    void Shake(float strength, int vibrato);
    void ApplyCrackPower(float power);
    void BurstShell();
    void AdvanceWobble(float deltaTime);
    void PoseEgg();
    void PoseDinosaur();
    void CollectPosedParts();

    Scene& scene_;
    engine::Subscription continueSubscription_;
    std::vector<PosedPart> posedParts_;
    Wobble wobble_{};
    bool isFinished_ = false;
    std::string greetingGroup_;
};

}  // namespace tarvokan
