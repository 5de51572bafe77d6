/*
 * Pins down the arithmetic of dinosaur progression with hand-worked tables: experience
 * requirements, level caps, prestige factors, gym upgrades, enemy stats and the yield of time
 * away. The early tests call one rule at a time, while the last two run a whole absence through
 * OfflineProductionFor, starting from a dinosaur built by FlatDino. Those starting values are
 * round, so the expected gold, experience and healing can be summed by hand. Whole-number results
 * are compared exactly; the float prestige factors get a small tolerance.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/SaveKeys.h"
#include "dinosaurs/ProgressionRules.h"

namespace tarvokan {
namespace {

// Rarities 7 and -1 expect the same 10 as rarity 1, so a rarity outside the table's 0 to 3 must
// still yield a usable requirement.
TEST(ProgressionRules, TheRequirementDependsOnLevelAndRarity) {
    struct Case {
        int rarity;
        int level;
        double required;
    };
    const Case cases[] = {
        {0, 0, 9},  {1, 0, 10},  {2, 0, 13},   {3, 0, 14},   {7, 0, 10},   {-1, 0, 10},   {0, 1, 17},
        {3, 2, 42}, {1, 8, 90},  {0, 9, 153},  {2, 9, 229},  {3, 10, 294}, {1, 19, 810},  {3, 19, 1134},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RequiredXPAt(c.level, c.rarity), c.required) << "rarity " << c.rarity << " level " << c.level;
    }
}

TEST(ProgressionRules, EveryPrestigeAllowsTenLevelsMoreWithinTheSaveBound) {
    // Adding one to this count or multiplying it by ten would overflow an int, so the cap has to
    // take effect before such arithmetic.
    constexpr int kTop = std::numeric_limits<int>::max();
    // The cap is 10 (n + 1) - 1, so 5 prestiges give 59. For -1 that formula would give -1, yet
    // the lowest level, 0, is expected.
    const std::pair<int, int> cases[] = {{0, 9}, {1, 19}, {5, 59}, {kMaxPrestiges, kMaxDinoLevel},
                                         {kTop, kMaxDinoLevel}, {-1, 0}};
    for (const auto& [prestiges, maxLevel] : cases) EXPECT_EQ(MaxLevelFor(prestiges), maxLevel) << prestiges;
}

TEST(ProgressionRules, PrestigeFactorsGrowWithTheSquareOfThePrestigesOnEachBase) {
    // base x (1 + 0.2 n^2) for n prestiges, counted with the additional ones.
    const float closedForm[] = {1.0f, 1.2f, 1.8f, 2.8f, 4.2f, 6.0f};
    const StatScaling one(1.0f, 1.0f, 1.0f, 1.0f);
    for (int n = 0; n < 6; ++n) {
        EXPECT_NEAR(PrestigeStatScaling(one, n, 0).healthScaling, closedForm[n], 1e-5f) << n;
        if (n > 0) {
            // Splitting the count must not matter: 2 prestiges plus 1 additional give 1 + 0.2 x 9
            // = 2.8, the same as 3. At n = 0 the split would need a count of -1, hence the guard.
            EXPECT_NEAR(PrestigeStatScaling(one, n - 1, 1).attackScaling, closedForm[n], 1e-5f) << n;
        }
    }
    // Four different bases show up swapped fields: two prestiges multiply each by 1.8, so 2.0
    // becomes 3.6 and 0.5 becomes 0.9.
    const StatScaling mixed = PrestigeStatScaling(StatScaling(1.0f, 2.0f, 0.5f, 3.0f), 2, 0);
    EXPECT_NEAR(mixed.healthScaling, 1.8f, 1e-5f);
    EXPECT_NEAR(mixed.attackScaling, 3.6f, 1e-5f);
    EXPECT_NEAR(mixed.specialScaling, 0.9f, 1e-5f);
    EXPECT_NEAR(mixed.incomeScaling, 5.4f, 1e-5f);
}

TEST(ProgressionRules, AGymUpgradeRecomputesTheStatButAddsAtLeastOne) {
    struct Case {
        double gymValue;
        int level;
        float scaling;
        double prevStat;
        double improved;
    };
    // Gym value 10 at level 4 gives 10 x 5 = 50. From a previous 50 or 80 that is no gain, so the
    // result is the previous stat plus one; even a gym worth 0 lifts the stat to 1.
    const Case cases[] = {
        {10, 4, 1.0f, 0, 50},
        // The float factor is widened as it is: 1.2f is a little over 1.2, and the ceiling shows it.
        {10, 4, 1.2f, 0, 61},
        {10, 4, 1.0f, 50, 51},
        {10, 4, 1.0f, 80, 81},
        {0, 0, 1.0f, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImprovedStat(c.gymValue, c.level, c.scaling, c.prevStat), c.improved)
            << c.gymValue << " at level " << c.level << " from " << c.prevStat;
    }
}

TEST(ProgressionRules, AnEnemyIsScaledToThePlayersFactorsTheGymsAndItsLevel) {
    struct Case {
        StatScaling player;
        float power;
        int level;
        StatGroup gyms;
        StatGroup expected;
    };
    const StatScaling plain(1.0f, 1.0f, 1.0f, 1.0f);
    // Worked for plain factors and power 0.6: 3 x 0.6 = 1.8 is split 2:1:1 into 0.9, 0.45 and
    // 0.45, which gives 900, 45 and 45 on these gyms. Level 2 triples them. At power 0.5 the
    // attack is 37.5 and rounds down to 37. Zero gyms still leave 1 in every stat.
    const StatGroup gyms(1000, 100, 100, 10);
    // The enemy's own factors (2, 1, 1) share out 3 x power; the player's income factor plays no part.
    const Case cases[] = {
        {plain, 0.6f, 0, gyms, StatGroup(900, 45, 45, 1)},
        {plain, 0.6f, 2, gyms, StatGroup(2700, 135, 135, 3)},
        {plain, 0.5f, 0, gyms, StatGroup(750, 37, 37, 1)},
        {StatScaling(2.0f, 1.0f, 1.0f, 100.0f), 0.5f, 0, gyms, StatGroup(1000, 50, 50, 1)},
        {plain, 0.6f, 0, StatGroup(0, 0, 0, 0), StatGroup(1, 1, 1, 1)},
    };
    const StatScaling enemyBase(2.0f, 1.0f, 1.0f, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "power " << c.power << " level " << c.level);
        const StatGroup stats = LevelAppropriateBattleStats(c.player, c.power, enemyBase, c.gyms, c.level);
        EXPECT_EQ(stats.healthStat, c.expected.healthStat);
        EXPECT_EQ(stats.attackStat, c.expected.attackStat);
        EXPECT_EQ(stats.specialStat, c.expected.specialStat);
        EXPECT_EQ(stats.incomeStat, c.expected.incomeStat);
    }
}

// Flat gyms (10, 5, 5, 1) and plain factors: a dinosaur at level n has (n + 1) times those stats, and
// the requirement from level n is 10 (n + 1) up to level 8.
DinoProgress FlatDino(int level, double xp, int maxLevel = 9) {
    DinoProgress dino;
    dino.currentLevel = level;
    dino.maxLevel = maxLevel;
    dino.currentXP = xp;
    dino.dinoRarity = 1;
    // Taken from the rule itself, so the dinosaur starts with the requirement that its level and
    // rarity call for.
    dino.requiredXP = RequiredXPAt(level, dino.dinoRarity);
    // Levels count from 0, so level 0 already has one full share of the gym values and level 4 has
    // five: health 50, income 5.
    const double n = level + 1;
    dino.currentStats = StatGroup(10 * n, 5 * n, 5 * n, n);
    return dino;
}

TEST(ProgressionRules, ATimeAwayGivesTheExperienceLevelsAndGoldOfEveryFill) {
    struct Case {
        std::string what;
        DinoProgress before;
        double ticks;
        double xpPerTick;
        int level;
        double xp;
        double required;
        double gold;
        double experienceGained;
        int levelsGained;
    };
    // For several levels, the requirements 10 + 20 + 30 + 40 use up exactly 100 experience,
    // leaving 0 towards the next 50. At the maximum level the 3 experience already held stays
    // untouched. The negative tick count must neither take experience away nor charge gold.
    const Case cases[] = {
        {"below the requirement", FlatDino(0, 2), 4, 1, 0, 6, 10, 4, 4, 0},
        // Income 1, 2, 3, 4 over the stretches of 10, 20, 30 and 40 fills.
        {"several levels", FlatDino(0, 0), 100, 1, 4, 0, 50, 10 * 1 + 20 * 2 + 30 * 3 + 40 * 4, 100, 4},
        // Two fills of 9 reach level 1 with 8 over; two more add 18 and stay under its 20.
        {"the surplus stays", FlatDino(0, 0), 4, 9, 1, 26, 20, 2 * 1 + 2 * 2, 36, 1},
        {"at the maximum only gold", FlatDino(9, 3), 10, 1, 9, 3, 190, 10 * 10, 0, 0},
        // The last level takes 90 fills; the other 910 give only the new income, no experience.
        {"up to the maximum", FlatDino(8, 0), 1000, 1, 9, 0, 190, 90 * 9 + 910 * 10, 90, 1},
        {"a clock set back", FlatDino(2, 12), -720, 1, 2, 12, 30, 0, 0, 0},
    };
    const StatGroup gyms(10, 5, 5, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OfflineProduction made = OfflineProductionFor(c.before, c.ticks, c.xpPerTick, 3, gyms, 0);
        EXPECT_EQ(made.progress.currentLevel, c.level);
        EXPECT_EQ(made.progress.currentXP, c.xp);
        EXPECT_EQ(made.progress.requiredXP, c.required);
        EXPECT_EQ(made.gold, c.gold);
        EXPECT_EQ(made.experienceGained, c.experienceGained);
        EXPECT_EQ(made.gainedLevels, c.levelsGained > 0);
        // The added stats are the total over all levels gained, not just the last: four levels at
        // 10 health each make 40.
        EXPECT_EQ(made.addedStats.healthStat, 10.0 * c.levelsGained);
        EXPECT_EQ(made.progress.currentStats.incomeStat, c.before.currentStats.incomeStat + c.levelsGained);
    }
}

TEST(ProgressionRules, ATimeAwayHealsTheMissingHealthButNoFurther) {
    // Ten ticks at 3 health each heal 30, so 50 missing becomes 20, and 20 missing stops at 0
    // instead of -10. The 10 experience earned stays below the 50 that level 4 needs, so no
    // level-up mixes into the result.
    const std::pair<double, double> cases[] = {{50, 20}, {30, 0}, {20, 0}, {0, 0}};
    for (const auto& [before, after] : cases) {
        EXPECT_EQ(OfflineProductionFor(FlatDino(4, 0), 10, 1, 3, StatGroup(10, 5, 5, 1), before).missingHealth, after)
            << before;
    }
    // A clock set back heals nothing either.
    EXPECT_EQ(OfflineProductionFor(FlatDino(4, 0), -10, 1, 3, StatGroup(10, 5, 5, 1), 50).missingHealth, 50);
}

}  // namespace
}  // namespace tarvokan
