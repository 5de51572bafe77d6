/*
 * Plays whole battles frame by frame in a TestGame and checks what BattleManager decides about
 * damage, energy, rewards and the next enemy. The BattleFlow fixture swaps the scene's screens for
 * a recorder, so results are read from the manager, the two dinosaurs and the recorder instead of
 * from widgets. A battle runs through SetupBattle, a one-second fight start, the fight, a 2.5 s
 * wait for the menu and TransitionBackToGym, and game time must pass each stage before the next is
 * checked. Hits are placed by writing attack timers: a value just under the delay fires on the
 * next frame, a negative one holds the attack back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battles/BattleManager.h"
#include "battles/BattleScreens.h"
#include "core/GameplayManager.h"
#include "dinosaurs/TestSupport.h"
#include "economy/ResourceManager.h"
#include "engine/AllocationCounter.h"
#include "engine/Key.h"
#include "gyms/GymManager.h"
#include "harness/TestGame.h"

namespace tarvokan {
namespace {

using tarvokan::testing::Roster;

// Remembers what the flow asked the screens to show.
class RecordingBattleScreens final : public BattleScreens {
public:
    // One entry is added per call of SetupBattleCompleteMenu, so the length of `menus` tells both
    // whether the menu opened and whether it opened twice.
    struct Menu {
        bool isVictorious;
        double gold;
        double fossils;
    };

    void SetupBattleUI(Dinosaur&, Dinosaur&) override { ++setups; }
    void RefreshPlayerDamage(double damage) override { shownDamage = damage; }
    void AnimateDamage(int) override {}
    void ToggleFightStartOverlay(bool isShown) override { overlayShown = isShown; }
    void SetUpdateDamagePositions(bool) override {}
    void SetAssociatedDino(BattleBar, Dinosaur&) override {}
    void SetInitialHealth(BattleBar, double) override {}
    // Keeps just the newest preview for each bar, so a test has to read a preview before the next
    // one replaces it.
    void PreviewDamage(BattleBar bar, double damage) override {
        (bar == BattleBar::Enemy ? enemyPreview : playerPreview) = damage;
    }
    void ConfirmDamage(BattleBar) override {}
    void ConfirmHeal(BattleBar) override { ++heals; }
    void SpawnDamagePopup(double damage, glm::vec2, float) override { popups.push_back(damage); }
    void SetupBattleCompleteMenu(bool isVictorious, ResourceGroup reward) override {
        menus.push_back(Menu{isVictorious, reward.goldValue, reward.fossilValue});
    }

    int setups = 0;
    int heals = 0;
    bool overlayShown = false;
    // Starts at -1 so that a counter that was never refreshed can be told from one that shows 0.
    double shownDamage = -1.0;
    double enemyPreview = 0.0;
    double playerPreview = 0.0;
    std::vector<double> popups;
    std::vector<Menu> menus;
};

// Anywhere on the battle view is a hit.
constexpr glm::vec2 kBattlePoint{540.0f, 1000.0f};

// A starter with plain factors and an attack delay of 1 s on gym values (health, attack, special,
// income) = (1000, 100, 100, 10), and a first enemy with base scaling (2, 1, 1) that waits 4 s between
// attacks, so each test decides when hits happen.
class BattleFlow : public ::testing::Test {
protected:
    // The content is changed before Start so the game comes up on these numbers, while the
    // recorder can go in only afterwards, once there is a scene to hold it.
    void SetUp() override {
        tarvokan::testing::SetFlatGymValues(game.content, 1000, 100, 100, 10);
        tarvokan::testing::SetPlainKind(game.content, 0);
        game.content.dinosaurs.dinosaurs[0].attackDelay = 1.0f;
        for (DinoInfo& enemy : game.content.enemies.enemies) {
            // Power is shared out by these weights: with a power of 1.8 over 2 + 1 + 1, health
            // gets 0.9 and attack and special 0.45 each, which gives 900, 45 and 45 on the flat
            // gym values at level 0.
            enemy.baseStatScaling = StatScaling(2.0f, 1.0f, 1.0f, 1.0f);
            enemy.attackDelay = 4.0f;
        }
        game.Start();
        // The scene is given the address of a fixture member, so the recorder lasts through the
        // whole test body.
        game.scene().battleScreens = &screens;
        game.RunFrame();
    }

    BattleManager& battle() { return *game.scene().battleManager; }
    Dinosaur& player() { return Roster(game, 0); }

    // Sets a battle up and runs past the one-second fight start.
    void StartFight(bool isLevelAppBattle = true) {
        // The wait below is the one-second start plus three frames at 60 a second. The helper
        // returns void because ASSERT_TRUE can be used only in functions that do.
        battle().SetupBattle(player(), isLevelAppBattle);
        game.RunSeconds(1.05f);
        ASSERT_TRUE(battle().isBattling);
    }

    harness::TestGame game;
    RecordingBattleScreens screens;
};

// Guards the balance of the shipped numbers, so it uses neither the fixture nor its flat values; a
// change to the starter, the first enemy or the tap bonus can make it fail.
TEST(BattleFirstEnemy, FallsToALevelTwoStarterByTappingAlone) {
    // The shipped content, as the first battle of a new game fights it: no potions, no specials.
    harness::TestGame game;
    // Levels count from 0, so a stored 1 is the level two of the test's name. It has to be in the
    // store before Start, as the level check below relies on it having been loaded.
    tarvokan::testing::StoreOwned(game.store, game.content.dinosaurs.dinosaurs[0].dinoType, 1);
    game.Start();
    game.RunFrame();
    Dinosaur& starter = Roster(game, 0);
    ASSERT_EQ(starter.currentLevel, 1);
    starter.currentHealth = starter.currentStats.healthStat;
    BattleManager& battle = *game.scene().battleManager;
    battle.SetupBattle(starter, true);
    game.RunSeconds(1.05f);
    // A steady tapper: about four taps a second for at most two minutes.
    for (int i = 0; i < 480 && battle.isBattling; ++i) {
        // Thirteen frames are about 0.22 s. The cap of 480 taps ends the loop even when nobody
        // falls, and the isBattling check after it then fails.
        game.TapAt(kBattlePoint);
        game.RunFrames(13);
    }
    EXPECT_FALSE(battle.isBattling);
    EXPECT_EQ(battle.battlesWon, 1);
    EXPECT_GT(starter.currentHealth, 0.0);
}

// Allocations during a fight are allowed only while pools fill, so the test plays a long warm-up
// first and counts over the 120 taps that follow.
TEST(BattleFrames, ASteadyBattleFrameWithTapsAllocatesNothing) {
    harness::TestGame game;
    game.Start();
    game.RunFrame();
    Dinosaur& starter = Roster(game, 0);
    BattleManager& battle = *game.scene().battleManager;
    battle.SetupBattle(starter, true);
    game.RunSeconds(1.05f);
    // Neither side may win while measuring.
    starter.currentHealth = 1e12;
    // Set after the fight start, so that set-up cannot put the health back, and far above what the
    // taps of this test can take away.
    battle.GetEnemyDino()->currentHealth = 1e12;
    // Long enough for each side's first blow, special and popup to have taken its pooled object.
    for (int i = 0; i < 300; ++i) game.TapAt(kBattlePoint);
    // Counting starts when this object is built, which leaves the warm-up out. The isBattling
    // check below makes sure that a running fight was measured and not its aftermath.
    tarvokan::testing::AllocationScope scope;
    for (int i = 0; i < 120; ++i) game.TapAt(kBattlePoint);
    EXPECT_TRUE(battle.isBattling);
    EXPECT_EQ(scope.Allocations(), 0);
}

// The tap value is built up step by step: each call takes the tap's number and the value so far,
// so a caller has to go through the taps in order from 1.
TEST(BattleTapValue, FollowsTheTableAndNeverGrowsByLessThanOne) {
    struct Case {
        double playerDamage;
        int taps;
        double expected;
    };
    // On a damage of 100 the first taps add 10 each, reaching 50 at the fifth, and the sixth adds
    // 11. Growth then slows: four more taps bring 61 to 75, and the last four of twenty bring only
    // 6.
    const Case cases[] = {{100, 1, 10}, {100, 2, 20}, {100, 5, 50}, {100, 6, 61},
                          {100, 10, 75}, {100, 16, 89}, {100, 20, 95}};
    for (const Case& c : cases) {
        double value = 0.0;
        for (int t = 1; t <= c.taps; ++t) value = BattleManager::CalculateTapValue(c.playerDamage, t, value);
        EXPECT_EQ(value, c.expected) << "damage " << c.playerDamage << ", taps " << c.taps;
    }
    // A small basic damage leaves the taps themselves as the bonus.
    double value = 0.0;
    // A tenth of 7 is 0.7, less than the minimum step of one, so each tap adds exactly 1 and
    // thirty taps are worth 30.
    for (int t = 1; t <= 30; ++t) {
        const double next = BattleManager::CalculateTapValue(7.0, t, value);
        EXPECT_EQ(next, static_cast<double>(t));
        value = next;
    }
}

TEST(BattleRewards, VictoryAndDefeat) {
    struct Case {
        bool isVictorious;
        double income;
        double gold;
        double fossils;
    };
    // Victory pays six times the income in gold and defeat twice it. Income 30 earns 15 fossils,
    // while income 10 earns 8, the least a victory pays; a defeat earns none.
    const Case cases[] = {{true, 10, 60, 8}, {true, 30, 180, 15}, {false, 10, 20, 0}};
    for (const Case& c : cases) {
        const ResourceGroup reward = BattleManager::CalculateBattleRewards(c.isVictorious, c.income);
        EXPECT_EQ(reward.goldValue, c.gold);
        EXPECT_EQ(reward.fossilValue, c.fossils);
    }
}

// Follows the switch from gym to battle: the cameras change over at set-up, but the fight itself
// waits for the overlay. Checking at 0.9 s and again at 1.05 s pins the start to one second from
// both sides.
TEST_F(BattleFlow, SetupShowsTheFightStartForOneSecondThenBothDinosaursAttack) {
    battle().SetupBattle(player(), true);
    EXPECT_EQ(screens.setups, 1);
    EXPECT_TRUE(screens.overlayShown);
    EXPECT_FALSE(battle().isBattling);
    EXPECT_FALSE(game.scene().gameplayManager->mainCam->enabled);
    EXPECT_TRUE(battle().battleCam->enabled);
    game.RunSeconds(0.9f);
    EXPECT_FALSE(battle().isBattling);
    game.RunSeconds(0.15f);
    EXPECT_TRUE(battle().isBattling);
    EXPECT_FALSE(screens.overlayShown);
    EXPECT_TRUE(player().isAutoAttacking);
    EXPECT_TRUE(battle().GetEnemyDino()->isAutoAttacking);
    // Attack 100 x delay 1 s.
    EXPECT_EQ(battle().playerDamage, 100.0);
    EXPECT_EQ(screens.enemyPreview, 100.0);
}

// Each tap is worth one energy as well as its damage bonus. Six taps on a damage of 100 give a
// bonus of 61, so the counter and the enemy's bar both have to show 161.
TEST_F(BattleFlow, TapsOnTheBattleAreaAddEnergyAndDamage) {
    StartFight();
    // Hold the player's attack back so the taps are not spent by a hit.
    player().attackTimer = -10.0f;
    for (int i = 0; i < 6; ++i) game.TapAt(kBattlePoint);
    EXPECT_EQ(battle().tapsCollected, 6);
    EXPECT_EQ(battle().totalEnergy, 6);
    EXPECT_EQ(battle().tapValue, 61.0);
    EXPECT_EQ(screens.shownDamage, 161.0);
    EXPECT_EQ(screens.enemyPreview, 161.0);
}

// Separates the moment the attack goes out from the moment it lands, and shows that taps, energy
// and popup are all settled on landing.
TEST_F(BattleFlow, PlayerHitLandsAfterThreeTenthsWithItsTapsAndEnergy) {
    StartFight();
    Dinosaur& enemy = *battle().GetEnemyDino();
    const double enemyHealth = enemy.currentHealth;
    player().attackTimer = -10.0f;
    game.TapAt(kBattlePoint);
    game.TapAt(kBattlePoint);
    ASSERT_EQ(battle().tapValue, 20.0);
    const int energyBefore = battle().totalEnergy;
    // One frame adds about 0.017 s, which takes the timer past the delay of 1 s. The hit is due
    // 0.3 s later, so it is still out after 0.25 s and has landed after 0.35 s, for 100 + 20 =
    // 120.
    player().attackTimer = 0.999f;
    game.RunFrame();
    EXPECT_EQ(enemy.currentHealth, enemyHealth) << "the hit is still on its way";
    game.RunSeconds(0.25f);
    EXPECT_EQ(enemy.currentHealth, enemyHealth);
    game.RunSeconds(0.1f);
    EXPECT_EQ(enemy.currentHealth, enemyHealth - 120.0);
    // ceil(1 s x 5) energy when it lands; the taps are used up.
    EXPECT_EQ(battle().totalEnergy, energyBefore + 5);
    EXPECT_EQ(battle().tapValue, 0.0);
    EXPECT_EQ(battle().tapsCollected, 0);
    ASSERT_FALSE(screens.popups.empty());
    EXPECT_EQ(screens.popups.back(), 120.0);
}

// Unlike the player's attack, the enemy's has no travel time: the frame in which its timer passes
// 4 s also takes the health. An attack of 45 over 4 s makes 180, the amount already held in
// enemyDamage.
TEST_F(BattleFlow, EnemyHitLandsAtOnceWithThePreviewedDamage) {
    StartFight();
    player().attackTimer = -10.0f;
    Dinosaur& enemy = *battle().GetEnemyDino();
    const double previewed = battle().enemyDamage;
    EXPECT_EQ(previewed, std::ceil(enemy.battleStats.attackStat * 4.0));
    const double health = player().currentHealth;
    enemy.attackTimer = 3.999f;
    game.RunFrame();
    EXPECT_EQ(player().currentHealth, health - previewed);
}

TEST_F(BattleFlow, FirstTwoBattlesUseTheTeachingEnemiesAtSixTenthsPowerWhateverWasAsked) {
    // With the plain starter (factors 1) P = 3 x 0.6; an enemy of base (2, 1, 1) gets 0.9, 0.45, 0.45.
    for (int won = 0; won < 2; ++won) {
        // The first round asks for a level battle and the second for a campaign battle; both must
        // get the teaching enemy whose index is the number of battles won.
        battle().SetupBattle(player(), won == 0);
        Dinosaur* enemy = battle().GetEnemyDino();
        EXPECT_EQ(enemy, battle().enemyDinosaurs[static_cast<std::size_t>(won)]);
        EXPECT_TRUE(enemy->Owner().ActiveSelf());
        EXPECT_EQ(enemy->currentLevel, player().currentLevel);
        EXPECT_EQ(enemy->battleStats.healthStat, 900.0);
        EXPECT_EQ(enemy->battleStats.attackStat, 45.0);
        EXPECT_EQ(enemy->battleStats.specialStat, 45.0);
        EXPECT_EQ(enemy->currentHealth, 900.0);
        game.RunSeconds(1.05f);
        game.PressKey(engine::Key::B);
        game.RunSeconds(2.6f);
        // The win is counted when B is pressed, but the way back to the gym is what switches this
        // enemy off, so the loop has to finish each battle before it sets up the next.
        battle().TransitionBackToGym();
        game.RunFrame();
        EXPECT_FALSE(enemy->Owner().ActiveSelf());
        player().currentHealth = player().currentStats.healthStat;
    }
    EXPECT_EQ(battle().battlesWon, 2);
}

// Follows a win in order: the count and the analytics event come at once, the menu after 2.5 s,
// and the reward and the saved count only on the return to the gym.
TEST_F(BattleFlow, DebugWinPaysTheVictoryOnceAndReturnsToTheGymWithTheReward) {
    StartFight();
    const double gold = game.scene().resourceManager->goldStash;
    const double fossils = game.scene().resourceManager->fossilStash;
    const double health = battle().GetEnemyDino()->currentHealth;
    game.PressKey(engine::Key::B);
    EXPECT_FALSE(battle().isBattling);
    EXPECT_EQ(battle().GetEnemyDino()->currentHealth, health) << "B wins without killing the enemy";
    EXPECT_EQ(battle().battlesWon, 1);
    EXPECT_EQ(game.store.GetInt("battlesWon", 0), 0) << "the win is saved with its reward";
    const std::vector<std::string> events = game.analytics.DesignEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "BattleComplete:1:Victory"), events.end());
    game.RunSeconds(2.4f);
    EXPECT_TRUE(screens.menus.empty()) << "the menu waits 2.5 s";
    game.RunSeconds(0.2f);
    ASSERT_EQ(screens.menus.size(), 1u);
    // Income stat 10 x (level 0 + 1).
    EXPECT_TRUE(screens.menus[0].isVictorious);
    EXPECT_EQ(screens.menus[0].gold, 60.0);
    EXPECT_EQ(screens.menus[0].fossils, 8.0);

    // Gold, fossils and the stored battlesWon all change in this one step, so the store never
    // holds a win whose reward is still unpaid.
    battle().TransitionBackToGym();
    EXPECT_EQ(game.scene().musicPlaylist.CurrentPlaylist(), "Game Music");
    EXPECT_EQ(game.scene().resourceManager->goldStash, gold + 60.0);
    EXPECT_EQ(game.scene().resourceManager->fossilStash, fossils + 8.0);
    EXPECT_EQ(game.store.GetInt("battlesWon", 0), 1);
    EXPECT_FALSE(battle().battleCam->enabled);
    EXPECT_TRUE(game.scene().gameplayManager->mainCam->enabled);
    EXPECT_FALSE(player().isBattling);
    // Set-up had put the player's dinosaur under the battle spawn point; the return has to move it
    // out again.
    EXPECT_NE(player().Owner().Parent(), battle().playerDinoSpawn);
}

TEST_F(BattleFlow, ReturnToTheGymGivesSixFillsOfExperience) {
    // A level far from its next one, so the six fills stay as experience.
    player().requiredXP = 1e12;
    StartFight();
    game.PressKey(engine::Key::B);
    game.RunSeconds(2.6f);
    const double before = player().currentXP;
    battle().TransitionBackToGym();
    EXPECT_EQ(player().currentXP, before + 6.0 * game.scene().gymManager->GetCurrentExperienceReward());
}

// The player falls before a hit of their own could land, and landing is what uses the taps up, so
// two taps worth 20 are still there in the next battle.
TEST_F(BattleFlow, DefeatPaysAThirdOfTheGoldAndNoFossilsAndKeepsTheTaps) {
    StartFight();
    player().attackTimer = -10.0f;
    game.TapAt(kBattlePoint);
    game.TapAt(kBattlePoint);
    player().currentHealth = 1.0;
    // The next frame brings the enemy's blow. It is far larger than the single point of health
    // left, yet the health stops at 0 and does not go negative.
    battle().GetEnemyDino()->attackTimer = 3.999f;
    game.RunFrame();
    EXPECT_EQ(player().currentHealth, 0.0);
    EXPECT_FALSE(battle().isBattling);
    EXPECT_EQ(battle().battlesWon, 0);
    game.RunSeconds(2.6f);
    ASSERT_EQ(screens.menus.size(), 1u);
    EXPECT_FALSE(screens.menus[0].isVictorious);
    EXPECT_EQ(screens.menus[0].gold, 20.0);
    EXPECT_EQ(screens.menus[0].fossils, 0.0);
    // Not reset at the next set-up either: the next battle's first hit carries them.
    battle().TransitionBackToGym();
    player().currentHealth = player().currentStats.healthStat;
    battle().SetupBattle(player(), true);
    EXPECT_EQ(battle().tapsCollected, 2);
    EXPECT_EQ(battle().tapValue, 20.0);
}

// OnEnergyGained passes the new total and not the amount added, hence 10, 20, 30. A special
// empties the store whatever it needed, so the 10 above its need of 20 are lost.
TEST_F(BattleFlow, DebugKeyMAddsTenEnergyAndASpecialSpendsAllOfIt) {
    StartFight();
    player().attackTimer = -10.0f;
    std::vector<int> gained;
    int spent = 0;
    // The callbacks write to `gained` and `spent` by reference; both are declared first and so
    // outlive the subscriptions.
    engine::Subscription onGain = battle().OnEnergyGained.Subscribe([&](int total) { gained.push_back(total); });
    engine::Subscription onSpend = battle().OnEnergySpent.Subscribe([&] { ++spent; });
    for (int i = 0; i < 3; ++i) game.PressKey(engine::Key::M);
    EXPECT_EQ(gained, (std::vector<int>{10, 20, 30}));
    // The first ability needs 20; all 30 go.
    battle().UseSpecialAbility(0);
    EXPECT_EQ(battle().totalEnergy, 0);
    EXPECT_EQ(spent, 1);
}

// Taps count twice for a special: a share of their bonus at the press, as far as the basic attack
// had got, and the full bonus of those still held when it lands.
TEST_F(BattleFlow, PlayerSpecialLandsEightTenthsAfterThePressWithTheTapsOfBothMoments) {
    StartFight();
    Dinosaur& enemy = *battle().GetEnemyDino();
    const double health = enemy.currentHealth;
    // Half-way through the basic attack, with two taps (bonus 20) held.
    player().isAutoAttacking = false;
    // Half of the 1 s delay, so half of the basic damage and half of the bonus go into the
    // special. Automatic attacks are off so that the timer stays at this value during the two
    // taps.
    player().attackTimer = 0.5f;
    game.TapAt(kBattlePoint);
    game.TapAt(kBattlePoint);
    battle().UseSpecialAbility(0);
    // 100 x 0.5 + 100 x 1.5 x 1 + 0.5 x 20.
    const double special = 50.0 + 150.0 + 10.0;
    // The preview shows 210 because the landing bonus is not known yet. With the two taps still
    // held, the enemy loses 230 when the special lands 0.8 s after the press.
    EXPECT_EQ(screens.enemyPreview, special);
    EXPECT_EQ(player().attackTimer, 0.0f);
    game.RunSeconds(0.75f);
    EXPECT_EQ(enemy.currentHealth, health);
    game.RunSeconds(0.1f);
    // The taps still held when it lands are added in full.
    EXPECT_EQ(enemy.currentHealth, health - (special + 20.0));
}

// The unspent 10 energy shows that the call was turned away before it paid anything. The special
// test above gets its hit with only two energy, so it is not the low energy that stops this one.
TEST_F(BattleFlow, SpecialIsIgnoredOnceTheEnemyHasNoHealth) {
    StartFight();
    game.PressKey(engine::Key::M);
    battle().GetEnemyDino()->currentHealth = 0.0;
    battle().UseSpecialAbility(0);
    EXPECT_EQ(battle().totalEnergy, 10);
}

TEST_F(BattleFlow, PotionsHealFortyPercentCappedOrOnlyLogAndEachTakesOneFromTheStash) {
    ResourceManager& stash = *game.scene().resourceManager;
    for (PotionType type : {PotionType::Health, PotionType::Energy, PotionType::Damage}) stash.AddPotions(type, 2);
    StartFight();
    const double max = player().currentStats.healthStat;
    player().currentHealth = 0.5 * max;
    battle().PotionConsumed(PotionType::Health);
    // On a maximum of 1000 the first potion takes 500 to 900. The second would reach 1300 and is
    // cut to 1000, yet it is still taken from the stash and still confirmed as a heal.
    EXPECT_EQ(player().currentHealth, 0.5 * max + std::ceil(0.4 * max));
    battle().PotionConsumed(PotionType::Health);
    EXPECT_EQ(player().currentHealth, max) << "never above the maximum";
    EXPECT_EQ(screens.heals, 2);
    EXPECT_EQ(stash.GetNumPotions(PotionType::Health), 0);

    const double health = player().currentHealth;
    const double enemyHealth = battle().GetEnemyDino()->currentHealth;
    battle().PotionConsumed(PotionType::Energy);
    battle().PotionConsumed(PotionType::Damage);
    EXPECT_TRUE(game.log.Contains("Energy Potion Used"));
    EXPECT_TRUE(game.log.Contains("Damage Potion Used"));
    EXPECT_EQ(player().currentHealth, health);
    EXPECT_EQ(battle().GetEnemyDino()->currentHealth, enemyHealth);
    EXPECT_EQ(stash.GetNumPotions(PotionType::Energy), 1);
    EXPECT_EQ(stash.GetNumPotions(PotionType::Damage), 1);
}

// Mend: a decided battle ignores everything still in flight.
TEST_F(BattleFlow, ACompletedBattleIgnoresLaterHitsDeathsAndCompletions) {
    StartFight();
    Dinosaur& enemy = *battle().GetEnemyDino();
    player().attackTimer = 0.999f;
    enemy.attackTimer = -100.0f;
    game.RunFrame();  // the player's hit is now on its way
    game.PressKey(engine::Key::B);
    ASSERT_EQ(battle().battlesWon, 1);
    const double health = enemy.currentHealth;
    game.RunSeconds(0.5f);
    EXPECT_EQ(enemy.currentHealth, health) << "the pending hit does not land";
    // A second death and late attacks change nothing either.
    enemy.TakeDamage(1e9);
    // These are the ways a battle could be ended or hurt a second time, called directly. The event
    // name carries the number of the win, so a second completion would show up as
    // BattleComplete:2.
    battle().DinosaurDied(true);
    battle().DinosaurAttack(true);
    battle().DinosaurSpecial(false, 50.0);
    game.RunSeconds(3.0f);
    EXPECT_EQ(battle().battlesWon, 1);
    EXPECT_EQ(screens.menus.size(), 1u);
    const std::vector<std::string> events = game.analytics.DesignEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "BattleComplete:1:Victory"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "BattleComplete:2:Victory"), 0);
}

// Mend: a campaign opponent is scaled too, so it never fights without stats.
TEST_F(BattleFlow, CampaignBattleGivesItsEnemyALevelAndBattleStats) {
    // Two wins are behind the player, which ends the teaching battles and lets the campaign order
    // choose the enemy.
    battle().battlesWon = 2;
    player().currentLevel = 3;
    battle().SetupBattle(player(), false);
    Dinosaur& enemy = *battle().GetEnemyDino();
    // The order starts three entries after the enemy of the player's own kind.
    const std::size_t count = battle().enemyDinosaurs.size();
    // Stays 0 when no enemy shares the player's kind. The remainder below wraps the order round,
    // so a match near the end of the list still leads to a valid index.
    std::size_t own = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (battle().enemyDinosaurs[i]->dinoInfo.dinoType == player().dinoInfo.dinoType) {
            own = i;
            break;
        }
    }
    EXPECT_EQ(&enemy, battle().enemyDinosaurs[(own + 3) % count]);
    EXPECT_EQ(enemy.currentLevel, 3);
    // 0.7 power over (2, 1, 1), times level 4: about 4 x 1000 x 1.05 health and 4 x 100 x 0.525 attack.
    EXPECT_NEAR(enemy.battleStats.healthStat, 4200.0, 1.0);
    EXPECT_NEAR(enemy.battleStats.attackStat, 210.0, 1.0);
    EXPECT_EQ(enemy.currentHealth, enemy.battleStats.healthStat);
    EXPECT_EQ(enemy.battleStats.incomeStat, 4.0);
}

// Mend: losing the battle the tutorial runs still offers the way back to the gym.
TEST_F(BattleFlow, LostTutorialBattleStillOpensTheDefeatMenu) {
    // Set before the battle begins, as in the won case below; between them the two tests show that
    // the flag holds back only the victory menu.
    battle().ToggleIsBattleTutorial(true);
    StartFight();
    player().currentHealth = 1.0;
    battle().GetEnemyDino()->attackTimer = 3.999f;
    game.RunFrame();
    game.RunSeconds(2.6f);
    ASSERT_EQ(screens.menus.size(), 1u);
    EXPECT_FALSE(screens.menus[0].isVictorious);
}

TEST_F(BattleFlow, WonTutorialBattleLeavesTheMenuToTheTutorial) {
    battle().ToggleIsBattleTutorial(true);
    StartFight();
    game.PressKey(engine::Key::B);
    game.RunSeconds(2.6f);
    EXPECT_TRUE(screens.menus.empty());
    // The tutorial opens the menu when it is ready, and the reward of the win is still the one
    // shown: 6 x 10 gold.
    battle().ShowTutorialRewardMenu();
    ASSERT_EQ(screens.menus.size(), 1u);
    EXPECT_TRUE(screens.menus[0].isVictorious);
    EXPECT_EQ(screens.menus[0].gold, 60.0);
}

}  // namespace
}  // namespace tarvokan
