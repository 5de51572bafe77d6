// What a frame's one commit holds: a purchase with its payment, a battle's reward with its count.
#include <gtest/gtest.h>

#include "battles/BattleManager.h"
#include "dinosaurs/TestSupport.h"
#include "economy/ResourceManager.h"
#include "gyms/Gym.h"
#include "gyms/GymManager.h"
#include "harness/TestGame.h"

namespace tarvokan {
namespace {

using harness::TestGame;
using tarvokan::testing::Roster;

// A started game with gold to spend; every check reads the store after whole frames, where the
// frame has committed, and no global save (focus, pause, quit) is ever asked for.
class FrameCommit : public ::testing::Test {
protected:
    void SetUp() override {
        game.store.SetDouble("goldStash", 1000.0);
        game.Start();
        game.RunFrame();
    }

    double StoredGold() const { return game.store.GetDouble("goldStash", -1.0); }

    TestGame game;
};

TEST_F(FrameCommit, AGymUpgradeAndItsPriceLandInTheSameFrame) {
    Gym& gym = *game.scene().gymManager->incomeGym;
    const double price = gym.GetGoldUpgradeCost();
    ASSERT_GT(price, 0.0);
    const int flushes = game.store.FlushCount();
    const engine::UtcTime stamped = game.store.GetDateTime("savedDateTime", {});
    game.Tap("incomeGymUI.gymButton");
    ASSERT_EQ(gym.GetGymLevel(), 1);
    EXPECT_EQ(game.store.GetInt("IncomegymLevel", -1), 1);
    EXPECT_EQ(StoredGold(), 1000.0 - price);
    // The tap is two frames, and each frame commits once.
    EXPECT_EQ(game.store.FlushCount() - flushes, 2);
    // Not by a global save: the stamp is still the start's.
    EXPECT_EQ(game.store.GetDateTime("savedDateTime", {}), stamped);
}

TEST_F(FrameCommit, ABattlesRewardLandsWithItsCountWhenThePlayerReturnsToTheGym) {
    BattleManager& battle = *game.scene().battleManager;
    Dinosaur& starter = Roster(game, 0);
    battle.SetupBattle(starter, true);
    game.RunSeconds(1.05f);
    game.PressKey(engine::Key::B);
    ASSERT_EQ(battle.battlesWon, 1);
    // A save asked for while the reward waits keeps the count it had, like the stash.
    game.scene().OnApplicationFocus(false);
    EXPECT_EQ(game.store.GetInt("battlesWon", 0), 0);
    const double goldBefore = game.scene().resourceManager->goldStash;
    EXPECT_EQ(StoredGold(), goldBefore);
    game.RunSeconds(2.6f);

    const ResourceGroup reward = battle.battleReward;
    ASSERT_GT(reward.goldValue, 0.0);
    const int flushes = game.store.FlushCount();
    game.Tap("battleUI.battleCompleteUI.continueButton");
    EXPECT_EQ(game.store.FlushCount() - flushes, 2);
    EXPECT_EQ(game.store.GetInt("battlesWon", -1), 1);
    EXPECT_EQ(StoredGold(), game.scene().resourceManager->goldStash);
    EXPECT_GE(StoredGold(), goldBefore + reward.goldValue);
    EXPECT_EQ(game.store.GetDouble("fossilStash", -1.0), reward.fossilValue);
}

TEST_F(FrameCommit, EveryChangeOfTheStashAndThePotionsIsWrittenAtOnce) {
    ResourceManager& stash = *game.scene().resourceManager;
    struct Case {
        const char* what;
        void (*change)(ResourceManager&);
        const char* key;
        double stored;
    };
    const Case cases[] = {
        {"a gain", [](ResourceManager& r) { r.AddResources(ResourceGroup(50.0, 3.0)); }, "fossilStash", 3.0},
        {"offline gold", [](ResourceManager& r) { r.AddOfflineGold(25.0); }, "goldStash", 1075.0},
        {"a payment", [](ResourceManager& r) { r.SubtractResources(75.0, 0.0); }, "goldStash", 1000.0},
        {"potions found", [](ResourceManager& r) { r.AddPotions(PotionType::Health, 2); }, "numHealthPotions", 2},
        {"a potion drunk", [](ResourceManager& r) { r.UsePotion(PotionType::Health); }, "numHealthPotions", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(stash);
        game.RunFrame();
        const std::optional<engine::SaveValue> value = game.store.Find(c.key);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->type == engine::SaveType::Int ? static_cast<double>(value->integer) : value->real, c.stored);
    }
}

}  // namespace
}  // namespace tarvokan
