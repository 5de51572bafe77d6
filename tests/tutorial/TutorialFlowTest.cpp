// The tutorial played as a new player plays it: taps on the screen and on widgets, and the debug keys
// only where waiting would do the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battles/BattleManager.h"
#include "core/GameplayManager.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/PrestigeUI.h"
#include "dinosaurs/TestSupport.h"
#include "economy/ResourceManager.h"
#include "engine/AllocationCounter.h"
#include "engine/CutoutMaskUI.h"
#include "gyms/GymManager.h"
#include "services/AdManager.h"
#include "tutorial/AnimatedText.h"
#include "tutorial/DialogueManager.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPlay.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

using harness::TestGame;
using testing::HatchOpenEgg;
using testing::Roster;

using TutorialFlow = testing::TutorialPlay;
using testing::kArena;
using testing::kFloor;
using testing::kMenuTitle;

TEST_F(TutorialFlow, ANewGameIsLedFromTheEggToTheEndAndEveryStepIsSavedAndReported) {
    StartNewGame();
    EXPECT_TRUE(CanvasShown());
    EXPECT_FALSE(scene().uiManager->gymCanvas->enabled);
    EXPECT_FALSE(scene().gameplayManager->isCountingPlayTime);
    EXPECT_FALSE(scene().adManager->isTutorialComplete);

    PlayToDinoMenu();
    EXPECT_EQ(StoredStep(), static_cast<int>(TutorialStep::DinoMenu));
    EXPECT_FALSE(Shown("dinoUI.dinoButton"));
    // The first level-up leaves the starter below the menu lesson's level: the player trains on.
    game.PressKey(engine::Key::E);
    ReadToTheEnd(kFloor);
    ASSERT_TRUE(Shown("dinoUI.dinoButton"));
    EXPECT_TRUE(Shown("tutorialManager.cutout"));
    game.Tap("dinoUI.dinoButton");
    game.RunSeconds(0.5f);
    ASSERT_EQ(tutorial().activeTutorialStep, TutorialStep::UnlockEggs);
    EXPECT_EQ(StoredStep(), static_cast<int>(TutorialStep::UnlockEggs));
    EXPECT_FALSE(Shown("dinoUI.backButton"));

    // The eggs are circled: the corner of the circle's box lies in the darkness.
    TapUntil(kMenuTitle, [this] { return dialogue().dialogueIndex == 1 && dialogue().isReading; });
    const auto& mask = static_cast<const engine::CutoutMaskUI&>(game.Widget("tutorialManager.fullScreenFade"));
    ASSERT_TRUE(mask.ActiveInHierarchy());
    EXPECT_TRUE(mask.holeIsCircle);
    const engine::Rect hole = game.Widget("tutorialManager.cutout").CanvasRect();
    EXPECT_EQ(scene().uiEvents->HitTest(glm::vec2(hole.x + 4.0f, hole.y + 4.0f)), &mask);
    EXPECT_NE(scene().uiEvents->HitTest(hole.Center()), &mask);
    TapUntilStep(kMenuTitle, TutorialStep::StartBattle);
    ExpectStep(TutorialStep::StartBattle);
    EXPECT_TRUE(Shown("tutorialManager.cutout"));
    game.Tap("dinoUI.dinoSelectUIs.0.battleButton");
    ASSERT_EQ(tutorial().activeTutorialStep, TutorialStep::HowToBattle);
    ExpectStep(TutorialStep::HowToBattle);
    EXPECT_TRUE(scene().battleManager->isBattleTutorial);
    EXPECT_FALSE(Shown("battleUI.potionsGO"));
    EXPECT_FALSE(Shown("battleUI.energyParentGO"));
    // The bubble over the arena takes no press: taps there are the battle's.
    EXPECT_TRUE(CanvasShown());
    EXPECT_EQ(scene().uiEvents->HitTest(game.Widget("dialogueManager.speechBubble").CanvasRect().Center()), nullptr);
    // The guide speaks over the arena and goes quiet after five counted taps.
    game.RunSeconds(1.2f);
    TapUntil(kArena, [this] { return tutorial().activeTutorialStep == TutorialStep::EarnFossils; }, 400);
    EXPECT_EQ(StoredStep(), static_cast<int>(TutorialStep::EarnFossils));
    // After the end of the battle the guide speaks before the reward card shows.
    RunUntil([this] { return CanvasShown(); }, 4.0f);
    EXPECT_FALSE(Shown("battleUI.battleCompleteUI.menuContent"));
    ReadToTheEnd(kArena);
    game.TapAt(kArena);
    game.RunSeconds(0.5f);
    ASSERT_TRUE(Shown("battleUI.battleCompleteUI.menuContent"));
    game.Tap("battleUI.battleCompleteUI.continueButton");
    ASSERT_EQ(tutorial().activeTutorialStep, TutorialStep::UseEnergy);
    ExpectStep(TutorialStep::UseEnergy);
    game.RunFrames(2);

    // The second battle shows the energy controls and teaches the specials.
    game.Tap("dinoUI.dinoButton");
    game.RunSeconds(0.5f);
    game.Tap("dinoUI.dinoSelectUIs.0.battleButton");
    EXPECT_TRUE(CanvasShown());
    EXPECT_TRUE(Shown("battleUI.energyParentGO"));
    game.RunSeconds(1.2f);
    TapUntil(kArena, [this] { return game.Widget("battleUI.ability0.abilityButton").ActiveInHierarchy() &&
                                     static_cast<engine::Button&>(game.Widget("battleUI.ability0.abilityButton"))
                                         .interactable; },
             400);
    game.Tap("battleUI.ability0.abilityButton");
    ASSERT_EQ(tutorial().activeTutorialStep, TutorialStep::Prestige);
    ExpectStep(TutorialStep::Prestige);
    EXPECT_FALSE(scene().battleManager->isBattleTutorial);
    TapUntil(kArena, [this] { return Shown("battleUI.battleCompleteUI.menuContent"); }, 400);
    game.RunSeconds(0.5f);
    game.Tap("battleUI.battleCompleteUI.continueButton");
    game.RunFrames(2);

    // Prestige waits until the starter can prestige while the menu shows.
    for (int key = 0; key < 30 && !Roster(game, 0).CanPrestige(); ++key) game.PressKey(engine::Key::E);
    ASSERT_TRUE(Roster(game, 0).CanPrestige());
    game.Tap("dinoUI.dinoButton");
    game.RunSeconds(0.5f);
    EXPECT_TRUE(CanvasShown());
    EXPECT_FALSE(Shown("dinoUI.backButton"));
    ReadToTheEnd(kMenuTitle);
    game.Tap("dinoUI.dinoSelectUIs.0.prestigeButton");
    EXPECT_FALSE(CanvasShown());
    game.Tap("dinoUI.prestigeUI.confirmOneButton");
    ASSERT_EQ(tutorial().activeTutorialStep, TutorialStep::Goodbye);
    ExpectStep(TutorialStep::Goodbye);
    EXPECT_TRUE(Shown("dinoUI.backButton"));
    game.Tap("dinoUI.backButton");
    game.RunSeconds(0.5f);
    EXPECT_TRUE(CanvasShown());
    TapUntilStep(kFloor, TutorialStep::Finished);

    EXPECT_EQ(StoredStep(), static_cast<int>(TutorialStep::Finished));
    EXPECT_FALSE(CanvasShown());
    EXPECT_TRUE(scene().gameplayManager->isCountingPlayTime);
    EXPECT_TRUE(scene().adManager->isTutorialComplete);
    EXPECT_FALSE(scene().uiManager->dinoUI->isTutorialActive);
    // Started of the new step always comes before completed of the old one.
    const std::vector<std::string> expected = {
        "+01Welcome",     "+02UpgradeGym",   "-01Welcome",    "+03LevelUp",     "-02UpgradeGym", "+04DinoMenu",
        "-03LevelUp",     "+05UnlockEggs",   "-04DinoMenu",   "+06StartBattle", "-05UnlockEggs", "+07HowToBattle",
        "-06StartBattle", "+08EarnFossils",  "-07HowToBattle", "+09UseEnergy",  "-08EarnFossils", "+10Prestige",
        "-09UseEnergy",   "+11Goodbye",      "-10Prestige",   "+11Goodbye",     "+12Finished",   "-11Goodbye"};
    EXPECT_EQ(StepEvents(), expected);
}

