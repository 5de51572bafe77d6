// Ways a new player once left a lesson with the darkening over everything and no control that moved
// it on: each is played by real input and must now leave the lesson finishable by normal play.
#include <gtest/gtest.h>

#include "core/GameplayManager.h"
#include "core/Options.h"
#include "dinosaurs/InfoScreen.h"
#include "economy/ResourceManager.h"
#include "engine/Key.h"
#include "gyms/GymManager.h"
#include "tutorial/TutorialPlay.h"

namespace tarvokan {
namespace {

using testing::kFloor;
using testing::kMenuTitle;
using testing::Roster;

// The second roster entry's egg, made ready at a total gym level of 2 (SecondEggAtGymLevelTwo).
constexpr const char* kReadyHatch = "dinoUI.dinoSelectUIs.1.hatchButton";

class TutorialTraps : public testing::TutorialPlay {
protected:
    // Whatever the shipped unlock of the second entry, here its egg is ready at a total gym level of 2,
    // a few upgrades into the tutorial.
    void SecondEggAtGymLevelTwo() {
        DinoInfo& second = game.content.dinosaurs.dinosaurs.at(1);
        second.unlockType = UnlockType::GymLevel;
        second.unlockValue = 2;
    }
    // Upgrades the player buys with gold of their own (the gold key stands for the gym's income) until
    // the second entry's egg is ready.
    void UpgradeGymsOnTheirOwn() {
        const char* buttons[] = {"healthGymUI.gymButton", "attackGymUI.gymButton", "specialGymUI.gymButton",
                                 "incomeGymUI.gymButton"};
        for (int tap = 0; tap < 200 && scene().gymManager->totalGymLevel < 2; ++tap) {
            game.PressKey(engine::Key::G);
            game.Tap(buttons[tap % 4]);
        }
        ASSERT_GE(scene().gymManager->totalGymLevel, 2);
    }
    // A game resumed at the prestige lesson, the starter a level short of its maximum.
    void StartAtThePrestigeLesson() {
        game.content.dinosaurs.startup.skipTutorial = false;
        const auto& roster = game.content.dinosaurs.dinosaurs;
        testing::StoreOwned(game.store, roster[0].dinoType, 8);
        game.store.SetEnum("activeTutorialStep", static_cast<int>(TutorialStep::Prestige));
        game.Start();
        ASSERT_FALSE(Roster(game, 0).CanPrestige());
    }
    void TrainToTheMaximum() {
        for (int key = 0; key < 30 && !Roster(game, 0).CanPrestige(); ++key) game.PressKey(engine::Key::E);
        ASSERT_TRUE(Roster(game, 0).CanPrestige());
    }
    // The lesson is on screen in an open menu and finishes by its own controls.
    void FinishThePrestigeLesson() {
        EXPECT_TRUE(menu().IsShown());
        EXPECT_TRUE(CanvasShown());
        ReadToTheEnd(kMenuTitle);
        ASSERT_TRUE(Pressable("dinoUI.dinoSelectUIs.0.prestigeButton"));
        game.Tap("dinoUI.dinoSelectUIs.0.prestigeButton");
        game.Tap("dinoUI.prestigeUI.confirmOneButton");
        ExpectStep(TutorialStep::Goodbye);
    }
};

TEST_F(TutorialTraps, AHatchDuringTheEggLessonKeepsTheMenuOpenForTheBattleLesson) {
    SecondEggAtGymLevelTwo();
    StartNewGame();
    PlayToDinoMenu();
    // In the quiet before the menu lesson the player upgrades another gym.
    UpgradeGymsOnTheirOwn();
    game.PressKey(engine::Key::E);
    ReadToTheEnd(kFloor);
    OpenMenu();
    ASSERT_EQ(step(), TutorialStep::UnlockEggs);
    ASSERT_EQ(dialogue().dialogueIndex, 0);
    // The egg's Hatch button, which came ready after the lesson locked the menu, takes no press.
    ASSERT_TRUE(Shown(kReadyHatch));
    EXPECT_FALSE(ButtonAt(kReadyHatch).interactable);
    game.Tap(kReadyHatch);
    game.RunSeconds(0.5f);
    EXPECT_FALSE(scene().gameplayManager->isEggActive);
    EXPECT_TRUE(menu().IsFullyOpen());
    TapUntilStep(kMenuTitle, TutorialStep::StartBattle);
    ASSERT_TRUE(Pressable("dinoUI.dinoSelectUIs.0.battleButton"));
    game.Tap("dinoUI.dinoSelectUIs.0.battleButton");
    ExpectStep(TutorialStep::HowToBattle);
}

TEST_F(TutorialTraps, AHatchDuringThePrestigeLessonKeepsTheMenuOpen) {
    SecondEggAtGymLevelTwo();
    StartAtThePrestigeLesson();
    UpgradeGymsOnTheirOwn();
    TrainToTheMaximum();
    OpenMenu();
    ASSERT_TRUE(CanvasShown());
    ASSERT_EQ(dialogue().dialogueIndex, 0);
    ASSERT_TRUE(Shown(kReadyHatch));
    game.Tap(kReadyHatch);
    game.RunSeconds(0.5f);
    EXPECT_FALSE(scene().gameplayManager->isEggActive);
    FinishThePrestigeLesson();
}

TEST_F(TutorialTraps, BackHidesWhenThePrestigeLessonBeginsInAnOpenMenu) {
    StartAtThePrestigeLesson();
    // The menu opened before the starter could prestige; it reaches its maximum while the menu shows.
    OpenMenu();
    ASSERT_TRUE(Shown("dinoUI.backButton"));
    EXPECT_FALSE(CanvasShown());
    TrainToTheMaximum();
    ASSERT_TRUE(CanvasShown());
    EXPECT_FALSE(Shown("dinoUI.backButton"));
    game.Tap("dinoUI.backButton");
    game.PressKey(engine::Key::Escape);
    game.RunSeconds(0.5f);
    FinishThePrestigeLesson();
}

TEST_F(TutorialTraps, ThePrestigeLessonWaitsOutTheMenusClosingSlide) {
    StartAtThePrestigeLesson();
    OpenMenu();
    // Back, and the maximum comes during the slide.
    game.Tap("dinoUI.backButton");
    ASSERT_TRUE(menu().IsShown());
    TrainToTheMaximum();
    game.RunSeconds(0.5f);
    ASSERT_FALSE(menu().IsShown());
    EXPECT_FALSE(CanvasShown());
    EXPECT_TRUE(Pressable("dinoUI.dinoButton"));
    // The lesson comes with the menu's next opening.
    OpenMenu();
    FinishThePrestigeLesson();
}

TEST_F(TutorialTraps, ThePrestigeLessonWaitsForAnOpenInfoScreenToClose) {
    StartAtThePrestigeLesson();
    OpenMenu();
    game.Tap("dinoUI.dinoSelectUIs.0.infoButton");
    ASSERT_TRUE(Shown("dinoUI.infoScreen.infoContent"));
    TrainToTheMaximum();
    // The lesson's darkening would hide the info screen's close button.
    EXPECT_FALSE(CanvasShown());
    ASSERT_TRUE(Pressable("dinoUI.infoScreen.cancelButton"));
    game.Tap("dinoUI.infoScreen.cancelButton");
    EXPECT_FALSE(Shown("dinoUI.infoScreen.infoContent"));
    FinishThePrestigeLesson();
}

TEST_F(TutorialTraps, ResumingTheMenuLessonAtTheSecondLevelShowsTheMenuButton) {
    game.content.dinosaurs.startup.skipTutorial = false;
    testing::StoreOwned(game.store, game.content.dinosaurs.dinosaurs.front().dinoType, 2);
    game.store.SetEnum("activeTutorialStep", static_cast<int>(TutorialStep::DinoMenu));
    game.Start();
    ASSERT_TRUE(CanvasShown());
    EXPECT_TRUE(Shown("dinoUI.dinoButton"));
    ReadToTheEnd(kFloor);
    OpenMenu();
    ExpectStep(TutorialStep::UnlockEggs);
}

TEST_F(TutorialTraps, TheSettingsOpenOverALessonAndTheirTapsAreNotTheDialogues) {
    StartNewGame();
    // The first moment a line is being revealed while the gear can be pressed.
    for (int action = 0; action < 2000 && !(dialogue().isReading && Pressable("headerCanvas.optionsButton")); ++action) {
        PlayOn();
    }
    ASSERT_TRUE(dialogue().isReading && Pressable("headerCanvas.optionsButton"));
    const int line = dialogue().dialogueIndex;
    const TutorialStep lesson = step();
    game.Tap("headerCanvas.optionsButton");
    ASSERT_TRUE(scene().options->IsOpen());
    // Drawn above the lesson, every switch takes its press; none of them reads the guide's line on.
    EXPECT_TRUE(Pressable("options.musicToggle"));
    game.Tap("options.musicToggle");
    EXPECT_TRUE(scene().options->IsMusicMuted());
    game.Tap("options.musicToggle");
    game.TapAt(game.Widget("options.title").CanvasRect().Center());
    ASSERT_TRUE(Pressable("options.closeButton"));
    game.Tap("options.closeButton");
    EXPECT_FALSE(scene().options->IsOpen());
    EXPECT_EQ(step(), lesson);
    EXPECT_EQ(dialogue().dialogueIndex, line);
    EXPECT_TRUE(dialogue().isReading);
    // Back on the lesson, a tap reads on as before.
    game.TapAt(kFloor);
    EXPECT_FALSE(dialogue().isReading);
}

}  // namespace
}  // namespace tarvokan
