#include "dinosaurs/Dinosaur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "battles/HealthBar.h"
#include "core/GameplayManager.h"
#include "core/SaveKeys.h"
#include "core/SaveLoadManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/LevelUpPopup.h"
#include "dinosaurs/ProgressionRules.h"
#include "dinosaurs/XPPopup.h"
#include "economy/ResourceManager.h"
#include "engine/Animator.h"
#include "gyms/Gym.h"
#include "gyms/GymInteractable.h"
#include "gyms/GymManager.h"
#include "services/AnalyticsManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace tarvokan {

namespace {

using engine::kCanvasHeight;
using engine::kCanvasWidth;

enum KeyIndex { kIsUnlocked, kMissingHealth, kCurrentXP, kCurrentLevel, kNumPrestiges, kCampaignBattles };
constexpr const char* kKeySuffixes[6] = {"isUnlocked",   "missingHealth", "currentXP",
                                         "currentLevel", "numPrestiges",  "campaignBattlesCompleted"};

// Seconds a dinosaur takes to walk from its home place to the equipment it uses.
constexpr float kWalkToEquipmentSeconds = 0.45f;

struct ActivityByName {
    std::string_view dinoName;
    std::string_view activity;
};
constexpr ActivityByName kInitialActivities[] = {
    {"Iguanodon", "idle"},   {"Pteranodon", "run"},          {"Tyrannosaurus Rex", "sleep"},
    {"Triceratops", "run"},  {"Brachiosaurus", "punchingBag"},
};

}  // namespace

Dinosaur::Dinosaur(engine::SceneObject& owner, Scene& scene, const DinoInfo& info, bool enemy)
    : Component(owner), dinoInfo(info), isEnemy(enemy), scene_(scene) {
    const std::string prefix(DinoTypeName(info.dinoType));
    for (std::size_t i = 0; i < keys_.size(); ++i) keys_[i] = prefix + kKeySuffixes[i];
}

void Dinosaur::OnEnable() {
    if (isEnemy) return;
    GymManager& gyms = *scene_.gymManager;
    experienceSubscription_ = gyms.OnExperienceGained.Subscribe([this](double xp) { GainExperience(xp); });
    healSubscription_ = gyms.OnHeal.Subscribe([this](double amount) { Heal(amount); });
    const std::array<Gym*, 4> allGyms = {gyms.healthGym, gyms.attackGym, gyms.specialGym, gyms.incomeGym};
    for (std::size_t i = 0; i < allGyms.size(); ++i) {
        if (allGyms[i] != nullptr) {
            gymSubscriptions_[i] = allGyms[i]->OnGymUpgraded.Subscribe([this](Gym& gym) { GymUpgraded(gym); });
        }
    }
    saveSubscription_ = scene_.saveLoadManager->OnGameSaved.Subscribe([this] { ESave(); });
}

void Dinosaur::OnDisable() {
    experienceSubscription_.Reset();
    healSubscription_.Reset();
    for (engine::Subscription& subscription : gymSubscriptions_) subscription.Reset();
    saveSubscription_.Reset();
}

void Dinosaur::SetStatScaling(StatScaling& passedStatScaling, int additionalLevels) const {
    passedStatScaling = PrestigeStatScaling(dinoInfo.baseStatScaling, numPrestiges, additionalLevels);
}

StatScaling Dinosaur::GetNextStatScalingDiff() const {
    StatScaling next(0.0f, 0.0f, 0.0f, 0.0f);
    SetStatScaling(next, 1);
    next.SubtractStatScaling(currentStatScaling);
    return next;
}

float Dinosaur::GetXPScaling() const { return XPScalingFor(dinoInfo.dinoRarity); }

void Dinosaur::SetRequiredXP() { requiredXP = RequiredXPAt(currentLevel, dinoInfo.dinoRarity); }

StatGroup Dinosaur::FreshStats() const {
    StatGroup stats = scene_.gymManager->GetGymStats();
    stats.ScaleStatGroup(currentStatScaling);
    return stats;
}