TEST_F(TutorialFlow, ARestartResumesAsTheStepTableSays) {
    // Stored step -> the step it resumes as, whether the welcome plays, and the menu button.
    struct Case {
        TutorialStep stored;
        TutorialStep resumed;
        bool dinoButtonShown;
        bool experienceOn;
        bool goldOn;
    };
    const Case cases[] = {
        {TutorialStep::Welcome, TutorialStep::Welcome, false, false, false},
        {TutorialStep::ExplainGym, TutorialStep::ExplainGym, true, true, true},
        {TutorialStep::UpgradeGym, TutorialStep::UpgradeGym, false, false, false},
        {TutorialStep::LevelUp, TutorialStep::LevelUp, false, false, true},
        {TutorialStep::DinoMenu, TutorialStep::DinoMenu, false, true, true},
        {TutorialStep::UnlockEggs, TutorialStep::DinoMenu, false, true, true},
        {TutorialStep::HowToBattle, TutorialStep::DinoMenu, false, true, true},
        {TutorialStep::EarnFossils, TutorialStep::DinoMenu, false, true, true},
        {TutorialStep::UseEnergy, TutorialStep::UseEnergy, true, true, true},
        {TutorialStep::Finished, TutorialStep::Finished, true, true, true},
        {static_cast<TutorialStep>(40), static_cast<TutorialStep>(40), true, true, true},
    };
    for (const Case& c : cases) {
        TestGame restarted;
        restarted.content.dinosaurs.startup.skipTutorial = false;
        testing::StoreOwned(restarted.store, restarted.content.dinosaurs.dinosaurs.front().dinoType, 1);
        restarted.store.SetEnum("activeTutorialStep", static_cast<int>(c.stored));
        restarted.Start();
        Scene& s = restarted.scene();
        const int stored = static_cast<int>(c.stored);
        SCOPED_TRACE(stored);
        EXPECT_EQ(s.tutorialManager->activeTutorialStep, c.resumed);
        EXPECT_EQ(restarted.Widget("dinoUI.dinoButton").ActiveSelf(), c.dinoButtonShown);
        EXPECT_EQ(s.gymManager->isGivingExperience, c.experienceOn);
        EXPECT_EQ(s.gymManager->isGivingMoney, c.goldOn);
        EXPECT_EQ(s.gameplayManager->isCountingPlayTime, c.resumed == TutorialStep::Finished);
        // The gym entry plays the resumed step's lesson, or nothing for the steps that wait elsewhere.
        const bool speaks = c.resumed == TutorialStep::Welcome || c.resumed == TutorialStep::ExplainGym ||
                            c.resumed == TutorialStep::UpgradeGym || c.resumed == TutorialStep::LevelUp;
        EXPECT_EQ(s.tutorialManager->tutorialCanvas->enabled, speaks);
        // A step outside the table stays as it was.
        if (stored == 40) {
            EXPECT_EQ(restarted.store.GetEnum("activeTutorialStep", -1), 40);
        }
    }
}

