#pragma once

#include <cstdint>

#include "dinosaurs/StatGroup.h"
#include "engine/Camera.h"
#include "engine/Event.h"
#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;
class Gym;
class ExperienceUI;

// The idle heart: the experience bar fills every period, each fill trains and heals the dinosaurs and
// pays their income; a short tap on the gym floor doubles the speed for a moment; every four gym
// upgrades make one overall gym level.
class GymManager final : public engine::Component {
public:
    GymManager(engine::SceneObject& owner, Scene& scene);

    engine::Event<double> OnExperienceGained;
    engine::Event<double> OnHeal;

    float maxGymTime = 5.0f;  // seconds of game time one fill of the experience bar takes
    float maxDoubleSpeedTime = 1.0f;  // seconds one tap's double speed lasts
    int totalGymUpgrades = 0;  // upgrades of the four gyms together, 0..4 * kMaxGymLevel
    int totalGymLevel = 0;  // the overall gym level, from 0: one per four upgrades
    Gym* healthGym = nullptr;
    Gym* attackGym = nullptr;
    Gym* specialGym = nullptr;
    Gym* incomeGym = nullptr;
    ExperienceUI* experienceUI = nullptr;
    float gymTimer = 0.0f;  // seconds into the current fill, 0..maxGymTime; runs twice as fast at double speed
    float doubleSpeedTimer = 0.0f;  // seconds of double speed left
    bool isDoubleSpeeding = false;
    const engine::Camera* mainCamera = nullptr;
    std::uint32_t gymLayer = 0;  // layer mask of the gym floor, for the tap's ray cast
    bool isTapping = false;
    float tapDuration = 0.0f;  // seconds the touch on the gym floor has lasted so far
    bool isSetup = false;
    bool isGivingExperience = true;
    bool isGivingMoney = true;

    // A release counts as a tap when the touch lasted at most this long.
    static constexpr float kTapThreshold = 0.125f;

    void SetupGymManager();
    void Update(float deltaTime);
    void GymUpgraded();
    void BeginDoubleSpeeding();
    StatGroup GetGymStats() const;
    int GetTotalGymLevel() const { return totalGymLevel; }
    double GetCurrentExperienceReward() const;
    double GetHealAmount() const;
    void ResetGymTimer();
    void SetIsGivingExperience(bool passedGivingExperience) { isGivingExperience = passedGivingExperience; }
    void SetIsGivingMoney(bool passedGivingMoney) { isGivingMoney = passedGivingMoney; }

    // How many fills have happened since the start; tests and benchmarks count with it.
    long FillCount() const { return fillCount_; }

private:
    void RunExperienceTimer(float deltaTime);
    void HandleTouch();

    Scene& scene_;
    long fillCount_ = 0;  // fills of the bar since the start
};

}  // namespace tarvokan