void Dinosaur::GainExperience(double xpGained) {
    if (currentLevel >= maxLevel || isBattling) return;
    currentXP += xpGained;
    if (currentXP < requiredXP) {
        SpawnXPPopup(xpGained, false);
        return;
    }
    SpawnXPPopup(xpGained, true);
    StatGroup added(0.0, 0.0, 0.0, 0.0);
    do {
        currentLevel = SaturatingIncrement(currentLevel, kMaxDinoLevel);
        scene_.tutorialManager->DinoLeveledUp(currentLevel);
        currentXP -= requiredXP;
        SetRequiredXP();
        added.AddStatGroup(scene_.gymManager->GetGymStats());
        RefreshInWorldLevel();
    } while (currentLevel < maxLevel && currentXP >= requiredXP);
    added.ScaleStatGroup(currentStatScaling);
    SpawnLevelUpPopup(added);
    currentStats.AddStatGroup(added);
    Heal(added.healthStat);
    if (currentLevel < maxLevel) {
        if (dinoSelectUI != nullptr) dinoSelectUI->LevelUpDinosaur(currentLevel, false);
    } else {
        ShowReadyToPrestige();
    }
    ESave();
}

void Dinosaur::GymUpgraded(Gym& passedGym) {
    switch (passedGym.gymInfo.gymType) {
    case GymType::Health:
        ImproveStat(passedGym, currentStats.healthStat, currentStatScaling.healthScaling, currentStats.healthStat, 0);
        break;
    case GymType::Attack:
        ImproveStat(passedGym, currentStats.attackStat, currentStatScaling.attackScaling, currentStats.attackStat, 1);
        break;
    case GymType::Special:
        ImproveStat(passedGym, currentStats.specialStat, currentStatScaling.specialScaling, currentStats.specialStat, 2);
        break;
    case GymType::Income:
        ImproveStat(passedGym, currentStats.incomeStat, currentStatScaling.incomeScaling, currentStats.incomeStat, 3);
        break;
    }
}

void Dinosaur::ImproveStat(Gym& passedGym, double passedPrevStat, float passedStatScaling, double& currentStat,
                           int passedStatType) {
    const double improved =
        ImprovedStat(passedGym.GetCurrentGymValue(), currentLevel, passedStatScaling, passedPrevStat);
    currentStat = improved;
    if (isBattling) return;
    const double gain = improved - passedPrevStat;
    SpawnGymLevelPopup(gain, passedStatType);
    if (passedStatType == 0) {
        Heal(gain);
        RefreshInWorldHealthValue();
    }
}

void Dinosaur::Heal(double amountToHeal) {
    if (isBattling) return;
    if (currentHealth < currentStats.healthStat) {
        currentHealth = std::min(currentHealth + amountToHeal, currentStats.healthStat);
        RefreshInWorldHealthValue();
    } else {
        ToggleInWorldHealthBar(false);
    }
}

void Dinosaur::RefreshInWorldHealthValue() {
    if (inWorldHealthBar == nullptr) return;
    inWorldHealthBar->SetHealth(static_cast<float>(currentHealth / currentStats.healthStat));
}

void Dinosaur::ToggleInWorldHealthBar(bool isShown) {
    if (inWorldHealthBar != nullptr) inWorldHealthBar->Owner().SetActive(isShown);
}

AwayDinoGain Dinosaur::CalculateOfflineProduction(double passedOfflineTicks, double xpPerTick,
                                                  double healthPerTick, StatGroup gymStats) {
    const double missingBefore = scene_.store.GetDouble(keys_[kMissingHealth], 0.0);
    const DinoProgress before{currentLevel,      maxLevel,     currentXP,         requiredXP,
                              dinoInfo.dinoRarity, currentStats, currentStatScaling};
    const OfflineProduction made =
        OfflineProductionFor(before, passedOfflineTicks, xpPerTick, healthPerTick, gymStats, missingBefore);
    // What this production gives, as it gives it: the away card shows exactly these.
    AwayDinoGain gain;
    gain.dinoType = dinoInfo.dinoType;
    gain.levelBefore = currentLevel;
    gain.experienceGained = made.experienceGained;
    currentLevel = made.progress.currentLevel;
    currentXP = made.progress.currentXP;
    requiredXP = made.progress.requiredXP;
    currentStats = made.progress.currentStats;

    if (made.gainedLevels) {
        SpawnLevelUpPopup(made.addedStats);
        RefreshInWorldLevel();
    }
    if (currentLevel >= maxLevel) {
        ShowReadyToPrestige();
    } else if (made.gainedLevels && dinoSelectUI != nullptr) {
        dinoSelectUI->LevelUpDinosaur(currentLevel, false);
    }

    const double missing = made.missingHealth;
    currentHealth = currentStats.healthStat - missing;
    if (missing > 0.0) {
        ToggleInWorldHealthBar(true);
        RefreshInWorldHealthValue();
    } else {
        ToggleInWorldHealthBar(false);
    }
    gain.levelAfter = currentLevel;
    gain.healthRecovered = std::max(missingBefore - missing, 0.0);
    gain.goldEarned = scene_.resourceManager->AddOfflineGold(made.gold);
    return gain;
}

