/*
 * Applies the result of time away to the live dinosaur and returns a summary of it.
 * OfflineProductionFor works from a snapshot of the progress, and its result then replaces level,
 * experience and stats before the popups, menus and health bar are updated. Level and stats must
 * already be loaded, while missing health is read straight from the save store.
 */
#include "dinosaurs/Dinosaur.h"

#include <algorithm>

#include "core/Scene.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/DinosaurSaveKeys.h"
#include "dinosaurs/ProgressionRules.h"
#include "economy/ResourceManager.h"

// What a dinosaur made while the game was closed.
namespace tarvokan {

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
    // Taken before the level is overwritten below, or the card would show no levels gained.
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
    // Runs at the maximum even when no level was gained. ShowReadyToPrestige updates the select UI
    // itself, hence the else.
    if (currentLevel >= maxLevel) {
        ShowReadyToPrestige();
    } else if (made.gainedLevels && dinoSelectUI != nullptr) {
        dinoSelectUI->LevelUpDinosaur(currentLevel, false);
    }

    const double missing = made.missingHealth;
    // Needs the new stats: with a maximum of 120 and 30 missing, health is 90.
    currentHealth = currentStats.healthStat - missing;
    if (missing > 0.0) {
        ToggleInWorldHealthBar(true);
        RefreshInWorldHealthValue();
    } else {
        ToggleInWorldHealthBar(false);
    }
    gain.levelAfter = currentLevel;
    // Missing 30 before and 10 now reports 20 recovered; a larger deficit than before reports 0.
    gain.healthRecovered = std::max(missingBefore - missing, 0.0);
    gain.goldEarned = scene_.resourceManager->AddOfflineGold(made.gold);
    return gain;
}

}  // namespace tarvokan
