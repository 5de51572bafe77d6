#pragma once

#include <array>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "core/AwaySummary.h"
#include "dinosaurs/DinoInfo.h"
#include "dinosaurs/StatGroup.h"
#include "dinosaurs/StatScaling.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;
class Gym;
class DinoSelectUI;
class HealthBar;
class LevelUpPopup;
class GymInteractable;
}  // namespace tarvokan

namespace tarvokan::engine {
class Animator;
}  // namespace tarvokan::engine

namespace tarvokan {

// One dinosaur: ownership, level and experience, four stats grown from the gyms' values, offline
// production, prestige, its home place and activity in the gym, the level label above it and its
// saved keys. Opponents in battle are dinosaurs too, marked isEnemy: they take part in no gym event.
class Dinosaur final : public engine::Component {
public:
    static constexpr engine::Color kMaxLevelColor{1.0f, 0.92f, 0.016f, 1.0f};
    static constexpr engine::Color kLevelColor{1.0f, 1.0f, 1.0f, 1.0f};

    Dinosaur(engine::SceneObject& owner, Scene& scene, const DinoInfo& info, bool enemy = false);

    // --- What it is, and its life: hatching and the roster (Dinosaur.cpp) ---
    const DinoInfo& dinoInfo;
    const bool isEnemy;
    bool isUnlocked = false;
    bool isReadyToHatch = false;
    // Its card in the roster; null until the menu is built.
    DinoSelectUI* dinoSelectUI = nullptr;

    void SetInitialValues();
    void LoadTutorialValues();
    void SpawnDinosaur();
    // Readies the egg once `passedValue`, the measure dinoInfo.unlockType names, reaches dinoInfo.unlockValue.
    void CheckHatchStatus(int passedValue);
    bool GetIsReadyToHatch() const { return isReadyToHatch; }
    bool GetIsUnlocked() const { return isUnlocked; }
    void RefreshDinoUI();
    void SetDinoSelectUI(DinoSelectUI& passedDinoSelectUI) { dinoSelectUI = &passedDinoSelectUI; }

    // --- Progress: experience, levels and the stats the gyms grow (DinosaurProgress.cpp) ---
    StatGroup currentStats;
    // Multipliers of the gyms' values for each stat; grown by prestige.
    StatScaling currentStatScaling;
    double currentHealth = 0.0;  // health points, 0 to currentStats.healthStat
    double currentXP = 0.0;      // experience points toward the next level
    double requiredXP = 0.0;     // experience points the next level takes
    int currentLevel = 0;        // from 0; the label shows it counted from 1
    int maxLevel = 0;            // the last level the prestiges allow, counted as currentLevel

    int GetCurrentLevel() const { return currentLevel; }
    void SetCurrentLevel(int passedLevel) { currentLevel = passedLevel; }
    void GainExperience(double xpGained);
    void Heal(double amountToHeal);
    double GetCurrentIncome() const { return currentStats.incomeStat; }
    void SetTutorialXP() { currentXP = requiredXP - 3.0; }

    // --- Offline gain (DinosaurOffline.cpp) ---
    // Applies the time away and returns what it gave, for the away card.
    AwayDinoGain CalculateOfflineProduction(double passedOfflineTicks, double xpPerTick, double healthPerTick,
                                            StatGroup gymStats);

    // --- Prestige (DinosaurPrestige.cpp) ---
    int numPrestiges = 0;  // prestiges taken, 0 to kMaxPrestiges

    bool CanPrestige() const { return currentLevel >= maxLevel && isUnlocked; }
    void PrestigeDinosaur();
    StatScaling GetNextStatScalingDiff() const;

    // --- Activity in the gym: the home place, equipment and the model's animation (DinosaurActivity.cpp) ---
    // The model node: rotated and scaled for battles and the egg, drawn from dinoInfo.figure.
    engine::SceneObject* dinoAnim = nullptr;
    // The home place: its world position, and the model's own angles (degrees) and scale.
    glm::vec3 initialPosition{0.0f};
    glm::vec3 initialRotation{0.0f};
    glm::vec3 initialScale{1.0f};
    GymInteractable* currentInteractable = nullptr;
    // The equipment the content's table names for this kind, or null; it becomes currentInteractable
    // each time the initial activity is chosen.
    GymInteractable* assignedInteractable = nullptr;
    // Where equipment puts the item it hands the dinosaur.
    engine::SceneObject* itemSpawnSlot = nullptr;
    // The model's animation controller: activities, the moment of use, combat triggers. Set by the
    // scene builder; null leaves the model unanimated.
    engine::Animator* animator = nullptr;
    // What the model is doing in the gym, read by the drawer: the animator's state ("idle", "run",
    // "sleep", "punchingBag", or an equipment's "lift", "channel", "push"), empty in its resting state.
    std::string_view currentActivity;
    // The animation flag the model's authored events last switched on; every other flag is off.
    std::string activeAnimationBool;

    void SetupInitialDinosaurActivity();
    void ChangeAnimationBool(std::string_view passedParameter);
    void TriggerInteractableAnimEvent();
    // Fires a trigger on the model's animator, as equipment does.
    void FireModelTrigger(std::string_view trigger);
    // Stops using the current equipment, if any, and lets go of it until the next initial activity.
    void StopUsingEquipment();