void Dinosaur::ShowReadyToPrestige() {
    if (dinoSelectUI != nullptr) dinoSelectUI->LevelUpDinosaur(currentLevel, true);
    if (DinoUI* menu = scene_.uiManager->dinoUI) menu->AddPrestige();
}

void Dinosaur::PrestigeDinosaur() {
    // At the last prestige count a prestige would only take the levels away.
    if (currentLevel < maxLevel || numPrestiges >= kMaxPrestiges) return;
    numPrestiges = SaturatingIncrement(numPrestiges, kMaxPrestiges);
    scene_.analyticsManager->DinosaurPrestiged(dinoInfo.dinoType, numPrestiges);
    currentXP = 0.0;
    currentLevel = 0;
    maxLevel = MaxLevelFor(numPrestiges);
    SetStatScaling(currentStatScaling, 0);
    currentStats = FreshStats();
    currentHealth = currentStats.healthStat;
    SetRequiredXP();
    if (dinoSelectUI != nullptr) {
        dinoSelectUI->ResetDinosaurLevel(currentLevel);
        dinoSelectUI->RefreshDinoSelectUI(currentStats, currentXP, requiredXP, currentHealth);
    }
    if (DinoUI* menu = scene_.uiManager->dinoUI) menu->RemovePrestige();
    // Back to level 1 and to its activity afresh.
    if (Owner().ActiveInHierarchy() && !isBattling) SetupInitialDinosaurActivity();
    RefreshInWorldLevel();
    scene_.dinoManager->CalculateCurrentIncome();
    ESave();
}

void Dinosaur::SpawnDinosaur() {
    isReadyToHatch = false;
    Owner().SetActive(true);
    SetupInitialDinosaurActivity();
    isUnlocked = true;
    SetStatScaling(currentStatScaling, 0);
    currentStats = FreshStats();
    currentHealth = currentStats.healthStat;
    SetRequiredXP();
    maxLevel = MaxLevelFor(numPrestiges);
    RefreshInWorldLevel();
    if (dinoSelectUI != nullptr) dinoSelectUI->UnlockDinosaur(currentLevel);
    scene_.dinoManager->CalculateCurrentIncome();
    ToggleInWorldHealthBar(false);
    ESave();
}

void Dinosaur::SetInitialValues() {
    initialPosition = Owner().WorldPosition();
    if (dinoAnim != nullptr) {
        // The roster's nodes are not rotated, so the model's own angles are its world angles.
        initialRotation = dinoAnim->localEulerAngles;
        initialScale = dinoAnim->localScale;
    }
}

void Dinosaur::ELoad() {
    const engine::SaveStore& store = scene_.store;
    isUnlocked = store.GetBool(keys_[kIsUnlocked], false);
    currentXP = store.GetDouble(keys_[kCurrentXP], 0.0);
    // Experience past the last level-up is kept; only a value no sum can use is dropped.
    if (!std::isfinite(currentXP) || currentXP < 0.0) currentXP = 0.0;
    numPrestiges = ClampLoaded(store.GetInt(keys_[kNumPrestiges], 0), kMaxPrestiges);
    // A level above what the prestiges allow is brought down to the maximum, not reset.
    currentLevel = std::clamp(store.GetInt(keys_[kCurrentLevel], 0), 0, MaxLevelFor(numPrestiges));
    campaignBattlesCompleted = ClampLoaded(store.GetInt(keys_[kCampaignBattles], 0), kMaxCount);
    if (!isUnlocked) {
        Owner().SetActive(false);
        return;
    }
    Owner().SetActive(true);
    SetupInitialDinosaurActivity();
    SetStatScaling(currentStatScaling, 0);
    currentStats = FreshStats();
    currentStats.MultiplyStatGroup(currentLevel + 1);
    SetRequiredXP();
    maxLevel = MaxLevelFor(numPrestiges);
    RefreshInWorldLevel();
    if (dinoSelectUI != nullptr) dinoSelectUI->UnlockDinosaur(currentLevel);
}

