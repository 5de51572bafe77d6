/*
 * Checks battle arithmetic and timing on a real started game rather than on dinosaurs made alone.
 * Each test calls Build first, which edits the content and then starts the game; battle(),
 * player() and firstEnemy() reach into the running scene, so they come after it. Some tests then
 * call a Dinosaur's methods directly and compare exact results. Others set up a battle and move it
 * on by frames, forcing attackTimer so that a blow falls where the test wants it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battles/BattleManager.h"
#include "dinosaurs/TestSupport.h"
#include "harness/TestGame.h"

namespace tarvokan {
namespace {

using tarvokan::testing::Roster;

// The starter with plain factors and a 1 s attack delay; the first enemy has base scaling (2, 1, 1),
// attacks every 2 s, and its abilities need 24 energy each.
class Combat : public ::testing::Test {
protected:
    // The three arguments become the gym values that both sides' stats are built from. The content
    // must be changed before Start(), so that the game comes up with these numbers and not the
    // shipped ones.
    void Build(int health, int attack, int special) {
        tarvokan::testing::SetFlatGymValues(game.content, health, attack, special, 10);
        tarvokan::testing::SetPlainKind(game.content, 0);
        game.content.dinosaurs.dinosaurs[0].attackDelay = 1.0f;
        DinoInfo& enemy = game.content.enemies.enemies[0];
        enemy.baseStatScaling = StatScaling(2.0f, 1.0f, 1.0f, 1.0f);
        enemy.attackDelay = 2.0f;
        // All abilities get the same numbers, so the expected special damage holds whichever one
        // the enemy picks.
        for (AbilityInfo& ability : enemy.abilities) {
            ability.energyRequired = 24.0f;
            ability.unlockLevel = 0;
            ability.scalingValue = 1.5f;
        }
        game.Start();
        game.RunFrame();
    }

    BattleManager& battle() { return *game.scene().battleManager; }
    Dinosaur& player() { return Roster(game, 0); }
    Dinosaur& firstEnemy() { return *battle().enemyDinosaurs[0]; }

    harness::TestGame game;
};

TEST_F(Combat, EnemyStatsFollowThePlayersScalingTheGymsAndTheLevel) {
    Build(1000, 100, 100);
    struct Case {
        int level;
        float power;
        double health;
        double attack;
    };
    // P = 3 x power spread as 2 : 1 : 1, times the gym values and level + 1.
    const Case cases[] = {{0, 0.6f, 900, 45}, {2, 0.6f, 2700, 135}, {0, 0.5f, 750, 37}};
    // For power 0.6, P is 1.8, split into 0.9, 0.45 and 0.45; times 1000 and 100 this gives 900
    // and 45, and level 2 triples both. For power 0.5 the attack share is 0.375, so 37.5 comes out
    // as 37: the fraction is dropped, not rounded.
    for (const Case& c : cases) {
        Dinosaur& enemy = firstEnemy();
        // The level has to be set before the call, which works from currentLevel.
        enemy.currentLevel = c.level;
        enemy.CalculateLevelAppropriateBattleStats(StatScaling(1.0f, 1.0f, 1.0f, 1.0f), c.power);
        EXPECT_EQ(enemy.battleStats.healthStat, c.health) << "level " << c.level;
        EXPECT_EQ(enemy.battleStats.attackStat, c.attack) << "level " << c.level;
        EXPECT_EQ(enemy.battleStats.specialStat, c.attack) << "level " << c.level;
        // Income takes no part in the power split: it is 1 at level 0 and 3 at level 2.
        EXPECT_EQ(enemy.battleStats.incomeStat, c.level + 1.0);
        // The same call also fills the health up to the new maximum.
        EXPECT_EQ(enemy.currentHealth, c.health);
    }
}

TEST_F(Combat, EnemyStatsNeverFallBelowOne) {
    // Gym values of 0 make the scaled products 0, so the 1.0 checked below can come only from the
    // lower limit.
    Build(0, 0, 0);
    Dinosaur& enemy = firstEnemy();
    enemy.CalculateLevelAppropriateBattleStats(StatScaling(1.0f, 1.0f, 1.0f, 1.0f), 0.6f);
    EXPECT_EQ(enemy.battleStats.healthStat, 1.0);
    EXPECT_EQ(enemy.battleStats.attackStat, 1.0);
    EXPECT_EQ(enemy.battleStats.specialStat, 1.0);
}

TEST_F(Combat, PlayerSpecialAddsTheChargedFractionOfABasicAttackAndOfTheTaps) {
    Build(1000, 100, 100);
    Dinosaur& dino = player();
    // No battle is set up here, so the battle stats that the damage is worked out from are filled
    // by hand.
    dino.battleStats = dino.currentStats;
    ASSERT_EQ(dino.battleStats.attackStat, 100.0);
    ASSERT_EQ(dino.battleStats.specialStat, 100.0);
    const float scaling = dino.dinoInfo.abilities[0].scalingValue;
    const double special = 100.0 * static_cast<double>(scaling);
    struct Case {
        float timer;
        double taps;
        double expected;
    };
    // With a 1 s delay the timer is itself the charged fraction. At 0.25 the special gains 25 of
    // the basic attack's 100 and 10 of the 40 taps; at 0 it gains nothing. The sum is rounded up
    // once, at the end.
    const Case cases[] = {
        {0.0f, 40.0, std::ceil(special)},
        {0.25f, 40.0, std::ceil(25.0 + special + 10.0)},
        {1.0f, 40.0, std::ceil(100.0 + special + 40.0)},
    };
    for (const Case& c : cases) {
        dino.attackTimer = c.timer;
        EXPECT_EQ(dino.CalculateSpecialDamage(0, c.taps), c.expected) << "timer " << c.timer;
    }
}

TEST_F(Combat, EnemySpecialIgnoresTheExtraDamage) {
    Build(1000, 100, 100);
    Dinosaur& enemy = firstEnemy();
    enemy.CalculateLevelAppropriateBattleStats(StatScaling(1.0f, 1.0f, 1.0f, 1.0f), 0.6f);
    // Half of the 2 s delay is charged and 500 is passed as extra, so if either were added the
    // result would differ from 135.
    enemy.attackTimer = 1.0f;
    // 45 special x 1.5 x 2 s.
    EXPECT_EQ(enemy.CalculateSpecialDamage(0, 500.0), 135.0);
}

TEST_F(Combat, EnemyMakesItsCountdownOfBasicAttacksThenItsSpecial) {
    Build(1000, 100, 100);
    battle().SetupBattle(player(), true);
    // Runs past the fight's start, with 0.05 s to spare so that the check does not sit on the
    // boundary.
    game.RunSeconds(1.05f);
    Dinosaur& enemy = *battle().GetEnemyDino();
    ASSERT_EQ(&enemy, &firstEnemy());
    // With the player passive and its health huge, neither side can fall, and the player's health
    // changes only through the enemy's blows.
    player().isAutoAttacking = false;
    player().currentHealth = 1e9;
    // 24 energy / (2 s x 4) = 3 basic attacks first.
    ASSERT_GE(enemy.nextSpecialNum, 0);
    EXPECT_EQ(enemy.numAutoAttacksRemaining, 3);
    // Damage per blow is the stat times the 2 s delay, rounded up. It is taken from the enemy's
    // actual stats, as the battle picks its own level and power.
    const double basic = std::ceil(enemy.battleStats.attackStat * 2.0);
    const double special = std::ceil(enemy.battleStats.specialStat * 1.5 * 2.0);
    for (int attack = 0; attack < 3; ++attack) {
        // Asking for the next damage does not use up an attack: three questions and three blows
        // still take the countdown from 3 to the special.
        EXPECT_EQ(enemy.DetermineNextAttackDamage(), basic);
        const double before = player().currentHealth;
        // Just short of the 2 s delay, so the single frame that follows carries the timer over it
        // and the basic blow lands in that same frame.
        enemy.attackTimer = 1.999f;
        game.RunFrame();
        EXPECT_EQ(player().currentHealth, before - basic) << "basic attack " << attack;
        // Far shorter than the 2 s delay, so no unplanned attack slips in between two rounds.
        game.RunSeconds(0.4f);
    }
    EXPECT_EQ(enemy.DetermineNextAttackDamage(), special);
    const double before = player().currentHealth;
    enemy.attackTimer = 1.999f;
    game.RunFrame();
    EXPECT_EQ(player().currentHealth, before) << "a special lands half a second later";
    EXPECT_EQ(enemy.numAutoAttacksRemaining, 3) << "the next special is already chosen";
    game.RunSeconds(0.5f);
    EXPECT_EQ(player().currentHealth, before - special);
}

TEST_F(Combat, AttackTimerCarriesOverBetweenBattlesThePlayerALittleAhead) {
    Build(1000, 100, 100);
    player().attackTimer = 0.4f;
    firstEnemy().attackTimer = 0.3f;
    battle().SetupBattle(player(), true);
    EXPECT_FLOAT_EQ(player().attackTimer, 0.4f);
    // Called directly, with no frame run, so the timers change only by what StartBattling does:
    // the player gains 0.1 s and the enemy nothing.
    player().StartBattling();
    firstEnemy().StartBattling();
    EXPECT_FLOAT_EQ(player().attackTimer, 0.5f);
    EXPECT_FLOAT_EQ(firstEnemy().attackTimer, 0.3f);
    // The animation speed is one over the attack delay: 1 / 1 s and 1 / 2 s.
    EXPECT_FLOAT_EQ(player().animAttackSpeed, 1.0f);
    EXPECT_FLOAT_EQ(firstEnemy().animAttackSpeed, 0.5f);
}

TEST_F(Combat, APendingLethalHitStopsTheTargetAttacking) {
    Build(1000, 100, 100);
    Dinosaur& enemy = firstEnemy();
    enemy.currentHealth = 50.0;
    enemy.isAutoAttacking = true;
    // The limit is inclusive: 49 pending against 50 health lets the target go on, and exactly 50
    // already counts as lethal.
    enemy.CheckDelayedDamage(49.0);
    EXPECT_TRUE(enemy.isAutoAttacking);
    enemy.CheckDelayedDamage(50.0);
    EXPECT_FALSE(enemy.isAutoAttacking);
}

TEST_F(Combat, BattleHealStopsAtTheBattleMaximum) {
    Build(1000, 100, 100);
    Dinosaur& dino = player();
    // The battle maximum of 100 is set well below the gym health of 1000, which shows which of the
    // two limits the heal. The second heal would reach 110 and is cut to 100.
    dino.battleStats = StatGroup(100.0, 1.0, 1.0, 1.0);
    dino.currentHealth = 30.0;
    dino.BattleHeal(40.0);
    EXPECT_EQ(dino.currentHealth, 70.0);
    dino.BattleHeal(40.0);
    EXPECT_EQ(dino.currentHealth, 100.0);
}

TEST_F(Combat, StopBattlingSendsTheEnemyAwayAndThePlayerHome) {
    Build(1000, 100, 100);
    battle().SetupBattle(player(), true);
    game.RunSeconds(1.05f);
    Dinosaur& enemy = *battle().GetEnemyDino();
    // Both starting states are asserted first; otherwise the checks after StopBattling could pass
    // without it having done anything.
    ASSERT_TRUE(enemy.Owner().ActiveSelf());
    ASSERT_EQ(player().Owner().Parent(), battle().playerDinoSpawn);
    enemy.StopBattling();
    player().StopBattling();
    EXPECT_FALSE(enemy.Owner().ActiveSelf());
    EXPECT_FALSE(player().isBattling);
    EXPECT_NE(player().Owner().Parent(), battle().playerDinoSpawn);
}

}  // namespace
}  // namespace tarvokan
