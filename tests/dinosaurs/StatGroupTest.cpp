/*
 * Pins down the arithmetic of StatGroup and StatScaling: scaling rounds up, and an object may be
 * its own operand.
 */
#include <gtest/gtest.h>

#include "dinosaurs/StatGroup.h"

namespace tarvokan {
namespace {

void ExpectStats(const StatGroup& stats, double health, double attack, double special, double income) {
    EXPECT_EQ(stats.healthStat, health);
    EXPECT_EQ(stats.attackStat, attack);
    EXPECT_EQ(stats.specialStat, special);
    EXPECT_EQ(stats.incomeStat, income);
}

// Widened to double, 1.2f is slightly above 1.2, so 10 x 1.2f is just over 12 and rounds up to 13.
// Rounding goes towards positive infinity: -2.5 becomes -2.
TEST(StatGroup, ScalingTakesTheCeilingOfTheWidenedFactor) {
    StatGroup stats(10, 10, 10, 10);
    stats.ScaleStatGroup(StatScaling(1.0f, 1.2f, 0.5f, 2.0f));
    ExpectStats(stats, 10, 13, 5, 20);

    StatGroup negative(-5, 3, 7, 1);
    negative.ScaleStatGroup(StatScaling(0.5f, 0.0f, 1.0f, 1.0f));
    ExpectStats(negative, -2, 0, 7, 1);
}

// The argument is the object being changed, so each field must end at twice its old value.
TEST(StatGroup, AddingToItselfDoublesAndMultiplyingByZeroClears) {
    StatGroup stats(1, 2, 3, 4);
    stats.AddStatGroup(stats);
    ExpectStats(stats, 2, 4, 6, 8);
    stats.MultiplyStatGroup(3);
    ExpectStats(stats, 6, 12, 18, 24);
    stats.MultiplyStatGroup(0);
    ExpectStats(stats, 0, 0, 0, 0);
}

TEST(StatScaling, SubtractingFromItselfGivesZeros) {
    StatScaling scaling(1.5f, 2.0f, 0.25f, 3.0f);
    scaling.SubtractStatScaling(scaling);
    EXPECT_EQ(scaling.healthScaling, 0.0f);
    EXPECT_EQ(scaling.attackScaling, 0.0f);
    EXPECT_EQ(scaling.specialScaling, 0.0f);
    EXPECT_EQ(scaling.incomeScaling, 0.0f);
}

}  // namespace
}  // namespace tarvokan