void Dinosaur::LoadTutorialValues() {
    currentHealth = currentStats.healthStat;
    if (currentLevel >= maxLevel) ShowReadyToPrestige();
}

void Dinosaur::CheckHatchStatus(int passedValue) {
    if (isUnlocked || isReadyToHatch || passedValue < dinoInfo.unlockValue) return;
    isReadyToHatch = true;
    DinoUI* menu = scene_.uiManager->dinoUI;
    if (menu != nullptr && menu->eggReadyGO != nullptr) menu->eggReadyGO->SetActive(true);
}

void Dinosaur::RefreshDinoUI() {
    if (dinoSelectUI == nullptr) return;
    if (isUnlocked) {
        dinoSelectUI->RefreshDinoSelectUI(currentStats, currentXP, requiredXP, currentHealth);
    } else {
        dinoSelectUI->RefreshDinoSelectUI();
    }
}

void Dinosaur::RefreshInWorldLevel() {
    if (inWorldLevelTMP == nullptr) return;
    const int written = std::snprintf(labelBuffer_.data(), labelBuffer_.size(), "Lvl. %d", currentLevel + 1);
    inWorldLevelTMP->SetText(std::string_view(labelBuffer_.data(), static_cast<std::size_t>(std::max(written, 0))));
    inWorldLevelTMP->color = currentLevel == maxLevel ? kMaxLevelColor : kLevelColor;
}

void Dinosaur::SetupInitialDinosaurActivity() {
    if (scene_.dinoManager != nullptr) {
        engine::SceneObject& roster = scene_.dinoManager->Owner();
        if (Owner().Parent() != &roster) Owner().SetParent(roster);
    }
    Owner().SetWorldPosition(initialPosition);
    Owner().localEulerAngles = glm::vec3(0.0f);
    // A new activity: whatever equipment was in use is put down first, so its item goes back.
    StopUsingEquipment();
    if (dinoAnim != nullptr) {
        dinoAnim->localEulerAngles = initialRotation;
        dinoAnim->localScale = initialScale;
    }
    std::string_view trigger;
    for (const ActivityByName& entry : kInitialActivities) {
        if (entry.dinoName == dinoInfo.dinoName) trigger = entry.activity;
    }
    // Away from the gym (the menu covers it) the activity starts without its equipment.
    const bool away = scene_.dinoManager != nullptr && scene_.dinoManager->IsAwayFromEquipment();
    currentInteractable = away ? nullptr : assignedInteractable;
    if (animator != nullptr) {
        // Back to the resting state, then the activity: every start is a new entry, so the moment of
        // use comes once more.
        animator->Play("");
        if (!trigger.empty()) animator->SetTrigger(trigger);
        currentActivity = animator->State();
    } else {
        currentActivity = trigger;
    }
    if (currentInteractable != nullptr && currentInteractable->useSpot != nullptr) {
        scene_.tweens.MoveWorld(Owner(), currentInteractable->useSpot->WorldPosition(), kWalkToEquipmentSeconds);
    }
}

void Dinosaur::TriggerInteractableAnimEvent() {
    if (currentInteractable != nullptr) currentInteractable->StartInteract(*this);
}

void Dinosaur::ChangeAnimationBool(std::string_view passedParameter) {
    activeAnimationBool.assign(passedParameter);
    if (animator != nullptr) animator->SetOnlyBool(passedParameter);
}

void Dinosaur::FireModelTrigger(std::string_view trigger) {
    if (animator == nullptr) return;
    animator->SetTrigger(trigger);
    currentActivity = animator->State();
}

