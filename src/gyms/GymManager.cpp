/*
 * Runs the training loop: each frame it reads the floor tap, advances the experience bar and
 * counts down double speed. A filled bar raises the experience and heal events and pays income,
 * each behind its own switch. Gym upgrades arrive through GymUpgraded, which keeps the running
 * total and derives the overall level from it. SetupGymManager must run first, since Update does
 * nothing until isSetup is true and the other methods use the experienceUI it fetches.
 */
#include "gyms/GymManager.h"

#include <algorithm>
#include <cstdint>

#include "core/GameplayManager.h"
#include "core/SaveKeys.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "economy/ResourceManager.h"
#include "gyms/ExperienceUI.h"
#include "gyms/Gym.h"
#include "gyms/GymRules.h"
#include "gyms/GymUI.h"
#include "services/AnalyticsManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace tarvokan {

namespace {

// Every gym at its last level.
constexpr int kMaxTotalGymUpgrades = 4 * kMaxGymLevel;
constexpr const char* kFloorTapSound = "FloorTap";

}  // namespace

GymManager::GymManager(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

// The four gym pointers must be set and their levels loaded before this call, because the totals
// are summed from them once and afterwards only counted up. Levels 3, 2, 1 and 1 give 7 upgrades:
// overall level 1, with the ring at three quarters.
void GymManager::SetupGymManager() {
    UIManager& ui = *scene_.uiManager;
    experienceUI = ui.experienceUI;
    // Summed wide and capped: four levels set near the top of an int would wrap it.
    const std::int64_t upgrades = static_cast<std::int64_t>(healthGym->GetGymLevel()) + attackGym->GetGymLevel() +
                                  specialGym->GetGymLevel() + incomeGym->GetGymLevel();
    totalGymUpgrades = static_cast<int>(std::clamp<std::int64_t>(upgrades, 0, kMaxTotalGymUpgrades));
    totalGymLevel = OverallGymLevelFor(totalGymUpgrades);
    experienceUI->SetOverallGymLevels(totalGymLevel, ExperiencePerFill(totalGymLevel));
    // Draws the level block and empties the ring, so the next call fills it from 0 to the loaded
    // remainder.
    experienceUI->RefreshGymLevelInfo();
    experienceUI->GymUpgraded(totalGymUpgrades % 4);
    mainCamera = scene_.gameplayManager->mainCam;
    ui.healthGymUI->SetupInitialInformation(*healthGym);
    ui.attackGymUI->SetupInitialInformation(*attackGym);
    ui.specialGymUI->SetupInitialInformation(*specialGym);
    ui.incomeGymUI->SetupInitialInformation(*incomeGym);
    gymLayer = scene_.layers.Mask("Gym");
    isSetup = true;
}

void GymManager::Update(float deltaTime) {
    if (!isSetup) return;
    // Counted before HandleTouch, so a release is judged with its own frame's time included.
    if (isTapping) tapDuration += deltaTime;
    if (scene_.input.GetKeyDown(engine::Key::E)) OnExperienceGained.Raise(1000.0);
    HandleTouch();
    // The bar moves before the countdown below, so the frame in which double speed runs out still
    // counts double.
    RunExperienceTimer(deltaTime);
    if (isDoubleSpeeding) {
        doubleSpeedTimer -= deltaTime;
        // Repeated on each frame of double speed; BeginDoubleSpeeding itself does not touch the
        // bar's look.
        experienceUI->ChangeXPBarArt(true);
        if (doubleSpeedTimer <= 0.0f) {
            isDoubleSpeeding = false;
            experienceUI->ChangeXPBarArt(false);
        }
    }
}

void GymManager::HandleTouch() {
    const engine::Input& input = scene_.input;
    if (input.TouchCount() == 0 || mainCamera == nullptr) return;
    // Only the live gym view takes taps: in a battle the gym camera is off, and a ray through it
    // would turn every battle tap into double speed.
    if (!scene_.gameplayManager->GetGymStatus()) {
        isTapping = false;
        return;
    }
    const engine::Touch& touch = input.GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began && scene_.gameplayManager->RaycastTouchPosition(*mainCamera, gymLayer)) {
        tapDuration = 0.0f;
        isTapping = true;
        // Every press on the floor is heard; one knock at a time, so fast tapping does not pile up.
        if (!scene_.audio.IsPlaying(kFloorTapSound)) scene_.audio.PlaySound(kFloorTapSound, "", 1.0f);
    } else if (touch.phase == engine::TouchPhase::Ended) {
        // The release must also hit the floor, so a finger that slid off it starts nothing. A
        // touch of 0.1 seconds counts as a tap, one of 0.2 does not.
        if (scene_.gameplayManager->RaycastTouchPosition(*mainCamera, gymLayer) && tapDuration <= kTapThreshold) {
            BeginDoubleSpeeding();
        }
        isTapping = false;
    }
}

