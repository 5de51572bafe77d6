#include <gtest/gtest.h>

#include "economy/ResourceManager.h"
#include "harness/TestGame.h"

namespace tarvokan {
namespace {

using harness::TestGame;

class Stash : public ::testing::Test {
protected:
    void SetUp() override {
        game.Start();
        stash = game.scene().resourceManager;
        subscription = stash->OnResourcesChanged.Subscribe([this](ResourceGroup group) { announced.push_back(group); });
    }

    TestGame game;
    ResourceManager* stash = nullptr;
    std::vector<ResourceGroup> announced;
    engine::Subscription subscription;
};

TEST_F(Stash, APurchasePaysOnlyWhenBothAmountsAreCovered) {
    struct Case {
        double gold, fossils, costGold, costFossils;
        bool paid;
        double goldAfter, fossilsAfter;
    };
    const Case cases[] = {
        {50, 0, 50, 0, true, 0, 0},        // exactly enough reaches 0
        {100, 0, 50, 1, false, 100, 0},    // gold would do, fossils do not
        {10, 100, 50, 1, false, 10, 100},  // fossils would do, gold does not
        {100, 10, 30, 10, true, 70, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.gold << "/" << c.fossils << " pays " << c.costGold << "/" << c.costFossils);
        stash->goldStash = c.gold;
        stash->fossilStash = c.fossils;
        announced.clear();
        EXPECT_EQ(stash->SubtractResources(c.costGold, c.costFossils), c.paid);
        EXPECT_EQ(stash->goldStash, c.goldAfter);
        EXPECT_EQ(stash->fossilStash, c.fossilsAfter);
        ASSERT_EQ(announced.size(), c.paid ? 1u : 0u);
        if (c.paid) {
            EXPECT_EQ(announced[0].goldValue, c.goldAfter);
        }
    }
}

TEST_F(Stash, OfflineGoldIsSilentAndAZeroGainStillAnnounces) {
    stash->AddOfflineGold(40.0);
    EXPECT_TRUE(announced.empty());
    stash->AddResources(ResourceGroup(0.0, 0.0));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].goldValue, 40.0);
}

TEST_F(Stash, GAndFInOneFrameAddGoldFirstThenFossils) {
    game.scene().input.BeginFrame();
    game.scene().input.PressKey(engine::Key::F);
    game.scene().input.PressKey(engine::Key::G);
    game.scene().RunFrame(TestGame::kStep);
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[0].goldValue, 100.0);
    EXPECT_EQ(announced[0].fossilValue, 0.0);
    EXPECT_EQ(announced[1].fossilValue, 100.0);
}

TEST_F(Stash, PotionsCountByKindAndIgnoreUnknownKinds) {
    stash->AddPotions(PotionType::Energy, 3);
    stash->UsePotion(PotionType::Energy);
    stash->AddPotions(static_cast<PotionType>(7), 5);
    stash->UsePotion(static_cast<PotionType>(-1));
    EXPECT_EQ(stash->GetNumPotions(PotionType::Energy), 2);
    EXPECT_EQ(stash->GetNumPotions(PotionType::Health), 0);
    EXPECT_EQ(stash->GetNumPotions(static_cast<PotionType>(7)), 0);
}

TEST(StashStartUp, TheLoadedTotalsAreAnnouncedOnceAtTheEndOfStartUp) {
    TestGame game;
    game.store.SetDouble("goldStash", 1234.0);
    game.store.SetDouble("fossilStash", 5.0);
    game.Start();
    EXPECT_EQ(game.TextOf("resourceUI.goldStashTMP"), "1.2k");
    EXPECT_EQ(game.TextOf("resourceUI.fossilStashTMP"), "5");
}

}  // namespace
}  // namespace tarvokan