TEST_F(TutorialFlow, ASkippedTutorialNeverSpeaksAndLeavesTheStepAlone) {
    game.content.dinosaurs.startup.skipTutorial = true;
    game.content.dinosaurs.startup.isSkippingEgg = false;
    game.store.SetEnum("activeTutorialStep", static_cast<int>(TutorialStep::LevelUp));
    game.Start();
    HatchOpenEgg(game);
    game.RunSeconds(2.0f);
    EXPECT_TRUE(tutorial().IsTutorialComplete());
    EXPECT_TRUE(scene().adManager->isTutorialComplete);
    EXPECT_FALSE(CanvasShown());
    EXPECT_TRUE(StepEvents().empty());
    // Nothing of the tutorial read or rewrote the step.
    EXPECT_EQ(StoredStep(), static_cast<int>(TutorialStep::LevelUp));
}

TEST_F(TutorialFlow, ASaveFromBeforeTheTutorialWithProgressInItResumesFinished) {
    struct Case {
        int formatVersion;
        bool progress;
        TutorialStep expected;
    };
    const Case cases[] = {
        {1, true, TutorialStep::Finished},
        {1, false, TutorialStep::Welcome},
        {2, true, TutorialStep::Welcome},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formatVersion * 10 + (c.progress ? 1 : 0));
        TestGame old;
        old.content.dinosaurs.startup.skipTutorial = false;
        old.store.formatVersionFound = c.formatVersion;
        testing::StoreOwned(old.store, old.content.dinosaurs.dinosaurs.front().dinoType, 3);
        if (c.progress) old.store.SetInt("battlesWon", 2);
        old.store.SetEnum("activeTutorialStep", 0);
        old.Start();
        EXPECT_EQ(old.scene().tutorialManager->activeTutorialStep, c.expected);
        EXPECT_EQ(old.store.GetEnum("activeTutorialStep", -1), static_cast<int>(c.expected));
    }
}

