#include <gtest/gtest.h>

#include <limits>

#include "core/GameplayManager.h"
#include "core/ProgressionFormula.h"

namespace tarvokan {
namespace {

struct ScaledCase {
    int level;
    int additional;
    float tier;
    float scale;
    int base;
    double expected;
};

TEST(ScaledValue, DoubleVariantMatchesTheProgressionTable) {
    const ScaledCase cases[] = {
        // Experience per bar fill at overall gym levels 0, 3, 4, 9, 14.
        {0, 0, 5, 0.45f, 1, 1},
        {3, 0, 5, 0.45f, 1, 4},
        {4, 0, 5, 0.45f, 1, 9},
        {9, 0, 5, 0.45f, 1, 44},
        {14, 0, 5, 0.45f, 1, 157},
        // Experience required per dinosaur level.
        {0, 0, 10, 0.35f, 10, 10},
        {8, 0, 10, 0.35f, 10, 90},
        {9, 0, 10, 0.35f, 10, 190},
        // A scale of 0 is plain L x base; additional levels count into L.
        {6, 1, 5, 0.0f, 7, 56},
    };
    for (const ScaledCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " tier " << c.tier << " scale " << c.scale);
        EXPECT_EQ(GameplayManager::GetScaledValue(c.level, c.additional, c.tier, c.scale, c.base), c.expected);
    }
}

TEST(ScaledValue, FloatVariantAgreesOnTheTableAndScalesTheBase) {
    EXPECT_FLOAT_EQ(GameplayManager::GetScaledValue(4, 0, 5.0f, 0.45f, 1.0f), 9.0f);
    EXPECT_FLOAT_EQ(GameplayManager::GetScaledValue(9, 0, 10.0f, 0.35f, 10.0f), 190.0f);
    // Prestige scaling uses scale 0: (prestiges + extra + 1) x base.
    EXPECT_FLOAT_EQ(GameplayManager::GetScaledValue(2, 0, 5.0f, 0.0f, 1.5f), 4.5f);
}

TEST(ScaledValue, ALevelAtTheTopOfAnIntCountsOnInsteadOfWrapping) {
    constexpr int kTop = std::numeric_limits<int>::max();
    // With scale 0 both variants are plain L x base, L being the level plus the additional levels plus one.
    EXPECT_EQ(GameplayManager::GetScaledValue(kTop, 1, 5, 0.0f, 1), 2147483649.0);
    EXPECT_EQ(GameplayManager::GetScaledValue(kTop, 0, 5, 0.0f, 2), 4294967296.0);
    EXPECT_FLOAT_EQ(GameplayManager::GetScaledValue(kTop, 0, 5.0f, 0.0f, 1.0f), 2147483648.0f);
    EXPECT_FLOAT_EQ(GameplayManager::GetScaledValue(kTop, 1, 5.0f, 0.0f, 0.5f), 1073741824.0f);
}

TEST(OfflineTicks, AreTheWholeBarFillsAwayAndGoNegativeWhenTheClockWentBack) {
    const std::pair<float, float> cases[] = {{0.0f, 0}, {4.9f, 0}, {5.0f, 1}, {12.0f, 2}, {-1.0f, -1}, {-3600.0f, -720}};
    for (const auto& [seconds, ticks] : cases) EXPECT_EQ(OfflineTickCount(seconds, 5.0f), ticks) << seconds;
}

}  // namespace
}  // namespace tarvokan