void GymManager::RunExperienceTimer(float deltaTime) {
    // At double speed a frame of 0.1 seconds takes the timer from 4.9 to 5.1, past the period of
    // 5, so the bar fills and restarts at 0. One frame gives at most one fill, however long it is.
    const BarStep step = AdvanceExperienceBar(gymTimer, deltaTime, isDoubleSpeeding, maxGymTime);
    gymTimer = step.gymTimer;
    if (step.filled) {
        // Counted even when both rewards are switched off.
        ++fillCount_;
        if (isGivingExperience) {
            OnExperienceGained.Raise(ExperiencePerFill(totalGymLevel));
            OnHeal.Raise(GetHealAmount());
            // Comes after both events, so the redraw follows whatever their listeners changed.
            scene_.dinoManager->RefreshDinoUI();
        }
        if (isGivingMoney) {
            // Worked out anew right before paying, so the payment does not rest on a figure from
            // an earlier moment.
            scene_.dinoManager->CalculateCurrentIncome();
            scene_.resourceManager->AddResources(ResourceGroup(scene_.dinoManager->currentIncome, 0.0));
        }
    }
    experienceUI->RefreshExperienceFill(gymTimer / maxGymTime);
}

// Called by Gym::AttemptGymUpgrade once that gym's level has risen. Going from 7 to 8 upgrades
// starts overall level 2 and passes remainder 0 to the ring.
void GymManager::GymUpgraded() {
    const int before = totalGymUpgrades;
    totalGymUpgrades = SaturatingIncrement(totalGymUpgrades, kMaxTotalGymUpgrades);
    scene_.tutorialManager->GymUpgraded();
    // A total that has stopped at its cap starts no new overall level.
    if (totalGymUpgrades != before && totalGymUpgrades % 4 == 0) {
        totalGymLevel = OverallGymLevelFor(totalGymUpgrades);
        scene_.analyticsManager->OverallGymLevelUp(totalGymLevel);
        // Must precede the ring update below, whose completion writes the stored level.
        experienceUI->SetOverallGymLevels(totalGymLevel, ExperiencePerFill(totalGymLevel));
        scene_.dinoManager->GymLeveled(totalGymLevel);
    }
    experienceUI->GymUpgraded(totalGymUpgrades % 4);
}

void GymManager::BeginDoubleSpeeding() {
    isDoubleSpeeding = true;
    // Restarts the countdown instead of adding to it, so quick taps never bank more than
    // maxDoubleSpeedTime.
    doubleSpeedTimer = maxDoubleSpeedTime;
    scene_.gameplayManager->Vibrate(0);
}

StatGroup GymManager::GetGymStats() const {
    return StatGroup(healthGym->GetCurrentGymValue(), attackGym->GetCurrentGymValue(), specialGym->GetCurrentGymValue(),
                     incomeGym->GetCurrentGymValue());
}

double GymManager::GetCurrentExperienceReward() const { return ExperiencePerFill(totalGymLevel); }

double GymManager::GetHealAmount() const { return HealPerFill(healthGym->GetCurrentGymValue()); }

// Drops the progress of the current fill without paying for it; fillCount_ and any running double
// speed stay as they are.
void GymManager::ResetGymTimer() {
    gymTimer = 0.0f;
    experienceUI->RefreshExperienceFill(0.0f);
}

}  // namespace tarvokan