TEST_F(TutorialFlow, TappingTheHighlightedButtonMidLineStartsTheNextLessonCleanly) {
    StartNewGame();
    TapUntilStep(kFloor, TutorialStep::UpgradeGym);
    // To the second line, where the gold arrives and the income button is lit: then tap it at once,
    // while that line is still being revealed.
    TapUntil(kFloor, [this] { return dialogue().dialogueIndex == 1 && dialogue().isReading; });
    ASSERT_TRUE(Shown("tutorialManager.cutout"));
    game.Tap("incomeGymUI.gymButton");
    ASSERT_EQ(tutorial().activeTutorialStep, TutorialStep::LevelUp);
    EXPECT_EQ(dialogue().dialogueIndex, 0);
    EXPECT_TRUE(dialogue().isReading);
    // The lesson's first line ends only when its own reveal does: the upgrade line's reveal, cut short by
    // the tap, must not finish it early.
    RunUntil([this] { return dialogue().dialogueIndex != 0 || !dialogue().isReading; }, 20.0f);
    EXPECT_FALSE(scene().animatedText->IsRevealing());
}

TEST_F(TutorialFlow, ALevelUpBeforeTheLessonEndsStillTurnsExperienceOn) {
    StartNewGame();
    TapUntilStep(kFloor, TutorialStep::UpgradeGym);
    ReadToTheEnd(kFloor);
    game.Tap("incomeGymUI.gymButton");
    ASSERT_EQ(tutorial().activeTutorialStep, TutorialStep::LevelUp);
    ASSERT_FALSE(scene().gymManager->isGivingExperience);
    // The experience key during the lesson's first line.
    game.PressKey(engine::Key::E);
    EXPECT_EQ(tutorial().activeTutorialStep, TutorialStep::DinoMenu);
    EXPECT_TRUE(scene().gymManager->isGivingExperience);
}

TEST_F(TutorialFlow, ALostLessonBattleHidesTheGuideAndTheNextBattleTeachesAgain) {
    StartNewGame();
    PlayToDinoMenu();
    game.PressKey(engine::Key::E);
    ReadToTheEnd(kFloor);
    game.Tap("dinoUI.dinoButton");
    game.RunSeconds(0.5f);
    TapUntilStep(kMenuTitle, TutorialStep::StartBattle);
    // A starter with one health point left loses its first battle without a tap.
    Roster(game, 0).currentHealth = 1.0;
    game.Tap("dinoUI.dinoSelectUIs.0.battleButton");
    ASSERT_EQ(tutorial().activeTutorialStep, TutorialStep::HowToBattle);
    EXPECT_TRUE(CanvasShown());
    RunUntil([this] { return Shown("battleUI.battleCompleteUI.menuContent"); }, 60.0f);
    EXPECT_FALSE(CanvasShown());
    EXPECT_EQ(tutorial().activeTutorialStep, TutorialStep::HowToBattle);
    game.RunSeconds(0.5f);
    game.Tap("battleUI.battleCompleteUI.continueButton");
    EXPECT_FALSE(CanvasShown());
    EXPECT_TRUE(scene().battleManager->isBattleTutorial);
}

