/*
 * Plays the dinosaur menu the way a player would, tapping widgets by path in a scripted game and
 * reading back their text and visibility. Each case sets the starter's factors, starts the game
 * and opens the menu through the fixture, then walks through the info screen, the prestige screens
 * or the star flourish. Filling a dinosaur's experience is what makes the prestige button usable,
 * so the prestige cases do that first. Besides the widgets, the cases check the screens'
 * activeDinosaur and the dinosaurs' own prestige counts and levels, so a screen that merely looks
 * right still fails.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/InfoScreen.h"
#include "dinosaurs/PrestigeFlourish.h"
#include "dinosaurs/PrestigeUI.h"
#include "harness/TestGame.h"
#include "ui/ShortScale.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

// The starter's base factors are set per test before the game starts; the menu is open.
class DinoScreens : public ::testing::Test {
protected:
    void StartWithStarterFactors(StatScaling base) {
        // Written into the content before Start(), so the game begins with these factors already
        // in place. Later changes would come after the starter exists.
        game.content.dinosaurs.dinosaurs[0].baseStatScaling = base;
        game.Start();
        game.RunFrames(2);
        game.Tap("dinoUI.dinoButton");
        game.RunSeconds(0.3f);
    }

    Scene& scene() { return game.scene(); }
    DinoUI& menu() { return *scene().uiManager->dinoUI; }
    // The index is unchecked, so i must lie within availableDinosaurs; these cases use 0 to 2,
    // with 0 as the starter.
    Dinosaur& dino(int i) { return *scene().dinoManager->availableDinosaurs[static_cast<std::size_t>(i)]; }
    bool Shown(const std::string& path) { return game.Widget(path).ActiveInHierarchy(); }
    // The huge experience gain stops at the current level cap instead of running past it: 10 on
    // the first call, 20 after one prestige. That leaves the dinosaur ready to prestige, whatever
    // the levels cost. The menu must already be open, since the tap goes to the starter's row.
    void OpenPrestigeOne() {
        dino(0).GainExperience(1e30);
        game.Tap("dinoUI.dinoSelectUIs.0.prestigeButton");
    }

    harness::TestGame game;
};

TEST_F(DinoScreens, InfoShowsFactorsAsPercentagesStatsAndAMood) {
    // Four different factors in the order health, attack, special, income, so a label wired to the
    // wrong one shows up: 1.2 must read 120% and 0.75 must read 75%.
    StartWithStarterFactors(StatScaling(1.2f, 1.0f, 0.75f, 1.5f));
    Dinosaur& starter = dino(0);
    game.Tap("dinoUI.dinoSelectUIs.0.infoButton");
    ASSERT_TRUE(Shown("dinoUI.infoScreen.infoContent"));
    EXPECT_EQ(menu().infoScreen->activeDinosaur, &starter);
    EXPECT_EQ(game.TextOf("dinoUI.infoScreen.dinoName"), starter.dinoInfo.dinoName);
    EXPECT_EQ(game.TextOf("dinoUI.infoScreen.currentLevelTMP"), "Lvl 1");
    EXPECT_EQ(game.TextOf("dinoUI.infoScreen.healthScalingTMP"), "120%");
    EXPECT_EQ(game.TextOf("dinoUI.infoScreen.attackScalingTMP"), "100%");
    EXPECT_EQ(game.TextOf("dinoUI.infoScreen.specialScalingTMP"), "75%");
    EXPECT_EQ(game.TextOf("dinoUI.infoScreen.incomeScalingTMP"), "150%");
    // The expected text comes from the same formatter with the same arguments, so this checks
    // which stat is shown and how the formatter is called, not the formatter itself.
    EXPECT_EQ(game.TextOf("dinoUI.infoScreen.healthValueTMP"),
              ShortScale::ParseDouble(starter.currentStats.healthStat, 1, 1000.0, true));
    EXPECT_EQ(game.TextOf("dinoUI.infoScreen.incomeValueTMP"),
              ShortScale::ParseDouble(starter.currentStats.incomeStat, 1, 1000.0, true));

    // A fresh mood each time it opens, always one of the authored lines.
    const auto& moods = game.content.dinosaurs.moods;
    std::set<std::string> seen;
    // The screen is still open from above, so each turn closes it first and then opens it again.
    // Closing must also clear activeDinosaur.
    for (int i = 0; i < 20; ++i) {
        game.Tap("dinoUI.infoScreen.cancelButton");
        EXPECT_FALSE(Shown("dinoUI.infoScreen.infoContent"));
        EXPECT_EQ(menu().infoScreen->activeDinosaur, nullptr);
        game.Tap("dinoUI.dinoSelectUIs.0.infoButton");
        const std::string& mood = game.TextOf("dinoUI.infoScreen.currentMoodTMP");
        EXPECT_NE(std::find(moods.begin(), moods.end(), mood), moods.end()) << mood;
        // The set keeps its own copy of the text and drops repeats, so its size is the number of
        // different moods seen.
        seen.insert(mood);
    }
    // More than one mood in twenty openings shows that the choice isn't fixed. This needs at least
    // two different authored lines in the content.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(DinoScreens, PrestigeOneShowsLevelsAndFactorGainsThenPrestiges) {
    // Only attack differs from 1.0, because the gain scales with the base factor: the first
    // prestige adds 0.2 times the base, so 1.0 gives +20% and 0.75 gives +15%.
    StartWithStarterFactors(StatScaling(1.0f, 0.75f, 1.0f, 1.0f));
    OpenPrestigeOne();
    ASSERT_TRUE(Shown("dinoUI.prestigeUI.prestigeContentGO"));
    EXPECT_TRUE(Shown("dinoUI.prestigeUI.prestigeOneGO"));
    EXPECT_FALSE(Shown("dinoUI.prestigeUI.prestigeAllGO"));
    EXPECT_EQ(game.TextOf("dinoUI.prestigeUI.currentLevelTMP"), "10");
    EXPECT_EQ(game.TextOf("dinoUI.prestigeUI.currentMaxLevelTMP"), "10");
    EXPECT_EQ(game.TextOf("dinoUI.prestigeUI.nextMaxLevelTMP"), "20");
    EXPECT_EQ(game.TextOf("dinoUI.prestigeUI.healthValueDiffTMP"), "+20%");
    EXPECT_EQ(game.TextOf("dinoUI.prestigeUI.attackValueDiffTMP"), "+15%");
    EXPECT_EQ(game.TextOf("dinoUI.prestigeUI.specialValueDiffTMP"), "+20%");
    EXPECT_EQ(game.TextOf("dinoUI.prestigeUI.incomeValueDiffTMP"), "+20%");

    game.Tap("dinoUI.prestigeUI.confirmOneButton");
    EXPECT_FALSE(Shown("dinoUI.prestigeUI.prestigeContentGO"));
    EXPECT_EQ(menu().prestigeUI->activeDinosaur, nullptr);
    EXPECT_EQ(dino(0).numPrestiges, 1);
    // The level falls back to 0, so the next opening has to fill it again, this time up to the
    // raised cap of 20.
    EXPECT_EQ(dino(0).currentLevel, 0);

    // The second prestige grows each factor by three times as much.
    OpenPrestigeOne();
    EXPECT_EQ(game.TextOf("dinoUI.prestigeUI.currentLevelTMP"), "20");
    EXPECT_EQ(game.TextOf("dinoUI.prestigeUI.nextMaxLevelTMP"), "30");
    // Three times the first step: 3 x 20% = 60% for a base health factor of 1.0.
    EXPECT_EQ(game.TextOf("dinoUI.prestigeUI.healthValueDiffTMP"), "+60%");
}

TEST_F(DinoScreens, CancelForgetsTheDinosaurWithoutPrestiging) {
    StartWithStarterFactors(StatScaling());
    OpenPrestigeOne();
    game.Tap("dinoUI.prestigeUI.cancelButton");
    EXPECT_FALSE(Shown("dinoUI.prestigeUI.prestigeContentGO"));
    EXPECT_EQ(menu().prestigeUI->activeDinosaur, nullptr);
    EXPECT_EQ(dino(0).numPrestiges, 0);
    // Cancelling leaves the filled level untouched, so the same prestige can still be taken later.
    EXPECT_TRUE(dino(0).CanPrestige());
}

TEST_F(DinoScreens, DuringThePrestigeLessonCancelStaysLockedUntilTheLessonEnds) {
    StartWithStarterFactors(StatScaling());
    PrestigeUI& screen = *menu().prestigeUI;
    // The lesson is switched on before the screen opens, so the cancel button is already locked
    // when the screen first appears.
    screen.ToggleTutorialActive(true);
    OpenPrestigeOne();
    EXPECT_FALSE(screen.cancelButton->interactable);
    // The tap on the locked button must do nothing, which leaves confirming as the way forward in
    // the lesson.
    game.Tap("dinoUI.prestigeUI.cancelButton");
    EXPECT_TRUE(Shown("dinoUI.prestigeUI.prestigeContentGO"));

    game.Tap("dinoUI.prestigeUI.confirmOneButton");
    EXPECT_FALSE(Shown("dinoUI.prestigeUI.prestigeContentGO"));
    EXPECT_EQ(dino(0).numPrestiges, 1);
    // Confirming closes the screen but doesn't end the lesson; the lock lasts until
    // ToggleTutorialActive(false).
    EXPECT_FALSE(screen.cancelButton->interactable);

    // Brings the screen back without a tap on a dinosaur's prestige button. It is shown while
    // cancel is still locked, and switching the lesson off then frees the button on the open
    // screen.
    screen.ShowPrestigeMenuAfterTutorial();
    EXPECT_TRUE(Shown("dinoUI.prestigeUI.prestigeContentGO"));
    screen.ToggleTutorialActive(false);
    EXPECT_TRUE(screen.cancelButton->interactable);
    game.Tap("dinoUI.prestigeUI.cancelButton");
    EXPECT_FALSE(Shown("dinoUI.prestigeUI.prestigeContentGO"));
}

TEST_F(DinoScreens, PrestigeAllLabelCountsDownAsDinosaursArePrestigedSingly) {
    StartWithStarterFactors(StatScaling());
    // The starter is already there, so only the next two dinosaurs need spawning before all three
    // can be filled.
    for (int i = 1; i <= 2; ++i) scene().dinoManager->SpawnDinosaur(dino(i).dinoInfo.dinoType);
    for (int i = 0; i <= 2; ++i) dino(i).GainExperience(1e30);
    EXPECT_EQ(game.TextOf("dinoUI.prestigeUI.prestigeAllButtonTMP"), "Prestige 3");
    // Takes the middle dinosaur, so the count has to drop from 3 to 2 while the ones on either
    // side stay ready.
    game.Tap("dinoUI.dinoSelectUIs.1.prestigeButton");
    game.Tap("dinoUI.prestigeUI.confirmOneButton");
    EXPECT_EQ(game.TextOf("dinoUI.prestigeUI.prestigeAllButtonTMP"), "Prestige 2");
    EXPECT_TRUE(menu().prestigeAllGO->ActiveSelf());
}

// A prestige gets its moment: a star with its ring and burst, and the prestige stars counted up from
// what they were, the dinosaur's for one and the roster's for all; it goes again by itself.
TEST_F(DinoScreens, APrestigeShowsItsStarsCountedUpAndThenGoes) {
    StartWithStarterFactors(StatScaling());
    const std::string count = "dinoUI.prestigeFlourish.count";
    EXPECT_FALSE(Shown("dinoUI.prestigeFlourish"));
    OpenPrestigeOne();
    game.Tap("dinoUI.prestigeUI.confirmOneButton");
    ASSERT_TRUE(Shown("dinoUI.prestigeFlourish"));
    // The bytes are the UTF-8 star U+2605. The count starts at the old total, 0 here, and reaches
    // the new one only once kCountSeconds have passed.
    EXPECT_EQ(game.TextOf(count), "\xe2\x98\x85 0");
    game.RunSeconds(PrestigeFlourish::kCountSeconds + 0.1f);
    EXPECT_EQ(game.TextOf(count), "\xe2\x98\x85 1");
    EXPECT_TRUE(Shown("dinoUI.prestigeFlourish.ring"));
    // This comes on top of the counting time already run, so the flourish is past its end whether
    // or not its show time includes the count.
    game.RunSeconds(PrestigeFlourish::kShowSeconds + PrestigeFlourish::kFadeSeconds);
    EXPECT_FALSE(Shown("dinoUI.prestigeFlourish"));

    for (int i = 1; i <= 2; ++i) scene().dinoManager->SpawnDinosaur(dino(i).dinoInfo.dinoType);
    for (int i = 0; i <= 2; ++i) dino(i).GainExperience(1e30);
    game.RunFrames(2);
    // Calls the handler directly to open the screen for the whole roster; the confirm button is
    // then tapped as usual.
    menu().prestigeUI->OnPrestigeAllButtonPressed();
    game.Tap("dinoUI.prestigeUI.confirmAllButton");
    ASSERT_TRUE(Shown("dinoUI.prestigeFlourish"));
    EXPECT_EQ(game.TextOf(count), "\xe2\x98\x85 1");
    game.RunSeconds(PrestigeFlourish::kCountSeconds + 0.1f);
    // The starter goes from 1 star to 2 and the other two from 0 to 1, so the roster's total
    // climbs from 1 to 4.
    EXPECT_EQ(game.TextOf(count), "\xe2\x98\x85 4");
}

}  // namespace
}  // namespace tarvokan
