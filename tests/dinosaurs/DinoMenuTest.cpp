/*
 * Drives the dinosaur menu of a running game and reads the result back from its widgets, cameras
 * and flags. The fixture gives three locked dinosaurs known unlock conditions before the game
 * starts. A typical test opens the menu by tapping, writes a gym level, a win count or a health
 * value straight into the game, and has the entries refreshed before it reads them. Slides take
 * time, so the tests run part of a second after opening or closing. The drag and wheel tests feed
 * the pointer one frame at a time instead of using the harness's taps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battles/BattleManager.h"
#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/PrestigeUI.h"
#include "dinosaurs/TestSupport.h"
#include "engine/AllocationCounter.h"
#include "engine/UiEventSystem.h"
#include "gyms/GymManager.h"
#include "harness/TestGame.h"
#include "tutorial/TutorialManager.h"
#include "ui/ShortScale.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

// A game on the shipped content with the first three locked entries set to one unlock kind each.
class DinoMenu : public ::testing::Test {
protected:
    // The conditions go into the content before Start, so that the game is set up with them: gym
    // level 3 for entry 1, five battles for entry 2 and 120 minutes for entry 3. Entry 0 is the
    // starter and is left as it is.
    void SetUp() override {
        auto& roster = game.content.dinosaurs.dinosaurs;
        roster[1].unlockType = UnlockType::GymLevel;
        roster[1].unlockValue = 3;
        roster[2].unlockType = UnlockType::BattlesWon;
        roster[2].unlockValue = 5;
        roster[3].unlockType = UnlockType::PlayTime;
        roster[3].unlockValue = 120;
        game.Start();
        game.RunFrames(2);
    }

    Scene& scene() { return game.scene(); }
    DinoUI& menu() { return *scene().uiManager->dinoUI; }
    Dinosaur& dino(int i) { return *scene().dinoManager->availableDinosaurs[static_cast<std::size_t>(i)]; }
    // Builds the widget path of a field in one entry: Entry(1, "hatchButton") gives
    // "dinoUI.dinoSelectUIs.1.hatchButton".
    static std::string Entry(int i, const std::string& field) {
        return "dinoUI.dinoSelectUIs." + std::to_string(i) + "." + field;
    }
    // Follows the active flags up the widget tree and takes no account of whether the canvas is
    // enabled. A prestige button therefore reads as shown even before the menu has been opened.
    bool Shown(const std::string& path) { return game.Widget(path).ActiveInHierarchy(); }

    // The 0.3 seconds outlast the slide, so a test that goes on from here finds the panel at rest
    // and the gym camera already switched.
    void OpenMenu() {
        game.Tap("dinoUI.dinoButton");
        game.RunSeconds(0.3f);
    }
    void CloseMenu() {
        game.Tap("dinoUI.backButton");
        game.RunSeconds(0.3f);
    }
    // Experience enough for every level to the maximum.
    void MaxOut(int i) { dino(i).GainExperience(1e30); }
    // Takes the short way to ownership, with no unlock condition met and no egg opened.
    void Own(int i) { scene().dinoManager->SpawnDinosaur(dino(i).dinoInfo.dinoType); }

    harness::TestGame game;
};

TEST_F(DinoMenu, BackButtonClosesAfterTheSlideWithTheCameraOnAtOnce) {
    GameplayManager& gameplay = *scene().gameplayManager;
    ASSERT_FALSE(scene().uiManager->dinoCanvas->enabled);
    ASSERT_TRUE(gameplay.mainCam->enabled);
    EXPECT_EQ(menu().Owner().localPosition, menu().dinoUIStartPoint->localPosition);

    game.Tap("dinoUI.dinoButton");
    // Read straight after the tap, before the slide is over: the canvas is on and the menu counts
    // as active, while the button that opened it is already locked against a second press.
    EXPECT_TRUE(scene().uiManager->dinoCanvas->enabled);
    EXPECT_TRUE(gameplay.isDinoMenuActive);
    EXPECT_FALSE(menu().dinoButton->interactable);
    // The gym stays on camera while the panel slides in.
    EXPECT_TRUE(gameplay.mainCam->enabled);
    game.RunSeconds(0.3f);
    EXPECT_FALSE(gameplay.mainCam->enabled);
    EXPECT_EQ(menu().Owner().localPosition, glm::vec3(0.0f));

    game.Tap("dinoUI.backButton");
    // The camera returns with the tap, so the gym is on camera behind the panel as it slides away.
    // The canvas and the active flag have to hold until the slide ends, or the panel would vanish
    // halfway.
    EXPECT_TRUE(gameplay.mainCam->enabled);
    EXPECT_TRUE(scene().uiManager->dinoCanvas->enabled);
    EXPECT_TRUE(gameplay.isDinoMenuActive);
    game.RunSeconds(0.3f);
    EXPECT_FALSE(scene().uiManager->dinoCanvas->enabled);
    EXPECT_FALSE(gameplay.isDinoMenuActive);
    EXPECT_TRUE(menu().dinoButton->interactable);
    EXPECT_EQ(menu().Owner().localPosition, menu().dinoUIStartPoint->localPosition);
}

TEST_F(DinoMenu, FilmingForAnAdKeepsTheGymCameraOn) {
    // Set before the menu opens, because the end of the opening slide is where the camera would
    // otherwise go off.
    scene().gameplayManager->filmingForAd = true;
    OpenMenu();
    EXPECT_TRUE(scene().gameplayManager->mainCam->enabled);
    EXPECT_TRUE(scene().gameplayManager->isDinoMenuActive);
}

TEST_F(DinoMenu, ClosingTowardAnEggLeavesTheCameraOffUntilTheRosterReturnsToTheGym) {
    scene().gymManager->totalGymLevel = 3;
    OpenMenu();
    ASSERT_TRUE(Shown(Entry(1, "hatchButton")));
    // Called directly with false in place of a tap on the back button. The canvas and the active
    // flag end up as after a normal close, and the camera is what differs.
    menu().HideDinoMenu(false);
    game.RunSeconds(0.3f);
    EXPECT_FALSE(scene().gameplayManager->mainCam->enabled);
    EXPECT_FALSE(scene().uiManager->dinoCanvas->enabled);
    EXPECT_FALSE(scene().gameplayManager->isDinoMenuActive);
}

TEST_F(DinoMenu, HatchingAnOfferedEggOwnsTheDinosaurAndReturnsToTheGym) {
    // Meets the condition of entry 1 exactly. No refresh is asked for, so the entry has to offer
    // its egg by the time the menu is open.
    scene().gymManager->totalGymLevel = 3;
    OpenMenu();
    game.Tap(Entry(1, "hatchButton"));
    game.RunSeconds(0.3f);
    // The button opens the egg over the gym; hatching it and continuing makes the dinosaur owned.
    EXPECT_TRUE(scene().gameplayManager->isEggActive);
    EXPECT_FALSE(scene().gameplayManager->mainCam->enabled);
    // The tap has closed the menu and opened the egg, but ownership waits for the hatching below.
    // The camera also stays off until then.
    EXPECT_FALSE(dino(1).isUnlocked);
    tarvokan::testing::HatchOpenEgg(game);
    EXPECT_TRUE(dino(1).isUnlocked);
    EXPECT_FALSE(scene().uiManager->dinoCanvas->enabled);
    EXPECT_FALSE(scene().gameplayManager->isEggActive);
    EXPECT_TRUE(scene().gameplayManager->mainCam->enabled);

    OpenMenu();
    EXPECT_TRUE(Shown(Entry(1, "unlockedGO")));
    EXPECT_FALSE(Shown(Entry(1, "lockedGO")));
    EXPECT_EQ(game.TextOf(Entry(1, "nameTMP")), dino(1).dinoInfo.dinoName);
}

TEST_F(DinoMenu, OwnedEntryShowsLevelStatsExperienceAndRarityColours) {
    Dinosaur& starter = dino(0);
    // Half the requirement plus a half stays short of the next level: with a requirement of 10 it
    // adds 5.5. The bar is then partly filled and the level stays put.
    starter.GainExperience(starter.requiredXP / 2.0 + 0.5);
    OpenMenu();
    EXPECT_TRUE(Shown(Entry(0, "unlockedGO")));
    EXPECT_FALSE(Shown(Entry(0, "lockedGO")));
    EXPECT_EQ(game.TextOf(Entry(0, "nameTMP")), starter.dinoInfo.dinoName);
    // Levels count from 0 in the game and from 1 on screen.
    EXPECT_EQ(game.TextOf(Entry(0, "levelTMP")), "Lvl " + std::to_string(starter.currentLevel + 1));
    const StatGroup& stats = starter.currentStats;
    EXPECT_EQ(game.TextOf(Entry(0, "healthStatTMP")), ShortScale::ParseDouble(stats.healthStat, 1, 1000.0, true));
    EXPECT_EQ(game.TextOf(Entry(0, "attackStatTMP")), ShortScale::ParseDouble(stats.attackStat, 1, 1000.0, true));
    EXPECT_EQ(game.TextOf(Entry(0, "specialStatTMP")), ShortScale::ParseDouble(stats.specialStat, 1, 1000.0, true));
    EXPECT_EQ(game.TextOf(Entry(0, "incomeStatTMP")), ShortScale::ParseDouble(stats.incomeStat, 1, 1000.0, true));
    EXPECT_EQ(game.TextOf(Entry(0, "levelProgressTMP")),
              ShortScale::ParseDouble(starter.currentXP, 1, 1000.0, true) + " / " +
                  ShortScale::ParseDouble(starter.requiredXP, 1, 1000.0, true));
    const auto& slider = static_cast<engine::Slider&>(game.Widget(Entry(0, "levelProgressSlider")));
    // The slider holds a float and the ratio is a double, so they are compared with a small
    // tolerance.
    EXPECT_NEAR(slider.value, starter.currentXP / starter.requiredXP, 1e-5);
    EXPECT_GT(slider.value, 0.0f);

    // Rarity 0: the menu's green.
    const engine::Color background = engine::Color::FromHex(0x6b8f71);
    const auto& tile = static_cast<engine::Image&>(game.Widget(Entry(0, "background")));
    EXPECT_NEAR(tile.color.r, background.r, 1e-3);
    EXPECT_NEAR(tile.color.g, background.g, 1e-3);
    EXPECT_NEAR(tile.color.b, background.b, 1e-3);
    EXPECT_TRUE(static_cast<engine::Button&>(game.Widget(Entry(0, "battleButton"))).interactable);
    EXPECT_FALSE(Shown(Entry(0, "prestigeButton")));
}

TEST_F(DinoMenu, AnEntryAtItsMaximumShowsAFullBarNotTheLeftoverExperience) {
    Dinosaur& starter = dino(0);
    MaxOut(0);
    // At the maximum level the surplus stays in currentXP. Without a surplus the checks below
    // would pass even if the entry showed the raw figure.
    ASSERT_GT(starter.currentXP, starter.requiredXP);
    OpenMenu();
    const std::string required = ShortScale::ParseDouble(starter.requiredXP, 1, 1000.0, true);
    EXPECT_EQ(game.TextOf(Entry(0, "levelProgressTMP")), required + " / " + required);
    EXPECT_FLOAT_EQ(static_cast<engine::Slider&>(game.Widget(Entry(0, "levelProgressSlider"))).value, 1.0f);
}

TEST_F(DinoMenu, HealthRowShowsOnlyBelowFullHealth) {
    Dinosaur& starter = dino(0);
    OpenMenu();
    EXPECT_FALSE(Shown(Entry(0, "currentHealthGO")));

    const double maximum = starter.currentStats.healthStat;
    starter.currentHealth = maximum / 4.0;
    // The health was written straight into the field, so the entry is told to read it again. A
    // quarter of the maximum should put the slider at 0.25.
    scene().dinoManager->RefreshDinoUI();
    game.RunSeconds(0.3f);
    EXPECT_TRUE(Shown(Entry(0, "currentHealthGO")));
    EXPECT_EQ(game.TextOf(Entry(0, "currentHealthTMP")), ShortScale::ParseDouble(maximum / 4.0, 1, 1000.0, true) +
                                                             " / " + ShortScale::ParseDouble(maximum, 1, 1000.0, true));
    EXPECT_NEAR(static_cast<engine::Slider&>(game.Widget(Entry(0, "currentHealthSlider"))).value, 0.25f, 1e-5);

    starter.currentHealth = maximum;
    scene().dinoManager->RefreshDinoUI();
    EXPECT_FALSE(Shown(Entry(0, "currentHealthGO")));
}

TEST_F(DinoMenu, GymLevelEggShowsTheLevelToReachThenIsOffered) {
    OpenMenu();
    EXPECT_TRUE(Shown(Entry(1, "lockedGO")));
    EXPECT_TRUE(Shown(Entry(1, "gymLevelUnlockGO")));
    EXPECT_FALSE(Shown(Entry(1, "battlesUnlockGO")));
    // The condition is level 3 counted from 0, which the player sees as level 4.
    EXPECT_EQ(game.TextOf(Entry(1, "gymLevelsRemainingTMP")), "4");
    EXPECT_TRUE(Shown(Entry(1, "questionMark")));
    EXPECT_FALSE(Shown(Entry(1, "hatchButton")));
    // An egg that isn't on offer is drawn as a black shape. It takes on its shell colour together
    // with the hatch button.
    EXPECT_EQ(static_cast<engine::Image&>(game.Widget(Entry(1, "eggImage"))).color, (engine::Color{0, 0, 0, 1}));

    // One level short of the condition, to pin the edge: 2 offers nothing and 3 offers the egg.
    scene().gymManager->totalGymLevel = 2;
    scene().dinoManager->RefreshDinoUI();
    EXPECT_FALSE(Shown(Entry(1, "hatchButton")));

    scene().gymManager->totalGymLevel = 3;
    scene().dinoManager->RefreshDinoUI();
    EXPECT_TRUE(Shown(Entry(1, "hatchButton")));
    EXPECT_FALSE(Shown(Entry(1, "questionMark")));
    EXPECT_FALSE(Shown(Entry(1, "gymLevelUnlockGO")));
    EXPECT_EQ(static_cast<engine::Image&>(game.Widget(Entry(1, "eggImage"))).color, dino(1).dinoInfo.eggSprite.shell);
    EXPECT_TRUE(menu().dinoSelectUIs[1]->eggAvailable);
}

TEST_F(DinoMenu, BattlesEggCountsDownThroughVictories) {
    OpenMenu();
    EXPECT_TRUE(Shown(Entry(2, "battlesUnlockGO")));
    EXPECT_EQ(game.TextOf(Entry(2, "battlesRemainingTMP")), "5");
    // The row shows what is left, 5 - 1 = 4. At five wins nothing is left, and the row gives way
    // to the hatch button.
    scene().battleManager->battlesWon = 1;
    scene().dinoManager->RefreshDinoUI();
    EXPECT_EQ(game.TextOf(Entry(2, "battlesRemainingTMP")), "4");
    scene().battleManager->battlesWon = 5;
    scene().dinoManager->RefreshDinoUI();
    EXPECT_FALSE(Shown(Entry(2, "battlesUnlockGO")));
    EXPECT_TRUE(Shown(Entry(2, "hatchButton")));
}

TEST_F(DinoMenu, PlayTimeEggCountsDownByTheMinuteOnlyWhileTheMenuIsShown) {
    OpenMenu();
    EXPECT_TRUE(Shown(Entry(3, "playTimeUnlockGO")));
    EXPECT_FALSE(Shown(Entry(3, "unknownUnlockGO")));
    EXPECT_EQ(game.TextOf(Entry(3, "playTimeRemainingTMP")), "02h00m");

    // The event carries the total minutes played, not a step: 120 - 1 = 119 minutes, shown as
    // 01h59m.
    scene().gameplayManager->OnMinutePlayed.Raise(1);
    EXPECT_EQ(game.TextOf(Entry(3, "playTimeRemainingTMP")), "01h59m");

    CloseMenu();
    // With the menu closed the tick for minute 2 is ignored, so the text stays at 01h59m and
    // doesn't move on to 01h58m.
    scene().gameplayManager->OnMinutePlayed.Raise(2);
    EXPECT_EQ(game.TextOf(Entry(3, "playTimeRemainingTMP")), "01h59m");

    OpenMenu();
    scene().gameplayManager->OnMinutePlayed.Raise(120);
    EXPECT_FALSE(Shown(Entry(3, "playTimeUnlockGO")));
    EXPECT_TRUE(Shown(Entry(3, "hatchButton")));
    // Once offered, the egg ignores later ticks and refreshes.
    scene().gameplayManager->OnMinutePlayed.Raise(121);
    scene().dinoManager->RefreshDinoUI();
    EXPECT_TRUE(Shown(Entry(3, "hatchButton")));
    EXPECT_FALSE(Shown(Entry(3, "playTimeUnlockGO")));
}

TEST(DinoMenuPlayTime, FormatsHoursAndMinutesWithAtLeastTwoDigits) {
    const struct {
        int minutes;
        const char* text;
    } cases[] = {{0, "00h00m"}, {1, "00h01m"}, {59, "00h59m"}, {90, "01h30m"}, {120, "02h00m"}, {6000, "100h00m"}};
    // One string serves every case, so the formatter has to replace what it held and not add to
    // it. The last case, 6000 / 60 = 100 hours, shows that the hours may grow past two digits.
    std::string out;
    for (const auto& c : cases) {
        DinoSelectUI::FormatPlayTimeString(c.minutes, out);
        EXPECT_EQ(out, c.text) << c.minutes;
    }
}

TEST_F(DinoMenu, DuringTheTutorialThePlayTimeRowIsUnknownUntilTheTutorialEnds) {
    // Switched off before the menu opens, so that the entries are shown as they are during a
    // tutorial.
    scene().tutorialManager->skipTutorial = false;
    OpenMenu();
    EXPECT_TRUE(Shown(Entry(3, "unknownUnlockGO")));
    EXPECT_FALSE(Shown(Entry(3, "playTimeUnlockGO")));
    // The other kinds show their conditions as usual.
    EXPECT_TRUE(Shown(Entry(1, "gymLevelUnlockGO")));

    // Stands in for the end of the tutorial. Entry 3 swaps its unknown row for the play time, and
    // entry 1, which showed its condition all along, must not gain an unknown row.
    menu().RefreshTutorialCompleteUI();
    EXPECT_TRUE(Shown(Entry(3, "playTimeUnlockGO")));
    EXPECT_FALSE(Shown(Entry(3, "unknownUnlockGO")));
    EXPECT_FALSE(Shown(Entry(1, "unknownUnlockGO")));
}

TEST_F(DinoMenu, PrestigeBadgeAndPrestigeAllFollowTheCountOfReadyDinosaurs) {
    // The count, the badge and the entry's button follow as soon as the maximum is reached, with
    // the menu still closed.
    MaxOut(0);
    EXPECT_EQ(menu().numPrestigesReady, 1);
    EXPECT_TRUE(menu().prestigeReadyGO->ActiveSelf());
    // With one dinosaur ready the prestige-all button stays hidden. It takes a second one to bring
    // it up.
    EXPECT_FALSE(menu().prestigeAllGO->ActiveSelf());
    EXPECT_TRUE(Shown(Entry(0, "prestigeButton")));

    Own(1);
    MaxOut(1);
    EXPECT_EQ(menu().numPrestigesReady, 2);
    EXPECT_TRUE(menu().prestigeAllGO->ActiveSelf());
    EXPECT_EQ(game.TextOf("dinoUI.prestigeUI.prestigeAllButtonTMP"), "Prestige 2");

    // Prestiging one of them through its entry hides the prestige-all button and keeps the badge.
    OpenMenu();
    game.Tap(Entry(0, "prestigeButton"));
    game.Tap("dinoUI.prestigeUI.confirmOneButton");
    EXPECT_EQ(dino(0).numPrestiges, 1);
    EXPECT_EQ(menu().numPrestigesReady, 1);
    EXPECT_FALSE(menu().prestigeAllGO->ActiveSelf());
    EXPECT_TRUE(menu().prestigeReadyGO->ActiveSelf());
    EXPECT_FALSE(Shown(Entry(0, "prestigeButton")));
    EXPECT_EQ(game.TextOf(Entry(0, "levelTMP")), "Lvl 1");
    // The label follows the count even while the button it belongs to is hidden.
    EXPECT_EQ(game.TextOf("dinoUI.prestigeUI.prestigeAllButtonTMP"), "Prestige 1");

    game.Tap(Entry(1, "prestigeButton"));
    game.Tap("dinoUI.prestigeUI.confirmOneButton");
    EXPECT_EQ(menu().numPrestigesReady, 0);
    EXPECT_FALSE(menu().prestigeReadyGO->ActiveSelf());
}

TEST_F(DinoMenu, PrestigeAllThroughTheMenuPrestigesEveryReadyDinosaur) {
    Own(1);
    Own(2);
    MaxOut(0);
    MaxOut(1);
    MaxOut(2);
    dino(2).currentLevel = 3;  // one below its maximum is left alone
    OpenMenu();
    // Dinosaur 2 was counted when it reached its maximum, and writing its level back afterwards
    // raises no recount, so the label still says 3. Confirming goes by each dinosaur's own level,
    // which is why two are prestiged and the third is not.
    EXPECT_EQ(game.TextOf("dinoUI.prestigeUI.prestigeAllButtonTMP"), "Prestige 3");
    game.Tap("dinoUI.prestigeAllGO");
    EXPECT_TRUE(Shown("dinoUI.prestigeUI.prestigeContentGO"));
    // One panel serves both questions, so opening it for all has to show the part for all and hide
    // the part for one.
    EXPECT_TRUE(Shown("dinoUI.prestigeUI.prestigeAllGO"));
    EXPECT_FALSE(Shown("dinoUI.prestigeUI.prestigeOneGO"));
    game.Tap("dinoUI.prestigeUI.confirmAllButton");
    EXPECT_FALSE(Shown("dinoUI.prestigeUI.prestigeContentGO"));
    EXPECT_EQ(dino(0).numPrestiges, 1);
    EXPECT_EQ(dino(1).numPrestiges, 1);
    EXPECT_EQ(dino(2).numPrestiges, 0);
    EXPECT_FALSE(menu().prestigeAllGO->ActiveSelf());
}

TEST_F(DinoMenu, TutorialHoldsBackPrestigeAllUntilALaterDinosaurIsReadyAfterIt) {
    menu().isTutorialActive = true;
    Own(1);
    Own(2);
    MaxOut(0);
    MaxOut(1);
    EXPECT_EQ(menu().numPrestigesReady, 2);
    EXPECT_TRUE(menu().prestigeReadyGO->ActiveSelf());
    EXPECT_FALSE(menu().prestigeAllGO->ActiveSelf());

    menu().ToggleTutorialActive(false);
    // The third dinosaur gets ready after the tutorial has ended. The button then appears and
    // counts the two that got ready while it was held back, giving 3.
    MaxOut(2);
    EXPECT_TRUE(menu().prestigeAllGO->ActiveSelf());
    EXPECT_EQ(game.TextOf("dinoUI.prestigeUI.prestigeAllButtonTMP"), "Prestige 3");
}

TEST_F(DinoMenu, InteractivitySwitchLocksTheEntriesButtons) {
    // Gives entry 0 a usable prestige button. The switch changes that button only on entries that
    // can prestige, so entry 1 serves as the contrast.
    MaxOut(0);
    OpenMenu();
    menu().ToggleDinoSelectInteractivity(false);
    EXPECT_FALSE(static_cast<engine::Button&>(game.Widget(Entry(0, "battleButton"))).interactable);
    auto& info = static_cast<engine::Button&>(game.Widget(Entry(0, "infoButton")));
    auto& prestige = static_cast<engine::Button&>(game.Widget(Entry(0, "prestigeButton")));
    auto& otherPrestige = static_cast<engine::Button&>(game.Widget(Entry(1, "prestigeButton")));
    EXPECT_FALSE(info.interactable);
    EXPECT_FALSE(prestige.interactable);
    // An entry that cannot prestige keeps its prestige button as it was.
    EXPECT_TRUE(otherPrestige.interactable);
    // A tap on the locked button has to open nothing. The same tap is repeated after unlocking to
    // show that it would have worked.
    game.Tap(Entry(0, "infoButton"));
    EXPECT_FALSE(Shown("dinoUI.infoScreen.infoContent"));

    menu().ToggleDinoSelectInteractivity(true);
    EXPECT_TRUE(info.interactable);
    EXPECT_TRUE(prestige.interactable);
    EXPECT_TRUE(static_cast<engine::Button&>(game.Widget(Entry(0, "battleButton"))).interactable);
    game.Tap(Entry(0, "infoButton"));
    EXPECT_TRUE(Shown("dinoUI.infoScreen.infoContent"));
}

TEST_F(DinoMenu, BattleButtonStartsALevelAppropriateBattleToTheBattleMusic) {
    OpenMenu();
    // Forgets the sounds made so far, so that front() below is the first one after the battle
    // button is tapped.
    game.audio.played.clear();
    game.Tap(Entry(0, "battleButton"));
    BattleManager& battle = *scene().battleManager;
    EXPECT_EQ(battle.playerDinosaur, &dino(0));
    ASSERT_NE(battle.enemyDinosaur, nullptr);
    EXPECT_TRUE(scene().uiManager->battleCanvas->enabled);
    EXPECT_EQ(scene().musicPlaylist.CurrentPlaylist(), "Battle Music");
    ASSERT_FALSE(game.audio.played.empty());
    EXPECT_EQ(game.audio.played.front().variation, "BattleStart");
    // Closing toward a battle leaves the gym camera off and the gym not re-entered.
    game.RunSeconds(0.3f);
    EXPECT_FALSE(scene().uiManager->dinoCanvas->enabled);
    EXPECT_FALSE(scene().gameplayManager->mainCam->enabled);
    EXPECT_TRUE(battle.battleCam->enabled);
}

TEST_F(DinoMenu, ListScrollsWithinItsContentAndTheSwitchStopsIt) {
    OpenMenu();
    engine::ScrollView& list = *menu().dinoScrollRect;
    // The furthest the list may scroll is the content's height less the height of the view:
    // content of 3000 in a view of 1200 would stop at 1800.
    const float bottom = list.contentHeight - list.size.y;
    ASSERT_GT(bottom, 0.0f);
    const engine::Widget& last = game.Widget(Entry(9, "lockedGO"));
    EXPECT_FALSE(list.CanvasRect().Contains(last.CanvasRect().Center()));

    // Written far past the end, to be pulled back to the limit by the next frame. The content
    // moves by the same amount the other way, which brings the last entry into view.
    list.scrollOffset = 1e6f;
    game.RunFrame();
    EXPECT_FLOAT_EQ(list.scrollOffset, bottom);
    EXPECT_FLOAT_EQ(menu().scrollRectContentTrans->localPosition.y, -bottom);
    EXPECT_TRUE(list.CanvasRect().Contains(last.CanvasRect().Center()));

    menu().ToggleScrollRect(false);
    EXPECT_FALSE(list.scrollEnabled);
    menu().ToggleScrollRect(true);
    EXPECT_TRUE(list.scrollEnabled);

    // Set-up starts the list at the top again.
    menu().SetupDinoUI(scene().dinoManager->availableDinosaurs);
    EXPECT_FLOAT_EQ(list.scrollOffset, 0.0f);
    EXPECT_FLOAT_EQ(menu().scrollRectContentTrans->localPosition.y, 0.0f);
}

TEST_F(DinoMenu, SetupWithAnotherNumberOfDinosaursPairsNothing) {
    // Three dinosaurs for a longer list of entries. The set-up has to log the mismatch and leave
    // the earlier pairing whole in both directions, entry to dinosaur and dinosaur to entry.
    std::vector<Dinosaur*> fewer(scene().dinoManager->availableDinosaurs.begin(),
                                 scene().dinoManager->availableDinosaurs.begin() + 3);
    DinoSelectUI* first = menu().dinoSelectUIs[0];
    Dinosaur* paired = first->associatedDinosaur;
    menu().SetupDinoUI(fewer);
    EXPECT_TRUE(game.log.Contains("Dino Select UIs do not equal the number of passedDinosaurs"));
    EXPECT_EQ(first->associatedDinosaur, paired);
    EXPECT_EQ(dino(0).dinoSelectUI, first);
}

TEST_F(DinoMenu, FramesWithTheMenuOpenAllocateNothingOnceWarm) {
    OpenMenu();
    // Long enough for experience-bar fills, which refresh every entry while the menu is shown.
    game.RunSeconds(20.0f);
    // Copied before the scope opens, since copying a string may allocate. The copy also shows at
    // the end that the text changed, so that a run without a refresh can't pass.
    const std::string before = game.TextOf(Entry(0, "levelProgressTMP"));
    tarvokan::testing::AllocationScope scope;
    game.RunSeconds(20.0f);
    // Read before the checks below, which build path strings of their own.
    const long allocations = scope.Allocations();
    EXPECT_EQ(allocations, 0);
    EXPECT_NE(game.TextOf(Entry(0, "levelProgressTMP")), before) << "no refresh happened while measuring";
}

// One frame with the mouse at `at`, its button held or not, as the front end feeds it.
void PointerFrame(harness::TestGame& game, glm::vec2 at, bool held) {
    engine::Input& input = game.scene().input;
    // BeginFrame opens the frame's input, so it comes before the new position and button. The
    // mouse is mirrored as a touch once both are set, and the scene then runs on the finished
    // input.
    input.BeginFrame();
    input.SetMousePosition(at);
    input.SetMouseButton(0, held);
    input.MirrorMouseAsTouch();
    game.scene().RunFrame(harness::TestGame::kStep);
}

TEST(DinoMenuDrag, ADragFromAnEntrysButtonScrollsOrNotButNeverPressesItAndAShortTapStillDoes) {
    struct Button {
        const char* path;
        // Makes the button show: a dinosaur at its maximum can prestige, a reached gym level offers the egg.
        bool maxOutStarter;
        // The gym level to set before the menu opens, where 0 leaves it alone.
        int gymLevel;
    };
    const Button buttons[] = {{"dinoUI.dinoSelectUIs.0.battleButton", false, 0},
                              {"dinoUI.dinoSelectUIs.0.infoButton", false, 0},
                              {"dinoUI.dinoSelectUIs.0.prestigeButton", true, 0},
                              {"dinoUI.dinoSelectUIs.1.hatchButton", false, 3}};
    struct Gesture {
        const char* name;
        // Offsets from the button's centre, one a frame after the press; the release is at the last.
        std::vector<glm::vec2> path;
        // Whether letting go at the end of the path should press the button.
        bool clicks;
    };
    // The second path ends where it began, so the release is over the button and still must not
    // click: having dragged is what counts, not the place of release. The third ends 10 units from
    // the centre, as 6 and 8 make 10, and is still a tap.
    const Gesture gestures[] = {
        {"up the list", {{0, -60}, {0, -120}, {0, -180}, {0, -240}}, false},
        {"away and back onto the button", {{0, -60}, {0, -120}, {0, -60}, {0, 0}}, false},
        {"a short tap that wobbles", {{4, -6}, {6, -8}}, true},
    };
    for (const Button& button : buttons) {
        for (const bool scrolling : {true, false}) {
            for (const Gesture& gesture : gestures) {
                SCOPED_TRACE(std::string(button.path) + (scrolling ? ", scrolling on, " : ", scrolling off, ") +
                             gesture.name);
                // A fresh game each time: a click does what it does (a battle, an egg) to the one it hits.
                auto game = std::make_unique<harness::TestGame>();
                game->content.dinosaurs.dinosaurs[1].unlockType = UnlockType::GymLevel;
                game->content.dinosaurs.dinosaurs[1].unlockValue = 3;
                game->Start();
                game->RunFrame();
                Scene& scene = game->scene();
                if (button.maxOutStarter) scene.dinoManager->availableDinosaurs[0]->GainExperience(1e30);
                if (button.gymLevel > 0) scene.gymManager->totalGymLevel = button.gymLevel;
                game->Tap("dinoUI.dinoButton");
                game->RunSeconds(0.3f);
                DinoUI& menu = *scene.uiManager->dinoUI;
                menu.ToggleScrollRect(scrolling);
                auto& pressed = static_cast<engine::Button&>(game->Widget(button.path));
                ASSERT_TRUE(pressed.ActiveInHierarchy());
                ASSERT_TRUE(pressed.interactable);
                int clicks = 0;
                // Counts beside the button's own handlers, which still run.
                const engine::Subscription counting = pressed.onClick.Subscribe([&clicks] { ++clicks; });

                const glm::vec2 centre = pressed.CanvasRect().Center();
                // Makes sure that the press will land on this button. With something lying over
                // it, the cases that expect no click would pass without testing anything.
                ASSERT_EQ(scene.uiEvents->HitTest(centre), &pressed);
                PointerFrame(*game, centre, true);
                float furthest = 0.0f;
                for (std::size_t i = 0; i < gesture.path.size(); ++i) {
                    // The button is held at each point but the last. With four offsets the first
                    // three frames are held and the fourth releases.
                    PointerFrame(*game, centre + gesture.path[i], i + 1 < gesture.path.size());
                    // The largest offset is kept because the path that comes back takes the list
                    // back with it, and the final offset would hide that it had moved.
                    furthest = std::max(furthest, menu.dinoScrollRect->scrollOffset);
                }
                game->RunFrame();
                EXPECT_EQ(clicks, gesture.clicks ? 1 : 0);
                if (!gesture.clicks) {
                    // The list went with the finger while it could, and not at all while it could not.
                    EXPECT_EQ(furthest > 100.0f, scrolling) << furthest;
                }
            }
        }
    }
}

TEST_F(DinoMenu, TheWheelOverTheOpenMenuScrollsItsListAndNotTheCamera) {
    OpenMenu();
    engine::ScrollView& list = *menu().dinoScrollRect;
    // Noted before any turn of the wheel and compared after each case, as a wheel that reached the
    // camera would change it.
    const float fieldOfView = scene().gameplayManager->mainCam->fieldOfView;
    // Runs one frame with the mouse at the given point and the wheel turned by the given notches.
    // Negative notches move the list down towards its later entries.
    auto wheel = [&](float notches, glm::vec2 at) {
        engine::Input& input = scene().input;
        input.BeginFrame();
        input.SetMousePosition(at);
        input.SetScrollDelta(notches);
        input.MirrorMouseAsTouch();
        scene().RunFrame(harness::TestGame::kStep);
    };
    const glm::vec2 overList = list.CanvasRect().Center();
    const glm::vec2 overButton = game.Widget(Entry(0, "infoButton")).CanvasRect().Center();
    struct Case {
        const char* name;
        float notches;
        glm::vec2 at;
        bool scrolling;
        float offset;
    };
    // Works the expected offsets out in wheel steps: two notches give 2, with scrolling off it
    // stays at 2, one notch back gives 1, and five more would give -4 but stop at 0.
    const float step = engine::UiEventSystem::kWheelScrollStep;
    // Each case starts where the one before left the list.
    const Case cases[] = {
        {"two notches towards the player", -2.0f, overList, true, 2.0f * step},
        {"with scrolling off", -2.0f, overList, false, 2.0f * step},
        {"one away, over a button of an entry", 1.0f, overButton, true, step},
        {"past the top", 5.0f, overList, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu().ToggleScrollRect(c.scrolling);
        wheel(c.notches, c.at);
        EXPECT_FLOAT_EQ(list.scrollOffset, c.offset);
        // The content hangs from contentTop and moves against the offset, so at offset 0 it is
        // back at its top position.
        EXPECT_FLOAT_EQ(menu().scrollRectContentTrans->localPosition.y, menu().contentTop - c.offset);
        EXPECT_EQ(scene().gameplayManager->mainCam->fieldOfView, fieldOfView);
    }
}

}  // namespace
}  // namespace tarvokan
