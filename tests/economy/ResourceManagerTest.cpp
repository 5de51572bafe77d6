/*
 * Tests the stash of gold, fossils and potions: what it accepts, what it refuses and what it
 * announces. The Stash fixture starts a game and records the totals sent through
 * OnResourcesChanged, so a test can compare the stored amounts with the announcements. Amounts are
 * set directly on the manager before a call. The StashStartUp tests build their own game instead,
 * because their values must be in the store before Start() loads them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/SaveKeys.h"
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
        // Subscribed after Start(), so the announcement made during start-up is not in the list.
        subscription = stash->OnResourcesChanged.Subscribe([this](ResourceGroup group) { announced.push_back(group); });
    }

    TestGame game;
    ResourceManager* stash = nullptr;
    std::vector<ResourceGroup> announced;
    // Members are destroyed in reverse order, so this handle goes before the vector its callback
    // writes to and before the game.
    engine::Subscription subscription;
};

// A purchase is all or nothing: if one amount is short, the other is not taken either and nothing
// is announced. A paid one announces once, with the totals left and not the price.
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

// The announcement carries the total, so the gain of zero reports the 40 that were added silently
// before it.
TEST_F(Stash, OfflineGoldIsSilentAndAZeroGainStillAnnounces) {
    stash->AddOfflineGold(40.0);
    EXPECT_TRUE(announced.empty());
    stash->AddResources(ResourceGroup(0.0, 0.0));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].goldValue, 40.0);
}

// F is pressed before G, yet gold is announced first: the order comes from the manager and not
// from the key presses.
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

// Values outside the enum, such as 7 and -1, change no count and read as 0.
TEST_F(Stash, PotionsCountByKindAndIgnoreUnknownKinds) {
    stash->AddPotions(PotionType::Energy, 3);
    stash->UsePotion(PotionType::Energy);
    stash->AddPotions(static_cast<PotionType>(7), 5);
    stash->UsePotion(static_cast<PotionType>(-1));
    EXPECT_EQ(stash->GetNumPotions(PotionType::Energy), 2);
    EXPECT_EQ(stash->GetNumPotions(PotionType::Health), 0);
    EXPECT_EQ(stash->GetNumPotions(static_cast<PotionType>(7)), 0);
}

TEST_F(Stash, AnAmountThatWouldLeaveAStashNegativeOrNotFiniteIsRefusedAndTheStashKept) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double gold, gain;
        bool offline;
        double goldAfter;
        bool refused;
    };
    // 1e308 + 1e308 overflows to infinity and is refused, whereas a finite sum above kMaxStash is
    // cut to the cap without a refusal. Adding 100 to 1e299 is accepted although it is too small
    // to change the double.
    const Case cases[] = {
        {"a reward past the largest double", 1e308, 1e308, false, 1e308, true},
        {"offline gold past the largest double", 1e308, 1e308, true, 1e308, true},
        {"a reward past the save's cap", kMaxStash, 1e299, false, kMaxStash, false},
        {"an ordinary reward on a huge stash", 1e299, 100.0, false, 1e299 + 100.0, false},
        {"an infinite reward", 10.0, kInf, false, 10.0, true},
        {"a reward that is not a number", 10.0, kNaN, true, 10.0, true},
        {"a loss below none", 10.0, -20.0, false, 10.0, true},
        {"a loss within the stash", 10.0, -4.0, false, 6.0, false},
    };
    const auto refusals = [this] {
        int count = 0;
        // The comparison yields a bool, which adds 1 for a matching line.
        for (const std::string& line : game.log.Lines()) count += line.find("refused adding") != std::string::npos;
        return count;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stash->goldStash = c.gold;
        stash->fossilStash = 5.0;
        const int refusedBefore = refusals();
        if (c.offline) {
            stash->AddOfflineGold(c.gain);
        } else {
            stash->AddResources(ResourceGroup(c.gain, c.gain));
        }
        EXPECT_EQ(stash->goldStash, c.goldAfter);
        // Fossils start from 5 and can end differently from gold: 5 + 1e308 is still finite where
        // the gold sum overflows. Hence just the rule is checked, not an exact amount.
        EXPECT_TRUE(std::isfinite(stash->fossilStash));
        EXPECT_GE(stash->fossilStash, 0.0);
        // Compared with "greater than", because one AddResources call can refuse both gold and
        // fossils and so may log more than one line.
        EXPECT_EQ(refusals() > refusedBefore, c.refused);
        // The store must match the stash after a refusal as well; the default of -1 would expose a
        // missing key.
        EXPECT_EQ(game.store.GetDouble("goldStash", -1.0), c.goldAfter);
    }
}

// Comparisons with NaN are false, so a test for "stash < price" would let it through, and a price
// of -50 would raise 100 gold to 150. One bad amount blocks the whole purchase.
TEST_F(Stash, APriceThatIsNegativeOrNotANumberBuysNothing) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    stash->goldStash = 100.0;
    stash->fossilStash = 10.0;
    for (const auto& [gold, fossils] : {std::pair{kNaN, 0.0}, {0.0, kNaN}, {-50.0, 0.0}, {0.0, -5.0}}) {
        SCOPED_TRACE(::testing::Message() << gold << " / " << fossils);
        EXPECT_FALSE(stash->SubtractResources(gold, fossils));
        EXPECT_EQ(stash->goldStash, 100.0);
        EXPECT_EQ(stash->fossilStash, 10.0);
    }
}

TEST_F(Stash, PotionCountsNeitherWrapNorGoBelowNone) {
    // One below the cap plus the largest int does not fit an int, so the count has to be limited
    // without forming that sum.
    stash->numHealthPotions = kMaxCount - 1;
    stash->AddPotions(PotionType::Health, std::numeric_limits<int>::max());
    EXPECT_EQ(stash->GetNumPotions(PotionType::Health), kMaxCount);
    stash->numEnergyPotions = 0;
    stash->UsePotion(PotionType::Energy);
    EXPECT_EQ(stash->GetNumPotions(PotionType::Energy), 0);
}

// Negative and non-finite values load as 0, 1e308 is cut to kMaxStash, and 1e299 is kept as it is.
TEST(StashStartUp, ALoadedStashThatIsNegativeOrNotFiniteReadsAsNoneWithALogLine) {
    struct Case {
        double loaded;
        double expected;
    };
    for (const Case& c : {Case{-250.0, 0.0}, Case{std::numeric_limits<double>::quiet_NaN(), 0.0},
                          Case{-std::numeric_limits<double>::infinity(), 0.0}, Case{1e308, kMaxStash},
                          Case{1e299, 1e299}}) {
        SCOPED_TRACE(c.loaded);
        TestGame game;
        // Written as stored values: the store's own setter refuses a non-finite number.
        game.store.Write("goldStash", engine::SaveValue{engine::SaveType::Double, 0, c.loaded});
        game.store.Write("fossilStash", engine::SaveValue{engine::SaveType::Double, 0, c.loaded});
        game.Start();
        EXPECT_EQ(game.scene().resourceManager->goldStash, c.expected);
        EXPECT_EQ(game.scene().resourceManager->fossilStash, c.expected);
        bool logged = false;
        for (const std::string& line : game.log.Lines()) logged = logged || line.find("goldStash") != std::string::npos;
        // A log line is expected just when the value was changed. NaN compares unequal to
        // everything, so that case counts as changed.
        EXPECT_EQ(logged, c.expected != c.loaded);
    }
}

// The labels are read straight after Start(), with no frame run, so start-up itself must have
// brought the loaded totals to the UI; 1234 is shown as "1.2k".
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
