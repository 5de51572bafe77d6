/*
 * Turns experience into levels and gym upgrades into higher stats, keeping health in step with
 * both. A level adds one share of the gym stats, scaled by the prestige scaling, which matches how
 * loading rebuilds stats as FreshStats times level plus one. Both paths raise the maximum first
 * and then call Heal, which caps at that maximum. Battles block experience and healing, but a gym
 * upgrade still changes the stat.
 */
#include "dinosaurs/Dinosaur.h"

#include <algorithm>

#include "core/ProgressionFormula.h"
#include "core/SaveKeys.h"
#include "core/Scene.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/ProgressionRules.h"
#include "gyms/Gym.h"
#include "gyms/GymManager.h"
#include "tutorial/TutorialManager.h"

// Experience and levels, and the stats the gyms grow.
namespace tarvokan {

float Dinosaur::GetXPScaling() const { return XPScalingFor(dinoInfo.dinoRarity); }

// Reads currentLevel, so it must run after every level change.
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
    // One gain can cross several levels. With 270 experience and thresholds of 100 then 150, two
    // levels are gained and 20 is left. The old threshold is subtracted before SetRequiredXP
    // replaces it, and at the maximum level the remainder is kept.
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
    // Must precede Heal: at 100 of 100 with 20 added, Heal sees 100 of 120 and fills it, whereas
    // the other way round it would find full health and add nothing.
    currentStats.AddStatGroup(added);
    Heal(added.healthStat);
    if (currentLevel < maxLevel) {
        if (dinoSelectUI != nullptr) dinoSelectUI->LevelUpDinosaur(currentLevel, false);
    } else {
        ShowReadyToPrestige();
    }
    ESave();
}

// The last argument is the stat's index for the popup, and 0 also marks health for healing.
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

// The old value comes by copy and the target by reference to the same field, so the gain can still
// be computed after the write.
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

// Health that reaches the maximum here leaves the bar showing full; a later call that finds it
// full hides the bar.
void Dinosaur::Heal(double amountToHeal) {
    if (isBattling) return;
    if (currentHealth < currentStats.healthStat) {
        currentHealth = std::min(currentHealth + amountToHeal, currentStats.healthStat);
        RefreshInWorldHealthValue();
    } else {
        ToggleInWorldHealthBar(false);
    }
}

}  // namespace tarvokan
