#pragma once

#include <cmath>

#include "dinosaurs/StatScaling.h"

namespace tarvokan {

// Four stats of a dinosaur, or the four current gym values; index 0..3 = health, attack, special, income.
struct StatGroup {
    StatGroup() = default;
    StatGroup(double passedHealth, double passedAttack, double passedSpecial, double passedIncome)
        : healthStat(passedHealth), attackStat(passedAttack), specialStat(passedSpecial), incomeStat(passedIncome) {}

    void AddStatGroup(const StatGroup& other) {
        // Copy first: adding a record to itself doubles every field.
        const StatGroup add = other;
        healthStat += add.healthStat;
        attackStat += add.attackStat;
        specialStat += add.specialStat;
        incomeStat += add.incomeStat;
    }

    // The float factor is widened exactly before the product, so 10 x 1.2f gives 13.
    void ScaleStatGroup(const StatScaling& scaling) {
        healthStat = std::ceil(healthStat * static_cast<double>(scaling.healthScaling));
        attackStat = std::ceil(attackStat * static_cast<double>(scaling.attackScaling));
        specialStat = std::ceil(specialStat * static_cast<double>(scaling.specialScaling));
        incomeStat = std::ceil(incomeStat * static_cast<double>(scaling.incomeScaling));
    }

    void MultiplyStatGroup(int multiplyValue) {
        const double factor = static_cast<double>(multiplyValue);
        healthStat *= factor;
        attackStat *= factor;
        specialStat *= factor;
        incomeStat *= factor;
    }

    double healthStat = 0.0;
    double attackStat = 0.0;
    double specialStat = 0.0;
    double incomeStat = 0.0;
};

}  // namespace tarvokan
