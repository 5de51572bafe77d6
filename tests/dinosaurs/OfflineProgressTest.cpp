/*
 * Checks what a dinosaur and the gold stash gain for the time between the saved date and the start
 * of the game. OfflineGame writes the save and flattens the content, Start() loads it and credits
 * the time in five-second ticks, and the tests then read level, experience, health and gold. One
 * test starts with no time away and calls CalculateOfflineProduction directly. Content and save
 * have to be set before Start().
 */
#include <gtest/gtest.h>

#include "battles/HealthBar.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/TestSupport.h"
#include "economy/ResourceManager.h"
#include "gyms/GymManager.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

using testing::AwayStartGame;
using testing::Roster;
using testing::SetPlainKind;
using testing::StoreOwned;

// A game whose starter was saved `offlineSeconds` before the start: flat gyms (10, 5, 5, 1), one
// experience and three health per five-second tick.
struct OfflineGame : AwayStartGame {
    OfflineGame(double offlineSeconds, int level, double xp, double missingHealth, double gold = 0.0)
        : AwayStartGame(offlineSeconds, gold) {
        SetPlainKind(game.content, 0);
        type = game.content.dinosaurs.dinosaurs[0].dinoType;
        StoreOwned(game.store, type, level, xp, 0, missingHealth);
    }
    // Needs a started game, since it looks the dinosaur up in the manager's roster.
    Dinosaur& dino() { return Roster(game, 0); }

    DinoType type{};
};

// The requirement is 10 x (level + 1), so 10 + 20 + 30 + 40 uses up the 100 ticks exactly and no
// experience is left over.
TEST(OfflineProgress, ManyTicksGainSeveralLevelsAndTheGoldOfEachStretch) {
    OfflineGame offline(100 * 5.0, 0, 0.0, 0.0);
    offline.game.Start();
    Dinosaur& dino = offline.dino();
    EXPECT_EQ(dino.currentLevel, 4);
    EXPECT_EQ(dino.currentXP, 0.0);
    EXPECT_EQ(dino.requiredXP, 50.0);
    // Income 1, 2, 3, 4 over the stretches of 10, 20, 30 and 40 ticks.
    EXPECT_EQ(offline.gold(), 10 * 1 + 20 * 2 + 30 * 3 + 40 * 4);
    EXPECT_EQ(dino.currentStats.incomeStat, 5.0);
    // The label counts from 1, the stored level from 0.
    EXPECT_EQ(dino.inWorldLevelTMP->text, "Lvl. 5");
}

TEST(OfflineProgress, TheSurplusOfTheLastTickStaysAndTheNextGainLevelsUp) {
    OfflineGame offline(0.0, 0, 0.0, 0.0);
    offline.game.Start();
    Dinosaur& dino = offline.dino();
    // Four ticks of 9 give 36; level 1 costs 10, which leaves 26. That already exceeds the next
    // requirement of 20, but the level is taken at the next gain.
    dino.CalculateOfflineProduction(4, 9, 0, offline.game.scene().gymManager->GetGymStats());
    EXPECT_EQ(dino.currentLevel, 1);
    EXPECT_EQ(dino.currentXP, 26.0);
    EXPECT_EQ(dino.requiredXP, 20.0);
    dino.GainExperience(1.0);
    EXPECT_EQ(dino.currentLevel, 2);
}

TEST(OfflineProgress, AtTheMaximumOnlyGoldIsEarnedAndThePrestigeBadgeCounts) {
    OfflineGame offline(10 * 5.0, 9, 3.0, 0.0, 7.0);
    offline.game.Start();
    Dinosaur& dino = offline.dino();
    EXPECT_EQ(dino.currentLevel, 9);
    EXPECT_EQ(dino.currentXP, 3.0);
    // Level 9 earns (9 + 1) x 1 gold per tick on top of the 7 saved.
    EXPECT_EQ(offline.gold(), 7.0 + 10 * 10.0);
    EXPECT_EQ(offline.game.scene().uiManager->dinoUI->NumReadyToPrestige(), 1);
}

TEST(OfflineProgress, MissingHealthIsHealedByTheTicks) {
    struct Case {
        double missing;
        double expectedMissing;
        bool barShown;
    };
    // Ten ticks heal 30: 50 missing becomes 20, while 20 missing stops at full health and hides
    // the bar.
    for (const Case& c : {Case{50.0, 20.0, true}, Case{20.0, 0.0, false}}) {
        SCOPED_TRACE(c.missing);
        // Level 4: 50 health, and the 10 ticks of experience stay below its requirement.
        OfflineGame offline(10 * 5.0, 4, 0.0, c.missing);
        offline.game.Start();
        Dinosaur& dino = offline.dino();
        EXPECT_EQ(dino.currentLevel, 4);
        EXPECT_EQ(dino.currentHealth, dino.currentStats.healthStat - c.expectedMissing);
        EXPECT_EQ(dino.inWorldHealthBar->Owner().ActiveSelf(), c.barShown);
        if (c.barShown) {
            EXPECT_FLOAT_EQ(dino.inWorldHealthBar->healthPercentage, 30.0f / 50.0f);
        }
    }
}

TEST(OfflineProgress, AClockSetBackLosesNothing) {
    // Saved an hour "after" the start: the tick count is negative.
    OfflineGame offline(-3600.0, 2, 12.0, 20.0, 500.0);
    offline.game.Start();
    Dinosaur& dino = offline.dino();
    EXPECT_EQ(dino.currentLevel, 2);
    EXPECT_EQ(dino.currentXP, 12.0);
    EXPECT_EQ(dino.currentHealth, dino.currentStats.healthStat - 20.0);
    EXPECT_EQ(offline.gold(), 500.0);
}

TEST(OfflineProgress, WhileTheTutorialRunsTheStartGivesFullHealthAndNothingElse) {
    OfflineGame offline(100 * 5.0, 0, 0.0, 7.0, 5.0);
    offline.game.content.dinosaurs.startup.skipTutorial = false;
    offline.game.Start();
    Dinosaur& dino = offline.dino();
    EXPECT_EQ(dino.currentLevel, 0);
    EXPECT_EQ(dino.currentXP, 0.0);
    EXPECT_EQ(dino.currentHealth, dino.currentStats.healthStat);
    EXPECT_EQ(offline.gold(), 5.0);
}

}  // namespace
}  // namespace tarvokan