TEST_F(TutorialFlow, ThePrestigeLessonWaitsForTheFirstDinosaur) {
    game.content.dinosaurs.startup.skipTutorial = false;
    const auto& roster = game.content.dinosaurs.dinosaurs;
    // The starter prestiged early on the player's own initiative; the second dinosaur is one level
    // short of its maximum, and another is already there.
    testing::StoreOwned(game.store, roster[0].dinoType, 0, 0.0, 1);
    testing::StoreOwned(game.store, roster[1].dinoType, 8);
    testing::StoreOwned(game.store, roster[2].dinoType, 9);
    game.store.SetEnum("activeTutorialStep", static_cast<int>(TutorialStep::Prestige));
    game.Start();
    ASSERT_TRUE(Roster(game, 2).CanPrestige());
    game.Tap("dinoUI.dinoButton");
    game.RunSeconds(0.5f);
    // The second dinosaur reaches its maximum while the menu shows.
    game.PressKey(engine::Key::E);
    ASSERT_TRUE(Roster(game, 1).CanPrestige());
    ASSERT_FALSE(Roster(game, 0).CanPrestige());
    EXPECT_FALSE(CanvasShown());
    EXPECT_TRUE(Shown("dinoUI.backButton"));
    EXPECT_TRUE(static_cast<engine::Button&>(game.Widget("dinoUI.dinoSelectUIs.1.prestigeButton")).interactable);
    game.Tap("dinoUI.backButton");
    game.RunSeconds(0.5f);
    EXPECT_FALSE(scene().uiManager->dinoUI->IsShown());
}

TEST_F(TutorialFlow, TapsAfterTheRewardDialogueDoNotShrinkTheRewardCard) {
    StartNewGame();
    PlayToDinoMenu();
    game.PressKey(engine::Key::E);
    ReadToTheEnd(kFloor);
    game.Tap("dinoUI.dinoButton");
    game.RunSeconds(0.5f);
    TapUntilStep(kMenuTitle, TutorialStep::StartBattle);
    game.Tap("dinoUI.dinoSelectUIs.0.battleButton");
    game.RunSeconds(1.2f);
    TapUntil(kArena, [this] { return tutorial().activeTutorialStep == TutorialStep::EarnFossils; }, 400);
    RunUntil([this] { return CanvasShown(); }, 4.0f);
    TapUntil(kArena, [this] { return Shown("battleUI.battleCompleteUI.menuContent"); });
    game.RunSeconds(0.5f);
    engine::Widget& card = game.Widget("battleUI.battleCompleteUI.card");
    ASSERT_FLOAT_EQ(card.localScale.x, 1.0f);
    // Each further tap sets the menu up again; the card stays whole and its button takes the tap.
    game.TapAt(kFloor);
    game.RunFrames(3);
    EXPECT_FLOAT_EQ(card.localScale.x, 1.0f);
    game.Tap("battleUI.battleCompleteUI.continueButton");
    EXPECT_EQ(tutorial().activeTutorialStep, TutorialStep::UseEnergy);
}

TEST_F(TutorialFlow, TheHoleLetsItsControlTakeTheTapAndTheDarknessBlocksTheRest) {
    StartNewGame();
    TapUntilStep(kFloor, TutorialStep::UpgradeGym);
    TapUntil(kFloor, [this] { return dialogue().dialogueIndex == 1; });
    ReadToTheEnd(kFloor);
    ASSERT_TRUE(Shown("tutorialManager.cutout"));
    const double gold = scene().resourceManager->goldStash;
    // Another gym's button lies under the darkness: pressing it does nothing.
    game.Tap("healthGymUI.gymButton");
    EXPECT_EQ(tutorial().activeTutorialStep, TutorialStep::UpgradeGym);
    EXPECT_EQ(scene().resourceManager->goldStash, gold);
    // The world under the darkness still takes a tap: double speed.
    game.TapAt(kFloor);
    EXPECT_TRUE(scene().gymManager->isDoubleSpeeding);
    game.Tap("incomeGymUI.gymButton");
    EXPECT_EQ(tutorial().activeTutorialStep, TutorialStep::LevelUp);
}

TEST_F(TutorialFlow, ASteadyRevealFrameAllocatesNothing) {
    StartNewGame();
    ASSERT_TRUE(dialogue().isReading);
    game.RunFrames(2);
    testing::AllocationScope scope;
    game.RunFrames(6);
    EXPECT_TRUE(dialogue().isReading);
    EXPECT_EQ(scope.Allocations(), 0);
}

}  // namespace
}  // namespace tarvokan
