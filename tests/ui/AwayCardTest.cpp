// The "While you were away" card as the player meets it: a real start with time away, the real card.
#include <gtest/gtest.h>

#include "dinosaurs/TestSupport.h"
#include "economy/ResourceManager.h"
#include "gyms/GymManager.h"
#include "ui/AwayCardUI.h"
#include "ui/ShortScale.h"

namespace tarvokan {
namespace {

using harness::TestGame;
using testing::AwayStartGame;
using testing::Roster;
using testing::SetPlainKind;
using testing::StoreOwned;

const engine::UtcTime kNow = testing::kAwayStart;
// A point of the gym floor that no widget of the gym covers.
constexpr glm::vec2 kFloorPoint{540.0f, 820.0f};
constexpr double kTick = 5.0;  // seconds of one bar fill

std::string Amount(double value) { return "+" + ShortScale::ParseDouble(value, 1, 1000.0, true); }

// A game whose first `owned` roster dinosaurs were saved `secondsAway` before the start, each at
// `level` with `missingHealth`: flat gyms (10, 5, 5, 1), one experience and three health per tick.
struct AwayGame : AwayStartGame {
    AwayGame(double secondsAway, int owned = 1, int level = 0, double missingHealth = 0.0, double gold = 0.0)
        : AwayStartGame(secondsAway, gold) {
        for (int i = 0; i < owned; ++i) {
            SetPlainKind(game.content, static_cast<std::size_t>(i));
            StoreOwned(game.store, game.content.dinosaurs.dinosaurs[static_cast<std::size_t>(i)].dinoType, level, 0.0,
                       0, missingHealth);
        }
    }
    AwayCardUI& card() { return *game.scene().awayCardUI; }
    const AwaySummary& summary() { return game.scene().awaySummary; }
};

TEST(AwayCard, ShowsWhatTheOfflineProductionAddedAndCountsTheTotalsUp) {
    // 100 ticks from level 0: four level-ups, each stretch paid at the income of its level.
    AwayGame away(100 * kTick, 1, 0, 0.0, 7.0);
    away.game.Start();
    ASSERT_TRUE(away.card().IsOpen());

    const AwaySummary& summary = away.summary();
    EXPECT_EQ(summary.secondsAway, 500.0);
    EXPECT_EQ(summary.ticks, 100.0);
    ASSERT_EQ(summary.dinosaurs.size(), 1u);
    const AwayDinoGain& gain = summary.dinosaurs[0];
    // The summary holds what the production gave: the stash grew by its gold, the dinosaur by its levels.
    EXPECT_EQ(gain.goldEarned, 10 * 1 + 20 * 2 + 30 * 3 + 40 * 4);
    EXPECT_EQ(away.gold() - 7.0, summary.TotalGold());
    EXPECT_EQ(gain.levelBefore, 0);
    EXPECT_EQ(gain.levelAfter, Roster(away.game, 0).currentLevel);
    EXPECT_EQ(gain.levelAfter, 4);
    EXPECT_EQ(gain.experienceGained, 100.0);
    EXPECT_EQ(gain.healthRecovered, 0.0);

    EXPECT_EQ(away.game.TextOf("awayCard.timeTMP"), "8m");
    EXPECT_EQ(away.game.TextOf("awayCard.rows.row0.nameTMP"), away.game.content.dinosaurs.dinosaurs[0].dinoName);
    EXPECT_EQ(away.game.TextOf("awayCard.rows.row0.levelTMP"), "Lvl 1 \xe2\x86\x92 5");
    EXPECT_EQ(away.game.TextOf("awayCard.rows.row0.experienceTMP"), "+100 xp");
    EXPECT_TRUE(away.game.Widget("awayCard.rows.row0.dinoImage.part0").ActiveSelf());
    EXPECT_FALSE(away.game.Widget("awayCard.rows.row1").ActiveSelf());
    // Nothing was healed: the health total is not shown.
    EXPECT_FALSE(away.game.Widget("awayCard.health").ActiveSelf());

    // The gold counts up from nothing to the amount earned.
    EXPECT_EQ(away.game.TextOf("awayCard.gold.amountTMP"), "+0");
    away.game.RunSeconds(AwayCardUI::kCountSeconds / 2.0f);
    const std::string midway = away.game.TextOf("awayCard.gold.amountTMP");
    EXPECT_NE(midway, "+0");
    EXPECT_NE(midway, Amount(300.0));
    away.game.RunSeconds(AwayCardUI::kCountSeconds);
    EXPECT_EQ(away.game.TextOf("awayCard.gold.amountTMP"), Amount(300.0));
}

TEST(AwayCard, OneRowPerOwnedDinosaurWithTheHealthEachRecovered) {
    // Level 8 (90 health, 90 experience to go): 20 ticks heal 60 of the 80 missing and level nobody.
    AwayGame away(20 * kTick + 4.0, 2, 8, 80.0);
    away.game.Start();
    ASSERT_TRUE(away.card().IsOpen());
    const AwaySummary& summary = away.summary();
    ASSERT_EQ(summary.dinosaurs.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const AwayDinoGain& gain = summary.dinosaurs[i];
        const Dinosaur& dino = Roster(away.game, i);
        EXPECT_EQ(gain.dinoType, dino.dinoInfo.dinoType);
        EXPECT_EQ(gain.healthRecovered, 60.0);
        EXPECT_EQ(dino.currentStats.healthStat - dino.currentHealth, 80.0 - gain.healthRecovered);
        EXPECT_EQ(gain.levelAfter, 8);
        EXPECT_EQ(gain.experienceGained, 20.0);
        const std::string row = "awayCard.rows.row" + std::to_string(i);
        EXPECT_EQ(away.game.TextOf(row + ".levelTMP"), "Lvl 9");
        EXPECT_EQ(away.game.TextOf(row + ".nameTMP"), dino.dinoInfo.dinoName);
    }
    EXPECT_FALSE(away.game.Widget("awayCard.rows.row2").ActiveSelf());
    EXPECT_TRUE(away.game.Widget("awayCard.health").ActiveSelf());
    away.game.RunSeconds(AwayCardUI::kCountSeconds + 0.1f);
    EXPECT_EQ(away.game.TextOf("awayCard.health.amountTMP"), Amount(120.0));
    EXPECT_EQ(away.game.TextOf("awayCard.gold.amountTMP"), Amount(summary.TotalGold()));
    EXPECT_EQ(away.game.TextOf("awayCard.timeTMP"), "1m");
}

TEST(AwayCard, NoCardWithoutTimeAwayOrBeforeTheTutorialEnds) {
    struct Case {
        const char* name;
        double secondsAway;
        bool tutorialRunning;
    };
    const Case cases[] = {
        {"no time away", 0.0, false},
        {"a restart under a minute", AwayCardUI::kMinSecondsAway - 1.0, false},
        {"a clock set back", -3600.0, false},
        {"during the tutorial", 3 * 3600.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AwayGame away(c.secondsAway);
        away.game.content.dinosaurs.startup.skipTutorial = !c.tutorialRunning;
        away.game.Start();
        EXPECT_FALSE(away.card().IsOpen());
        away.game.RunSeconds(0.5f);
        EXPECT_FALSE(away.card().IsOpen());
    }
}

TEST(AwayCard, NoCardAtAFirstStart) {
    // Nothing saved: the starter is spawned straight into the gym, with no time away to pay.
    TestGame game(kNow);
    game.Start();
    EXPECT_TRUE(Roster(game, 0).isUnlocked);
    EXPECT_TRUE(game.scene().awaySummary.dinosaurs.empty());
    EXPECT_FALSE(game.scene().awayCardUI->IsOpen());

    // Nor at the restart a moment later.
    game.RunSeconds(1.0f);
    game.scene().OnApplicationQuit();
    game.Restart(engine::AddSeconds(kNow, 10.0));
    EXPECT_FALSE(game.scene().awayCardUI->IsOpen());
}

TEST(AwayCard, OneTapClosesItOnTheButtonOrAnywhereAndTheGymIsNotTouched) {
    struct Case {
        const char* name;
        bool onButton;
    };
    for (const Case& c : {Case{"on Collect", true}, Case{"on the floor behind it", false}}) {
        SCOPED_TRACE(c.name);
        AwayGame away(3 * 3600.0 + 12 * 60.0);
        away.game.Start();
        ASSERT_TRUE(away.card().IsOpen());
        EXPECT_EQ(away.game.TextOf("awayCard.timeTMP"), "3h 12m");
        const double goldAtStart = away.gold();
        if (c.onButton) {
            away.game.Tap("awayCard.closeButton");
        } else {
            away.game.TapAt(kFloorPoint);
        }
        EXPECT_FALSE(away.card().IsOpen());
        // The tap was the card's: the gym did not start double speed, and closing paid nothing more.
        EXPECT_FALSE(away.game.scene().gymManager->isDoubleSpeeding);
        EXPECT_EQ(away.gold(), goldAtStart);
        // The next tap reaches the gym.
        away.game.TapAt(kFloorPoint);
        EXPECT_TRUE(away.game.scene().gymManager->isDoubleSpeeding);
    }
}

TEST(AwayCard, TimeAwayShowsItsTwoLargestUnits) {
    struct Case {
        double seconds;
        const char* shown;
    };
    for (const Case& c : {Case{60.0, "1m"}, Case{3599.0, "59m"}, Case{3600.0, "1h 00m"}, Case{11'520.0, "3h 12m"},
                          Case{2 * 86'400.0 + 4 * 3600.0 + 3599.0, "2d 4h"}, Case{1e15, "11574074d 1h"}}) {
        EXPECT_EQ(AwayCardUI::FormatTimeAway(c.seconds), c.shown) << c.seconds;
    }
}

}  // namespace
}  // namespace tarvokan
