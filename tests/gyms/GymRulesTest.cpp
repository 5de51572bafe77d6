/*
 * Checks the gym arithmetic as plain functions of their arguments, with no game or scene running.
 * The two cost tests share one hand-checkable GymInfo; the others need no content at all. Each
 * test walks a table of inputs and expected results, and a failure names its row while the
 * remaining rows still run.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/SaveKeys.h"
#include "gyms/GymRules.h"

namespace tarvokan {
namespace {

// Round values, so the table can be checked by hand: every base 10 (fossils 1), every exponent 0.5.
GymInfo RoundGym() {
    return GymInfo{.baseGymStat = 10, .statScalingValue = 0.5f, .baseGymGoldCost = 10, .goldScalingValue = 0.5f,
                   .baseGymFossilCost = 1, .fossilScalingValue = 0.5f};
}

TEST(GymRules, ValuesAndCostsFollowTheFormulaWithTheDiscountAndTheFossilTiers) {
    struct Row {
        int level;
        double stat;
        double nextStat;
        double gold;
        double fossils;
    };
    // Gold is one base cost cheaper up to level 9; fossils only where the next level starts a tier.
    const Row rows[] = {
        {0, 10, 20, 10, 0},    {1, 20, 30, 20, 0},    {3, 40, 100, 90, 10},  {4, 100, 130, 120, 0},
        {8, 220, 540, 530, 54}, {9, 540, 640, 630, 0}, {10, 640, 740, 740, 0}, {13, 970, 2250, 2250, 225},
    };
    // A tier starts at level 4, so from level 3 the stat jumps from 40 to 100: gold is 100 - 10 =
    // 90, and fossils, on a tenth of the base, are 10. At level 10 the discount is gone and gold
    // equals the next stat, 740.
    const GymInfo info = RoundGym();
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "level " << row.level);
        EXPECT_EQ(GymStatAt(info, row.level), row.stat);
        EXPECT_EQ(NextGymStatAt(info, row.level), row.nextStat);
        EXPECT_EQ(GymGoldCostAt(info, row.level), row.gold);
        EXPECT_EQ(GymFossilCostAt(info, row.level), row.fossils);
    }
}

TEST(GymRules, FossilTiersComeEveryFifthLevelFromThreeAndTheNextPriceLooksAhead) {
    // Priced levels leave 3 when divided by 5. The largest int, 2147483647, leaves 2 and is not
    // priced, while four below it is; a check that added to the level first could overflow here.
    constexpr int kTop = std::numeric_limits<int>::max();
    const std::pair<int, bool> levels[] = {{0, false}, {2, false}, {3, true},  {4, false},
                                           {8, true},  {13, true}, {kTop, false}, {kTop - 1, false}, {kTop - 4, true}};
    for (const auto& [level, priced] : levels) EXPECT_EQ(IsFossilPricedLevel(level), priced) << level;
    const GymInfo info = RoundGym();
    EXPECT_EQ(NextFossilPriceFrom(info, 0), 10);   // level 3's price
    // A priced level counts as its own next one; only level 4 moves on to level 8.
    EXPECT_EQ(NextFossilPriceFrom(info, 3), 10);
    EXPECT_EQ(NextFossilPriceFrom(info, 4), 54);   // level 8's price
}

TEST(GymRules, TheTrainingLoopGivesByTheOverallLevel) {
    const std::pair<int, int> overall[] = {{0, 0}, {3, 0}, {4, 1}, {7, 1}, {8, 2}, {4 * kMaxGymLevel, kMaxGymLevel}};
    for (const auto& [upgrades, level] : overall) EXPECT_EQ(OverallGymLevelFor(upgrades), level) << upgrades;
    const std::pair<int, double> rewards[] = {{0, 1}, {3, 4}, {4, 9}, {9, 44}, {14, 157}};
    for (const auto& [level, xp] : rewards) EXPECT_EQ(ExperiencePerFill(level), xp) << level;
    // A quarter of the health gym's value, rounded up.
    const std::pair<double, double> heals[] = {{0, 0}, {4, 1}, {10, 3}, {20, 5}, {21, 6}};
    for (const auto& [value, heal] : heals) EXPECT_EQ(HealPerFill(value), heal) << value;
}

TEST(GymRules, TheBarFillsAtItsPeriodTwiceAsFastOnDoubleSpeedAndDropsTheExcess) {
    struct Case {
        float timer;
        float delta;
        bool doubleSpeed;
        float after;
        bool filled;
    };
    // Double speed doubles the delta: 2.5 + 2 * 1.25 reaches the period of 5 exactly and fills. An
    // overshoot such as 4.75 + 3 is still one fill and restarts at 0. These times are exact in
    // binary, so plain equality holds.
    const Case cases[] = {
        {0.0f, 1.0f, false, 1.0f, false}, {4.0f, 0.5f, false, 4.5f, false}, {4.5f, 0.5f, false, 0.0f, true},
        {2.0f, 1.25f, true, 4.5f, false}, {2.5f, 1.25f, true, 0.0f, true},  {4.75f, 3.0f, false, 0.0f, true},
        {3.0f, 0.0f, true, 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.timer << " + " << c.delta << (c.doubleSpeed ? " doubled" : ""));
        const BarStep step = AdvanceExperienceBar(c.timer, c.delta, c.doubleSpeed, 5.0f);
        EXPECT_EQ(step.gymTimer, c.after);
        EXPECT_EQ(step.filled, c.filled);
    }
}

}  // namespace
}  // namespace tarvokan
