#pragma once

#include "dinosaurs/StatGroup.h"
#include "dinosaurs/StatScaling.h"

namespace tarvokan {

// A dinosaur's numbers as plain functions of its level, prestiges, rarity and the gym values: what a
// level asks and gives, what a prestige scales, what an enemy is scaled to and what a time away earns.

// Multiplies the experience a level asks: rarity 0..3 asks 0.8, 1, 1.2, 1.4 times; any other 1.
float XPScalingFor(int dinoRarity);
// Experience from this level to the next, rounded up after the rarity's factor.
double RequiredXPAt(int currentLevel, int dinoRarity);
// The last level before a prestige: ten more for every prestige, within the save table's bound.
int MaxLevelFor(int numPrestiges);
// The stat factors after numPrestiges + additionalLevels prestiges: each adds a fifth of the base per prestige.
StatScaling PrestigeStatScaling(const StatScaling& baseScaling, int numPrestiges, int additionalLevels);
// A stat after a gym upgrade: the gym's value for every level so far, scaled, and never less than one
// point above the stat before.
double ImprovedStat(double gymValue, int currentLevel, float statScaling, double prevStat);
// An enemy's battle stats: the player's summed health, attack and special factors times the power,
// shared out by the enemy's own factors, on the gym values at the enemy's level. The fourth stat
// holds the level number (level + 1).
StatGroup LevelAppropriateBattleStats(const StatScaling& playerScaling, float powerScaling,
                                      const StatScaling& enemyBaseScaling, const StatGroup& gymStats, int currentLevel);

// The part of a dinosaur that a time away changes.
struct DinoProgress {
    int currentLevel = 0;  // counted from 0, up to maxLevel
    int maxLevel = 0;  // the last level before a prestige
    double currentXP = 0.0;  // experience gathered toward the next level
    double requiredXP = 0.0;  // experience the next level takes
    int dinoRarity = 0;  // picks the experience factor of each new level
    StatGroup currentStats;
    StatScaling currentStatScaling;
};

// What a time away gave one dinosaur, as it gave it.
struct OfflineProduction {
    DinoProgress progress;           // after the time away
    double gold = 0.0;               // income for every bar fill away
    double missingHealth = 0.0;      // health still missing afterwards, never below 0
    double experienceGained = 0.0;   // the experience that counted, up to the last level
    StatGroup addedStats;            // the stats the new levels added
    bool gainedLevels = false;       // at least one level was gained
};

// Bar fills missed while away: each gives xpPerTick experience, healthPerTick health and one fill of
// income; the levels gained on the way add the gym stats (scaled) and raise the income from then on.
// A negative tick count (the clock set back) counts as no time away.
OfflineProduction OfflineProductionFor(const DinoProgress& before, double passedOfflineTicks, double xpPerTick,
                                       double healthPerTick, const StatGroup& gymStats, double missingHealthBefore);

}  // namespace tarvokan