    // --- What shows over it: the level label, the health bar and the popups (DinosaurLabel.cpp) ---
    HealthBar* inWorldHealthBar = nullptr;
    engine::Text* inWorldLevelTMP = nullptr;
    // Height of the level label over the dinosaur's position, in world units; its health bar sits just below.
    float labelHeight = 2.0f;
    LevelUpPopup* activeLevelPopup = nullptr;
    // Clock seconds when this dinosaur's last experience popup rose; its level label yields meanwhile.
    double lastXpPopupTime = -1e9;

    void RefreshInWorldLevel();
    // The model is drawn by the gym camera and its position falls inside the canvas.
    bool IsModelOnScreen() const;

    // --- Combat (DinosaurCombat.cpp) ---
    // The battle manager sets a battle up, runs the attack timers each frame and hands the hits back;
    // damage is never applied here but passed to it, which delays, shows and applies it.
    StatGroup battleStats;
    // Where special effects start from and aim at; null aims at the dinosaur itself.
    engine::SceneObject* damageFollowTransform = nullptr;
    engine::SceneObject* mouthParticleSpawn = nullptr;
    bool isBattling = false;
    bool isAutoAttacking = false;
    float attackTimer = 0.0f;          // seconds since the last attack; it attacks at dinoInfo.attackDelay
    int campaignBattlesCompleted = 0;  // 0 to kMaxCount
    int numAutoAttacksRemaining = 0;   // basic attacks still to come before the next special one
    int nextSpecialNum = -1;           // index into dinoInfo.abilities of the next special attack; -1 for none
    // The animation state the model shows in battle, read by the drawer: the last trigger set, the
    // "inCombat" flag and the "attackSpeed" value.
    std::string lastAnimTrigger;
    // Game times of the last trigger, the last special ability and the last hit taken; the drawer
    // poses the figure from how long ago each was. Long ago until they first happen.
    double animTriggerTime = -1e9;
    double specialAnimTime = -1e9;
    double damageTakenTime = -1e9;
    bool animInCombat = false;
    float animAttackSpeed = 1.0f;  // attacks a second, 1 / dinoInfo.attackDelay

    int GetCampaignBattlesCompleted() const { return campaignBattlesCompleted; }
    void SetupBattle();
    void StartBattling();
    // One frame of the attack timer; attacks when the delay has passed.
    void UpdateAttackTimer(float deltaTime);
    void StopAutoAttacking();
    void StopBattling();
    void AutoAttack();
    void BasicAttack();
    double DetermineNextAttackDamage() const;
    void TakeDamage(double damageTaken);
    void CheckDelayedDamage(double incomingDamage);
    void SpecialAttack(int abilityNum, double extraDamage, glm::vec3 particleSpawn, glm::vec3 enemyHitParticleSpawn);
    double CalculateSpecialDamage(int abilityNum, double extraDamage) const;
    void DetermineNextSpecialAbility();
    void SetAnimTrigger(std::string_view anim);
    const StatGroup& GetBattleStats() const { return battleStats; }
    void BattleHeal(double amountToHeal);
    void CalculateLevelAppropriateBattleStats(StatScaling playerScaling, float powerScaling);
    // Where special effects start and aim from: the authored point on the body, else the dinosaur itself.
    glm::vec3 DamageFollowPosition() const;

    // --- Saving (DinosaurSaving.cpp) ---
    void ELoad();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Progress.
    void SetRequiredXP();
    float GetXPScaling() const;
    StatGroup FreshStats() const;
    void GymUpgraded(Gym& passedGym);
    void ImproveStat(Gym& passedGym, double passedPrevStat, float passedStatScaling, double& currentStat,
                     int passedStatType);
    // Prestige.
    void SetStatScaling(StatScaling& passedStatScaling, int additionalLevels) const;
    void ShowReadyToPrestige();
    // What shows over it.
    void RefreshInWorldHealthValue();
    void ToggleInWorldHealthBar(bool isShown);
    void SpawnXPPopup(double xpGained, bool isLevelUp);
    void SpawnLevelUpPopup(const StatGroup& addedStatGroup);
    void SpawnGymLevelPopup(double value, int statInt);
    LevelUpPopup* SpawnLevelPopupItem();
    // Combat.
    void SpecialAnim(int abilityNum, double extraDamage, glm::vec3 particleSpawn, glm::vec3 enemyHitParticleSpawn);
    void DelayAndHit(int abilityNum, double extraDamage);
    void LandSpecial(int abilityNum, double extraDamage);
    void LaunchGroundSlash(const std::string& item);
    // Saving.
    void ESave();

    Scene& scene_;
    // The six save keys, built once: "<DinoType>isUnlocked" and so on.
    std::array<std::string, 6> keys_;
    engine::Subscription experienceSubscription_;
    engine::Subscription healSubscription_;
    std::array<engine::Subscription, 4> gymSubscriptions_;
    engine::Subscription saveSubscription_;
    std::array<char, 24> labelBuffer_{};
};

}  // namespace tarvokan
