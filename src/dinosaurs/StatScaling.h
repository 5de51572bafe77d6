/*
 * Holds the four factors that StatGroup::ScaleStatGroup multiplies into the stats, and can turn
 * itself into the difference from another set.
 */
#pragma once

namespace tarvokan {

// Four single-precision factors that turn gym values into a dinosaur's stats; 1 means equal.
struct StatScaling {
    StatScaling() = default;
    StatScaling(float passedHealthScaling, float passedAttackScaling, float passedSpecialScaling,
                float passedIncomeScaling)
        : healthScaling(passedHealthScaling),
          attackScaling(passedAttackScaling),
          specialScaling(passedSpecialScaling),
          incomeScaling(passedIncomeScaling) {}

    // Works in place and leaves differences, not factors: 1.5 less 1.25 gives 0.25, and here 0
    // means equal.
    void SubtractStatScaling(const StatScaling& other) {
        healthScaling -= other.healthScaling;
        attackScaling -= other.attackScaling;
        specialScaling -= other.specialScaling;
        incomeScaling -= other.incomeScaling;
    }

    float healthScaling = 1.0f;
    float attackScaling = 1.0f;
    float specialScaling = 1.0f;
    float incomeScaling = 1.0f;
};

}  // namespace tarvokan
