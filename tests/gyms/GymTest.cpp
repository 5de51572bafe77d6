/*
 * Runs the gyms inside a whole headless game, from the levels loaded out of the store through
 * paying for an upgrade to the saved level, the manager's totals and the analytics events. Content
 * and stored values are set before Start, which builds the scene from them; stashes and levels in
 * the running scene are changed after it. A gym reports a successful upgrade to the manager, which
 * counts upgrades across the four gyms and derives the overall level that sets the experience
 * reward.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/SaveKeys.h"
#include "core/SaveLoadManager.h"
#include "economy/ResourceManager.h"
#include "gyms/Gym.h"
#include "gyms/GymManager.h"
#include "harness/TestGame.h"

namespace tarvokan {
namespace {

using harness::TestGame;

// The attack gym with round test values, so the cost table can be checked by hand.
class GymUpgrade : public ::testing::Test {
protected:
    void SetUp() override {
        GymInfo& attack = game.content.gyms.gyms[static_cast<int>(GymType::Attack)];
        attack.baseGymStat = 10;
        attack.statScalingValue = 0.5f;
        attack.baseGymGoldCost = 10;
        attack.goldScalingValue = 0.5f;
        attack.baseGymFossilCost = 1;
        attack.fossilScalingValue = 0.5f;
        // The attack gym's numbers have to be in the content by now, and the pointers below exist
        // only once the scene is built.
        game.Start();
        gym = game.scene().gymManager->attackGym;
        stash = game.scene().resourceManager;
    }

    TestGame game;
    // Both point into the running scene, so a test that starts the game again must fetch them
    // anew.
    Gym* gym = nullptr;
    ResourceManager* stash = nullptr;
};

TEST_F(GymUpgrade, CostsAndValuesFollowTheTable) {
    struct Row {
        int level;
        double gold;
        double fossils;
    };
    const Row rows[] = {{0, 10, 0}, {1, 20, 0}, {3, 90, 10}, {4, 120, 0}, {8, 530, 54},
                        {9, 630, 0}, {10, 740, 0}, {13, 2250, 225}};
    for (const Row& row : rows) {
        // Writing the level directly skips payment, saving and the manager's count; the getters
        // work from whatever level the gym holds at the call.
        gym->gymLevel = row.level;
        EXPECT_EQ(gym->GetGoldUpgradeCost(), row.gold) << "level " << row.level;
        EXPECT_EQ(gym->GetFossilUpgradeCost(), row.fossils) << "level " << row.level;
    }
    const std::pair<int, double> values[] = {{0, 10}, {3, 40}, {4, 100}, {9, 540}};
    for (const auto& [level, value] : values) {
        gym->gymLevel = level;
        EXPECT_EQ(gym->GetCurrentGymValue(), value) << "level " << level;
    }
    gym->gymLevel = 3;
    EXPECT_EQ(gym->GetNextGymValue(), 100);
}

TEST_F(GymUpgrade, ExactlyEnoughPaysAndTheLevelIsSavedAtOnce) {
    gym->gymLevel = 3;
    // Level 3 costs exactly 90 gold and 10 fossils, so both stashes must end at 0 and an equal
    // balance must count as enough.
    stash->goldStash = 90;
    stash->fossilStash = 10;
    int raised = 0;
    const engine::Subscription subscription = gym->OnGymUpgraded.Subscribe([&](Gym& upgraded) {
        EXPECT_EQ(&upgraded, gym);
        ++raised;
    });
    // Read before the upgrade and compared after it, to show that saving the level leaves the
    // global save's time stamp alone.
    const engine::UtcTime stamped = game.store.GetDateTime("savedDateTime", {});
    EXPECT_TRUE(gym->AttemptGymUpgrade());
    EXPECT_EQ(gym->GetGymLevel(), 4);
    EXPECT_EQ(stash->goldStash, 0);
    EXPECT_EQ(stash->fossilStash, 0);
    EXPECT_EQ(raised, 1);
    // Written before any global save: a killed game keeps the level.
    EXPECT_EQ(game.store.GetInt("AttackgymLevel", -1), 4);
    EXPECT_EQ(game.store.GetDateTime("savedDateTime", {}), stamped);
    // The overall level is still 0 although the gym is at 4: the manager adds one per upgrade and
    // never saw the level written directly, so its total is 1. A recount of the gyms would give 4
    // upgrades and overall level 1.
    EXPECT_EQ(game.analytics.DesignEvents().back(), "OverallGymLevel0:GymUpgraded:Attack:4");
    EXPECT_FALSE(game.haptics.played.empty());
}

TEST_F(GymUpgrade, TooFewFossilsRefusesAndChangesNothing) {
    gym->gymLevel = 3;
    stash->goldStash = 1000;
    // One fossil short with plenty of gold, so only the fossils can refuse. The gold must stay at
    // 1000, which means both balances are checked before either is charged.
    stash->fossilStash = 9;
    const std::size_t records = game.analytics.records.size();
    const int storedLevel = game.store.GetInt("AttackgymLevel", -1);
    EXPECT_FALSE(gym->AttemptGymUpgrade());
    EXPECT_EQ(gym->GetGymLevel(), 3);
    EXPECT_EQ(stash->goldStash, 1000);
    EXPECT_EQ(game.analytics.records.size(), records);
    EXPECT_EQ(game.store.GetInt("AttackgymLevel", -1), storedLevel);
    EXPECT_EQ(game.scene().gymManager->totalGymUpgrades, 0);
}

TEST(GymBounds, AGymLoadedAtTheTopOfAnIntNeitherWrapsNorTakesThePrice) {
    constexpr int kTop = std::numeric_limits<int>::max();
    struct Case {
        int loaded;
        int expectedLevel;
        bool upgrades;
    };
    // Loading clamps to 0..kMaxGymLevel: -7 starts at 0 and upgrades to 1, one below the top still
    // buys the last level, and the top itself refuses.
    const Case cases[] = {
        {kTop, kMaxGymLevel, false},
        {kMaxGymLevel, kMaxGymLevel, false},
        {kMaxGymLevel - 1, kMaxGymLevel, true},
        {-7, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        // A new game for each case, so no stored level or gold carries over from the case before.
        TestGame game;
        // A price of the level plus two, without fossils: affordable at every level, so only the bound
        // can refuse the upgrade.
        GymInfo& attack = game.content.gyms.gyms[static_cast<int>(GymType::Attack)];
        attack.goldScalingValue = 0.0f;
        attack.baseGymGoldCost = 1;
        attack.baseGymFossilCost = 0;
        game.store.SetInt("AttackgymLevel", c.loaded);
        game.store.SetDouble("goldStash", 1e12);
        game.Start();
        Gym& gym = *game.scene().gymManager->attackGym;
        // Read before the attempt, because a successful upgrade raises the level and with it the
        // price.
        const double price = gym.GetGoldUpgradeCost();
        EXPECT_GT(price, 0.0);
        EXPECT_EQ(gym.AttemptGymUpgrade(), c.upgrades);
        EXPECT_EQ(gym.GetGymLevel(), c.expectedLevel);
        EXPECT_EQ(game.scene().resourceManager->goldStash, c.upgrades ? 1e12 - price : 1e12);
        EXPECT_TRUE(std::isfinite(gym.GetNextGymValue()));
        EXPECT_GE(game.scene().gymManager->totalGymUpgrades, 0);
    }
}

TEST(GymBounds, FourGymsAtTheTopOfAnIntSumToTheirLastLevelsAndTheTotalStaysThere) {
    TestGame game;
    for (const char* key : {"HealthgymLevel", "AttackgymLevel", "SpecialgymLevel", "IncomegymLevel"}) {
        // A plain int sum of four such values would overflow, so each level has to be clamped
        // before it is added.
        game.store.SetInt(key, std::numeric_limits<int>::max());
    }
    game.Start();
    GymManager& gyms = *game.scene().gymManager;
    EXPECT_EQ(gyms.totalGymUpgrades, 4 * kMaxGymLevel);
    EXPECT_EQ(gyms.GetTotalGymLevel(), kMaxGymLevel);
    EXPECT_TRUE(std::isfinite(gyms.GetCurrentExperienceReward()));
    game.analytics.records.clear();
    // Called directly, past the gym's own refusal at the top level, so that the manager's own cap
    // on the total is what holds.
    gyms.GymUpgraded();
    EXPECT_EQ(gyms.totalGymUpgrades, 4 * kMaxGymLevel);
    EXPECT_EQ(gyms.GetTotalGymLevel(), kMaxGymLevel);
    EXPECT_TRUE(game.analytics.DesignEvents().empty()) << "a capped total starts no new overall level";
}

TEST(OverallGymLevel, CountsUpgradesFromTheLoadedLevelsAndRisesEveryFourth) {
    TestGame game;
    game.store.SetInt("HealthgymLevel", 3);
    game.store.SetInt("AttackgymLevel", 2);
    game.store.SetInt("SpecialgymLevel", 2);
    game.Start();
    GymManager& gyms = *game.scene().gymManager;
    // 3 + 2 + 2 with the income gym at 0 makes 7, and 7 / 4 rounds down to 1. The upgrade below
    // brings the total to 8 and the overall level to 2.
    EXPECT_EQ(gyms.totalGymUpgrades, 7);
    EXPECT_EQ(gyms.GetTotalGymLevel(), 1);
    EXPECT_EQ(gyms.GetCurrentExperienceReward(), 2);

    game.analytics.records.clear();
    game.scene().resourceManager->goldStash = 1e12;
    game.scene().resourceManager->fossilStash = 1e12;
    ASSERT_TRUE(gyms.incomeGym->AttemptGymUpgrade());
    EXPECT_EQ(gyms.GetTotalGymLevel(), 2);
    // The order matters: the rise of the overall level is reported first, and the last event
    // already carries the new level 2.
    const std::vector<std::string> events = game.analytics.DesignEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "GymLevelUp:2");
    EXPECT_EQ(events[1], "GymUpgraded:Income:1");
    EXPECT_EQ(events[2], "OverallGymLevel2:GymUpgraded:Income:1");
}

TEST(OverallGymLevel, RewardsAndHealsFollowTheFormula) {
    TestGame game;
    game.content.gyms.gyms[static_cast<int>(GymType::Health)].baseGymStat = 10;
    game.content.gyms.gyms[static_cast<int>(GymType::Health)].statScalingValue = 0.0f;
    game.Start();
    GymManager& gyms = *game.scene().gymManager;
    for (const auto& [level, reward] : {std::pair{0, 1.0}, {4, 9.0}, {9, 44.0}}) {
        // The reward reads this stored level and does not derive it again from totalGymUpgrades,
        // so setting the field is enough.
        gyms.totalGymLevel = level;
        EXPECT_EQ(gyms.GetCurrentExperienceReward(), reward) << level;
    }
    EXPECT_EQ(gyms.GetHealAmount(), 3);  // ceiling of 2.5
    gyms.healthGym->gymLevel = 1;         // value 20
    EXPECT_EQ(gyms.GetHealAmount(), 5);
    EXPECT_EQ(gyms.GetGymStats().healthStat, 20);
}

}  // namespace
}  // namespace tarvokan
