/*
 * Turns levels and authored values into stats, prices and rewards, with no state of its own. The
 * gym formulas share ScaledValue and differ in the base, the exponent and the level offset: 0 for
 * what a level gives now, 1 for the level being bought.
 */
#include "gyms/GymRules.h"

#include <cmath>
#include <cstdint>

#include "core/ProgressionFormula.h"

namespace tarvokan {

double GymStatAt(const GymInfo& info, int gymLevel) {
    return ScaledValue(gymLevel, 0, kGymTier, info.statScalingValue, info.baseGymStat);
}

double NextGymStatAt(const GymInfo& info, int gymLevel) {
    return ScaledValue(gymLevel, 1, kGymTier, info.statScalingValue, info.baseGymStat);
}

double GymGoldCostAt(const GymInfo& info, int gymLevel) {
    const double cost = ScaledValue(gymLevel, 1, kGymTier, info.goldScalingValue, info.baseGymGoldCost);
    // Levels 0 to 9 pay one base cost less; from level 10 the full price applies.
    return gymLevel <= kLastDiscountedGymLevel ? cost - info.baseGymGoldCost : cost;
}

// True at levels 3, 8, 13 and so on. The sum is widened first because adding 2 near the top of an
// int would overflow.
bool IsFossilPricedLevel(int gymLevel) { return (static_cast<std::int64_t>(gymLevel) + 2) % 5 == 0; }

double GymFossilCostAt(const GymInfo& info, int gymLevel) {
    if (!IsFossilPricedLevel(gymLevel)) return 0.0;
    return ScaledValue(gymLevel, 1, kGymTier, info.fossilScalingValue, info.baseGymFossilCost);
}

// From level 4 the search passes 5, 6 and 7 and prices level 8; a level that is itself
// fossil-priced is used at once.
double NextFossilPriceFrom(const GymInfo& info, int gymLevel) {
    int level = gymLevel;
    while (!IsFossilPricedLevel(level)) ++level;
    return GymFossilCostAt(info, level);
}

// Seven upgrades give 1.75, so overall level 1.
int OverallGymLevelFor(int totalGymUpgrades) { return static_cast<int>(std::floor(totalGymUpgrades * 0.25)); }

double ExperiencePerFill(int totalGymLevel) { return ScaledValue(totalGymLevel, 0, 5, 0.45f, 1); }

double HealPerFill(double healthGymValue) { return std::ceil(healthGymValue * 0.25); }

BarStep AdvanceExperienceBar(float gymTimer, float deltaTime, bool isDoubleSpeeding, float maxGymTime) {
    const float timer = gymTimer + (isDoubleSpeeding ? deltaTime * 2.0f : deltaTime);
    // Reaching the period exactly already counts as a fill.
    if (timer >= maxGymTime) return BarStep{0.0f, true};
    return BarStep{timer, false};
}

}  // namespace tarvokan
