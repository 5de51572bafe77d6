#pragma once

#include "gyms/GymInfo.h"

namespace tarvokan {

// The gyms' numbers as plain functions of levels and authored values: what a gym gives and costs,
// and what the training loop hands out per fill of the bar.

// Levels per tier of the progression formula for everything a gym gives or costs.
inline constexpr float kGymTier = 5.0f;
// The first ten upgrades (levels 0..9) are cheaper by one base cost.
inline constexpr int kLastDiscountedGymLevel = 9;

// The gym's value (the stat it adds per dinosaur level) at a level, and at the level after.
double GymStatAt(const GymInfo& info, int gymLevel);
double NextGymStatAt(const GymInfo& info, int gymLevel);
// Gold for the upgrade from this level to the next.
double GymGoldCostAt(const GymInfo& info, int gymLevel);
// Fossils are asked only where the next level starts a new tier of the formula.
bool IsFossilPricedLevel(int gymLevel);
// Fossils for the upgrade from this level to the next; 0 where the level is not fossil-priced.
double GymFossilCostAt(const GymInfo& info, int gymLevel);
// The fossil price of the first fossil-priced upgrade at or after this level, however far it lies.
double NextFossilPriceFrom(const GymInfo& info, int gymLevel);

// Every four gym upgrades make one overall gym level.
int OverallGymLevelFor(int totalGymUpgrades);
// Experience each owned dinosaur gains per fill of the bar at an overall gym level.
double ExperiencePerFill(int totalGymLevel);
// Health each owned dinosaur heals per fill: a quarter of the health gym's value, rounded up.
double HealPerFill(double healthGymValue);

// The experience bar after one frame: it runs twice as fast during double speed, and a fill sets it
// back to 0 with the excess discarded, so a fill never carries over into the next.
struct BarStep {
    float gymTimer = 0.0f;  // seconds towards the next fill
    bool filled = false;    // the bar reached its period this frame
};
BarStep AdvanceExperienceBar(float gymTimer, float deltaTime, bool isDoubleSpeeding, float maxGymTime);

}  // namespace tarvokan
