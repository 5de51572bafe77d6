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

    const DinoInfo& dinoInfo;
    const bool isEnemy;
    bool isUnlocked = false;
    StatGroup currentStats;
    StatScaling currentStatScaling;
    double currentHealth = 0.0;  // hit points, 0..currentStats.healthStat
    double currentXP = 0.0;  // experience gathered toward the next level
    double requiredXP = 0.0;  // experience the next level takes, from the level and rarity
    int currentLevel = 0;  // counted from 0 (shown one higher), up to maxLevel
    int maxLevel = 0;  // the last level before a prestige: 9, and 10 more for each prestige
    int numPrestiges = 0;  // 0..kMaxPrestiges
    DinoSelectUI* dinoSelectUI = nullptr;
    HealthBar* inWorldHealthBar = nullptr;
    engine::Text* inWorldLevelTMP = nullptr;
    // The model node: rotated and scaled for battles and the egg, drawn from dinoInfo.figure.
    engine::SceneObject* dinoAnim = nullptr;
    engine::SceneObject* mouthParticleSpawn = nullptr;
    engine::SceneObject* itemSpawnSlot = nullptr;
    LevelUpPopup* activeLevelPopup = nullptr;
    // Clock seconds when this dinosaur's last experience popup rose; its level label yields meanwhile.
    double lastXpPopupTime = -1e9;
    StatGroup battleStats;
    glm::vec3 initialPosition{0.0f};
    glm::vec3 initialRotation{0.0f};
    glm::vec3 initialScale{1.0f};
    GymInteractable* currentInteractable = nullptr;
    // The equipment the content's table names for this kind, or null; it becomes currentInteractable
    // each time the initial activity is chosen.
    GymInteractable* assignedInteractable = nullptr;
    // The model's animation controller: activities, the moment of use, combat triggers. Set by the
    // scene builder; null leaves the model unanimated.
    engine::Animator* animator = nullptr;
    engine::SceneObject* damageFollowTransform = nullptr;
    bool isBattling = false;
    bool isAutoAttacking = false;
    float attackTimer = 0.0f;  // seconds since the last attack; the next comes at dinoInfo.attackDelay
    int campaignBattlesCompleted = 0;  // 0..kMaxCount; picks the next campaign opponent
    int numAutoAttacksRemaining = 0;  // an enemy's basic attacks before its next special
    int nextSpecialNum = -1;  // an enemy's next special: index into dinoInfo.abilities; -1: none unlocked
    bool isReadyToHatch = false;

    // What the model is doing in the gym, read by the drawer: the animator's state ("idle", "run",
    // "sleep", "punchingBag", or an equipment's "lift", "channel", "push"), empty in its resting state.
    std::string_view currentActivity;
    // The animation flag the model's authored events last switched on; every other flag is off.
    std::string activeAnimationBool;
    // Height of the level label over the dinosaur's position, in world units; its health bar sits just below.
    float labelHeight = 2.0f;

    void SetInitialValues();
    void ELoad();
    // Applies the time away and returns what it gave, for the away card.
    AwayDinoGain CalculateOfflineProduction(double passedOfflineTicks, double xpPerTick, double healthPerTick,
                                            StatGroup gymStats);
    void LoadTutorialValues();
    void SpawnDinosaur();
    void CheckHatchStatus(int passedValue);

    bool GetIsReadyToHatch() const { return isReadyToHatch; }
    bool GetIsUnlocked() const { return isUnlocked; }
    int GetCurrentLevel() const { return currentLevel; }
    int GetCampaignBattlesCompleted() const { return campaignBattlesCompleted; }
    void SetCurrentLevel(int passedLevel) { currentLevel = passedLevel; }

    void GainExperience(double xpGained);
    void Heal(double amountToHeal);
    bool CanPrestige() const { return currentLevel >= maxLevel && isUnlocked; }
    void PrestigeDinosaur();
    StatScaling GetNextStatScalingDiff() const;
    double GetCurrentIncome() const { return currentStats.incomeStat; }
    void RefreshDinoUI();
    void SetDinoSelectUI(DinoSelectUI& passedDinoSelectUI) { dinoSelectUI = &passedDinoSelectUI; }
    void SetTutorialXP() { currentXP = requiredXP - 3.0; }
    void RefreshInWorldLevel();
    void SetupInitialDinosaurActivity();
    void ChangeAnimationBool(std::string_view passedParameter);
    void TriggerInteractableAnimEvent();
    // Fires a trigger on the model's animator, as equipment does.
    void FireModelTrigger(std::string_view trigger);
    // Stops using the current equipment, if any, and lets go of it until the next initial activity.
    void StopUsingEquipment();

    // The model is drawn by the gym camera and its position falls inside the canvas.
    bool IsModelOnScreen() const;

    // Combat. The battle manager sets a battle up, runs the attack timers each frame and hands the hits
    // back; damage is never applied here but passed to it, which delays, shows and applies it.
    // The animation state the model shows in battle, read by the drawer: the last trigger set, the
    // "inCombat" flag and the "attackSpeed" value.
    std::string lastAnimTrigger;
    // Game times of the last trigger, the last special ability and the last hit taken; the drawer
    // poses the figure from how long ago each was. Long ago until they first happen.
    double animTriggerTime = -1e9;
    double specialAnimTime = -1e9;
    double damageTakenTime = -1e9;
    bool animInCombat = false;
    float animAttackSpeed = 1.0f;  // attacks a second (1 / dinoInfo.attackDelay), the animation's pace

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

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetStatScaling(StatScaling& passedStatScaling, int additionalLevels) const;
    void SetRequiredXP();
    float GetXPScaling() const;
    StatGroup FreshStats() const;
    void GymUpgraded(Gym& passedGym);
    void ImproveStat(Gym& passedGym, double passedPrevStat, float passedStatScaling, double& currentStat,
                     int passedStatType);
    void RefreshInWorldHealthValue();
    void ToggleInWorldHealthBar(bool isShown);
    void SpawnXPPopup(double xpGained, bool isLevelUp);
    void SpawnLevelUpPopup(const StatGroup& addedStatGroup);
    void SpawnGymLevelPopup(double value, int statInt);
    LevelUpPopup* SpawnLevelPopupItem();
    void ShowReadyToPrestige();
    void ESave();
    void SpecialAnim(int abilityNum, double extraDamage, glm::vec3 particleSpawn, glm::vec3 enemyHitParticleSpawn);
    void DelayAndHit(int abilityNum, double extraDamage);
    void LandSpecial(int abilityNum, double extraDamage);
    void LaunchGroundSlash(const std::string& item);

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
