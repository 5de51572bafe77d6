/*
 * Computes experience needs, level caps, stat growth and the yield of time away from plain values;
 * the functions return their results and leave their arguments unchanged. Levels count from 0, so
 * stats are multiplied by level + 1. OfflineProductionFor works on a copy of the progress and asks
 * RequiredXPAt for the new requirement after each level it grants.
 */
#include "dinosaurs/ProgressionRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/ProgressionFormula.h"
#include "core/SaveKeys.h"

namespace tarvokan {

namespace {

constexpr float kPrestigeTier = 5.0f;
constexpr float kPrestigeGainPerLevel = 0.2f;
constexpr float kXPTier = 10.0f;
constexpr float kXPScale = 0.35f;
constexpr int kXPBase = 10;

}  // namespace

// A rarity outside 0 to 3 counts like rarity 1.
float XPScalingFor(int dinoRarity) {
    switch (dinoRarity) {
    case 0: return 0.8f;
    case 1: return 1.0f;
    case 2: return 1.2f;
    case 3: return 1.4f;
    default: return 1.0f;
    }
}

double RequiredXPAt(int currentLevel, int dinoRarity) {
    const double scaled = ScaledValue(currentLevel, 0, kXPTier, kXPScale, kXPBase);
    // The factor is a float widened to double, and 0.8f lies slightly above 0.8: a scaled value of
    // 10 at rarity 0 therefore rounds up to 9, not 8. Changing the factor's type would shift such
    // requirements.
    return std::ceil(scaled * static_cast<double>(XPScalingFor(dinoRarity)));
}

// Computed wide and capped: ten levels more per prestige would wrap an int for a huge prestige count.
int MaxLevelFor(int numPrestiges) {
    // No prestige gives 9 and three give 39; a negative result is raised to 0.
    const std::int64_t level = 10 * static_cast<std::int64_t>(numPrestiges) + 9;
    return static_cast<int>(std::clamp<std::int64_t>(level, 0, kMaxDinoLevel));
}

StatScaling PrestigeStatScaling(const StatScaling& baseScaling, int numPrestiges, int additionalLevels) {
    const float n = static_cast<float>(static_cast<std::int64_t>(numPrestiges) + additionalLevels);
    const auto factor = [&](float base) {
        // With scale 0 the formula gives n x base; the float steps keep the authored rounding.
        const float v = ScaledValue(numPrestiges, additionalLevels - 1, kPrestigeTier, 0.0f, base);
        // n enters twice, through v and again here, so growth is quadratic: a base of 1 becomes
        // 1.2, 1.8 and 2.8 for n of 1, 2 and 3, and stays 1 for 0.
        return base + (v * kPrestigeGainPerLevel) * n;
    };
    return StatScaling(factor(baseScaling.healthScaling), factor(baseScaling.attackScaling),
                       factor(baseScaling.specialScaling), factor(baseScaling.incomeScaling));
}

// A gym value of 10 at level 4 with scaling 1.5 gives 75; from a previous 60 the result is 75,
// from a previous 80 it is 81.
double ImprovedStat(double gymValue, int currentLevel, float statScaling, double prevStat) {
    const double scaled =
        std::ceil(gymValue * static_cast<double>(currentLevel + 1) * static_cast<double>(statScaling));
    // Every upgrade is worth at least one point, even where the recomputed stat lags the grown one.
    return std::max(scaled, prevStat + 1.0);
}

StatGroup LevelAppropriateBattleStats(const StatScaling& playerScaling, float powerScaling,
                                      const StatScaling& enemyBaseScaling, const StatGroup& gymStats, int currentLevel) {
    // The player's factors set only the total strength, which is then split in the proportions of
    // the enemy's base. A power of 2 over a base of 1, 2, 1 gives 0.5, 1, 0.5. The base factors
    // must not sum to zero.
    const float power =
        ((playerScaling.attackScaling + playerScaling.healthScaling) + playerScaling.specialScaling) * powerScaling;
    const StatScaling& base = enemyBaseScaling;
    const float total = base.healthScaling + base.attackScaling + base.specialScaling;
    const float healthScaling = power * base.healthScaling / total;
    const float attackScaling = power * base.attackScaling / total;
    const float specialScaling = power * base.specialScaling / total;
    const double level = static_cast<double>(currentLevel + 1);
    const auto scaled = [level](double gymValue, float scaling) {
        return std::max(std::floor(gymValue * static_cast<double>(scaling) * level), 1.0);
    };
    // Each battle stat is a whole number of at least 1; the fourth value is the level counted from
    // 1 and uses no gym stat.
    return StatGroup(scaled(gymStats.healthStat, healthScaling), scaled(gymStats.attackStat, attackScaling),
                     scaled(gymStats.specialStat, specialScaling), level);
}

OfflineProduction OfflineProductionFor(const DinoProgress& before, double passedOfflineTicks, double xpPerTick,
                                       double healthPerTick, const StatGroup& gymStats, double missingHealthBefore) {
    OfflineProduction made;
    made.progress = before;
    DinoProgress& dino = made.progress;
    double ticks = std::max(passedOfflineTicks, 0.0);
    double missing = missingHealthBefore - ticks * healthPerTick;
    if (missing < 0.0) missing = 0.0;
    made.missingHealth = missing;
    double& gold = made.gold;

    // At the cap the ticks still heal and earn gold, but add no experience.
    if (dino.currentLevel >= dino.maxLevel) {
        gold = ticks * dino.currentStats.incomeStat;
        return made;
    }
    double offlineXP = ticks * xpPerTick;
    // Experience that exactly meets the requirement is stored without a level gained. With
    // currentXP no higher than requiredXP, an xpPerTick of zero also returns here and never
    // reaches the division below.
    if (offlineXP <= dino.requiredXP - dino.currentXP) {
        dino.currentXP += offlineXP;
        made.experienceGained = offlineXP;
        gold = dino.currentStats.incomeStat * ticks;
        return made;
    }
    StatGroup perLevel = gymStats;
    perLevel.ScaleStatGroup(dino.currentStatScaling);
    // One pass per level gained, however long the absence.
    do {
        // Whole ticks are spent on a level and the excess is carried over: a need of 10 at 3 per
        // tick takes 4 ticks and leaves 2. The subtraction must use the old requirement, so
        // requiredXP is renewed after it.
        const double ticksForLevel = std::ceil((dino.requiredXP - dino.currentXP) / xpPerTick);
        dino.currentLevel = SaturatingIncrement(dino.currentLevel, kMaxDinoLevel);
        dino.currentXP = ticksForLevel * xpPerTick + dino.currentXP - dino.requiredXP;
        dino.requiredXP = RequiredXPAt(dino.currentLevel, dino.dinoRarity);
        made.experienceGained += ticksForLevel * xpPerTick;
        // Paid before the stats grow, since these ticks were spent at the old level's income.
        gold += ticksForLevel * dino.currentStats.incomeStat;
        dino.currentStats.AddStatGroup(perLevel);
        made.addedStats.AddStatGroup(perLevel);
        ticks -= ticksForLevel;
        offlineXP -= ticksForLevel * xpPerTick;
    } while (dino.currentLevel < dino.maxLevel && offlineXP >= dino.requiredXP);
    made.gainedLevels = true;
    // Once the cap is reached, the experience still in offlineXP is not credited.
    if (dino.currentLevel < dino.maxLevel) {
        dino.currentXP += offlineXP;
        made.experienceGained += offlineXP;
    }
    // The ticks left over earn the income of the final level.
    gold += ticks * dino.currentStats.incomeStat;
    return made;
}

}  // namespace tarvokan