void Dinosaur::StopUsingEquipment() {
    if (currentInteractable == nullptr) return;
    GymInteractable& equipment = *currentInteractable;
    currentInteractable = nullptr;
    // A walk to the equipment still under way must not pull the dinosaur back there.
    if (equipment.useSpot != nullptr) scene_.tweens.KillTarget(Owner().Id());
    equipment.StopInteract(*this);
}

bool Dinosaur::IsModelOnScreen() const {
    const engine::Camera* camera = scene_.gameplayManager->mainCam;
    if (camera == nullptr || !camera->enabled || !Owner().ActiveInHierarchy()) return false;
    const glm::vec3 position = Owner().WorldPosition();
    const glm::vec3 toModel = position - camera->Owner().WorldPosition();
    if (toModel.x * camera->Forward().x + toModel.y * camera->Forward().y + toModel.z * camera->Forward().z <= 0.0f) {
        return false;
    }
    const glm::vec2 screen = camera->WorldToScreen(position);
    return screen.x >= 0.0f && screen.x <= kCanvasWidth && screen.y >= 0.0f && screen.y <= kCanvasHeight;
}

void Dinosaur::SpawnXPPopup(double xpGained, bool isLevelUp) {
    if (!IsModelOnScreen()) return;
    engine::SceneObject* item = scene_.pool.Spawn("XPPopup", Owner().WorldPosition(), glm::vec3(0.0f), nullptr);
    if (item == nullptr) return;
    if (auto* popup = item->GetComponent<XPPopup>()) popup->UpdateAndLaunch(xpGained, isLevelUp);
    lastXpPopupTime = scene_.clock.Time();
}

LevelUpPopup* Dinosaur::SpawnLevelPopupItem() {
    const glm::vec2 screen = scene_.gameplayManager->mainCam->WorldToScreen(Owner().WorldPosition());
    engine::SceneObject* item =
        scene_.pool.Spawn("LevelPopup", glm::vec3(screen, 0.0f), glm::vec3(0.0f), scene_.uiManager->InWorldHealthCanvas);
    if (item == nullptr) return nullptr;
    return item->GetComponent<LevelUpPopup>();
}

void Dinosaur::SpawnLevelUpPopup(const StatGroup& addedStatGroup) {
    if (!IsModelOnScreen() || scene_.gameplayManager->disableOption4) return;
    if (scene_.uiManager->battleCanvas != nullptr && scene_.uiManager->battleCanvas->enabled) return;
    if (activeLevelPopup != nullptr) {
        activeLevelPopup->UpdateDinoLevelUP(addedStatGroup);
        return;
    }
    activeLevelPopup = SpawnLevelPopupItem();
    if (activeLevelPopup != nullptr) {
        activeLevelPopup->DinoLevelUp(addedStatGroup, *this);
        // Heard with the popup only: a dinosaur off screen, or with the popups switched off, levels quietly.
        scene_.audio.PlaySound("MiscUI", "LevelUp", 0.8f);
    }
}

void Dinosaur::SpawnGymLevelPopup(double value, int statInt) {
    if (!IsModelOnScreen() || scene_.gameplayManager->disableOption4) return;
    if (activeLevelPopup != nullptr) {
        activeLevelPopup->UpdateGymLevelUP(value, statInt);
        return;
    }
    activeLevelPopup = SpawnLevelPopupItem();
    if (activeLevelPopup != nullptr) activeLevelPopup->GymLevelUp(value, statInt, *this);
}

void Dinosaur::ESave() {
    if (isEnemy) return;
    engine::SaveStore& store = scene_.store;
    store.SetBool(keys_[kIsUnlocked], isUnlocked);
    store.SetDouble(keys_[kMissingHealth], currentStats.healthStat - currentHealth);
    store.SetDouble(keys_[kCurrentXP], currentXP);
    store.SetInt(keys_[kCurrentLevel], currentLevel);
    store.SetInt(keys_[kNumPrestiges], numPrestiges);
    store.SetInt(keys_[kCampaignBattles], campaignBattlesCompleted);
}

}  // namespace tarvokan
