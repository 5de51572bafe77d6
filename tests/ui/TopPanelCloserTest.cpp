// Escape as the player uses it: the real panels, their own close controls, the locks on them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battles/BattleManager.h"
#include "core/Options.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/PrestigeUI.h"
#include "dinosaurs/TestSupport.h"
#include "harness/TestGame.h"
#include "services/AdCardUI.h"
#include "services/ReviewPrompt.h"
#include "ui/AwayCardUI.h"
#include "ui/TopPanelCloser.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

using harness::TestGame;

// The path is looked up again on each call, so the answer reflects the widget's state at that
// moment and can be compared before and after a key press.
bool Shown(TestGame& game, const std::string& path) { return IsShownOnScreen(game.Widget(path)); }

// Time runs on after the tap so that callers can go straight on to tap controls inside the menu.
void OpenMenu(TestGame& game) {
    game.Tap("dinoUI.dinoButton");
    game.RunSeconds(0.3f);
}

// Roster entry 0, which the tests use together with the widgets under dinoUI.dinoSelectUIs.0.
// Experience given here must belong to the dinosaur whose buttons are then tapped.
Dinosaur& Starter(TestGame& game) { return testing::Roster(game, 0); }

// One row of the table below. The panel and beneath strings are widget paths for Shown, and an
// empty beneath means that nothing further is checked.
struct PanelCase {
    const char* name;
    // Opens the panel on a started game.
    std::function<void(TestGame&)> open;
    // What shows while the panel is open and goes with it.
    const char* panel;
    // What stays open beneath it.
    const char* beneath;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PanelCase. Without it, a failure would print the raw bytes of the struct.
void PrintTo(const PanelCase& c, std::ostream* out) { *out << c.name; }

class EscapeClosesTheTopPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(EscapeClosesTheTopPanel, AndOnlyThatOne) {
    const PanelCase& c = GetParam();
    TestGame game;
    game.Start();
    game.RunFrames(2);
    c.open(game);
    // Stops the case if the panel never opened. Otherwise the check after Escape would pass
    // without anything having been closed.
    ASSERT_TRUE(Shown(game, c.panel)) << c.name;
    game.PressKey(engine::Key::Escape);
    game.RunSeconds(0.3f);
    EXPECT_FALSE(Shown(game, c.panel)) << c.name;
    // A single press must take away one layer only. For "info" the info content goes while the
    // menu's back button still shows.
    if (c.beneath[0] != '\0') {
        EXPECT_TRUE(Shown(game, c.beneath)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, EscapeClosesTheTopPanel,
    ::testing::Values(
        PanelCase{"settings", [](TestGame& game) { game.Tap("headerCanvas.optionsButton"); }, "options.panel", ""},
        PanelCase{"menu", OpenMenu, "dinoUI.backButton", "dinoUI.dinoButton"},
        PanelCase{"info",
                  [](TestGame& game) {
                      OpenMenu(game);
                      game.Tap("dinoUI.dinoSelectUIs.0.infoButton");
                  },
                  "dinoUI.infoScreen.infoContent", "dinoUI.backButton"},
        PanelCase{"prestige",
                  [](TestGame& game) {
                      OpenMenu(game);
                      // The experience is given before the tap, so the prestige button is pressed
                      // with it already in place.
                      Starter(game).GainExperience(1e30);
                      game.Tap("dinoUI.dinoSelectUIs.0.prestigeButton");
                  },
                  "dinoUI.prestigeUI.prestigeContentGO", "dinoUI.backButton"},
        PanelCase{"settings over the menu",
                  [](TestGame& game) {
                      OpenMenu(game);
                      // Opened by a direct call, so the case doesn't depend on the header button
                      // being within reach while the menu is up.
                      game.scene().options->EnableOptions();
                  },
                  "options.panel", "dinoUI.backButton"},
        PanelCase{"review prompt", [](TestGame& game) { game.scene().reviewPrompt->LaunchReviewFlow(); },
                  "reviewPrompt.overlay", ""}),
    [](const ::testing::TestParamInfo<PanelCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, and names must be unique.
        // "settings over the menu" becomes "settings_over_the_menu"; other punctuation in a name
        // would not be replaced.
        std::string name = info.param.name;
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        return name;
    });

TEST(EscapeKey, InTheGymOrABattleDoesNothing) {
    TestGame game;
    game.Start();
    game.RunFrames(2);
    game.PressKey(engine::Key::Escape);
    // With no panel open the closer reports null, and the press must not open the menu either.
    EXPECT_EQ(game.scene().topPanelCloser->TopPanel(), nullptr);
    EXPECT_TRUE(Shown(game, "dinoUI.dinoButton"));
    EXPECT_FALSE(game.scene().uiManager->dinoUI->IsShown());

    OpenMenu(game);
    game.Tap("dinoUI.dinoSelectUIs.0.battleButton");
    game.RunSeconds(1.5f);
    ASSERT_TRUE(game.scene().battleManager->isBattling);
    game.PressKey(engine::Key::Escape);
    game.RunSeconds(0.3f);
    // Both the battle state and its screen are checked, since either could change without the
    // other.
    EXPECT_TRUE(game.scene().battleManager->isBattling);
    EXPECT_TRUE(Shown(game, "battleUI.battleContent"));
}

TEST(EscapeKey, LeavesALockedCloseAndEveryPanelBeneathItAlone) {
    TestGame game;
    game.Start();
    game.RunFrames(2);
    OpenMenu(game);
    // The prestige lesson locks the cancel until the prestige is confirmed.
    PrestigeUI& prestige = *game.scene().uiManager->dinoUI->prestigeUI;
    prestige.ToggleTutorialActive(true);
    Starter(game).GainExperience(1e30);
    game.Tap("dinoUI.dinoSelectUIs.0.prestigeButton");
    ASSERT_TRUE(Shown(game, "dinoUI.prestigeUI.prestigeContentGO"));
    // A locked panel must absorb the press, not pass it down. If the first press skipped the
    // prestige panel and closed the menu, the IsShown check below would fail.
    for (int press = 0; press < 3; ++press) game.PressKey(engine::Key::Escape);
    game.RunSeconds(0.3f);
    EXPECT_TRUE(Shown(game, "dinoUI.prestigeUI.prestigeContentGO"));
    EXPECT_TRUE(game.scene().uiManager->dinoUI->IsShown());
    // Escape must not count as confirming the prestige either.
    EXPECT_EQ(Starter(game).numPrestiges, 0);

    // Once the lesson lets go, Escape cancels.
    prestige.ToggleTutorialActive(false);
    game.PressKey(engine::Key::Escape);
    EXPECT_FALSE(Shown(game, "dinoUI.prestigeUI.prestigeContentGO"));
    EXPECT_TRUE(game.scene().uiManager->dinoUI->IsShown());
}

TEST(EscapeKey, LeavesTheMenuOpenWhileALessonHidesItsBackButton) {
    TestGame game;
    game.Start();
    game.RunFrames(2);
    OpenMenu(game);
    // Hides the button directly, standing in for a lesson. The check below therefore asks the menu
    // itself, because the button's path would read as hidden whether or not the menu had closed.
    game.Widget("dinoUI.backButton").SetActive(false);
    game.PressKey(engine::Key::Escape);
    game.RunSeconds(0.3f);
    EXPECT_TRUE(game.scene().uiManager->dinoUI->IsShown());
}

TEST(EscapeKey, ClosesTheAdCardOnlyOnceItsCloseButtonShows) {
    TestGame game;
    game.Start();
    AdCardUI& card = *game.scene().widgetPaths.Find("adCard")->GetComponent<AdCardUI>();
    card.Open();
    game.RunFrame();
    ASSERT_TRUE(card.IsOpen());
    game.PressKey(engine::Key::Escape);
    game.RunSeconds(1.0f);
    EXPECT_TRUE(card.IsOpen());
    // This comes on top of the second already run, so the total exceeds kCloseDelay whatever its
    // value.
    game.RunSeconds(AdCardUI::kCloseDelay);
    ASSERT_TRUE(card.IsCloseButtonShown());
    game.PressKey(engine::Key::Escape);
    game.RunSeconds(0.3f);
    EXPECT_FALSE(card.IsOpen());
}

TEST(EscapeKey, ClosesTheAwayCard) {
    testing::AwayStartGame away(3600.0, 0.0);
    // Stored before Start, so the game already has an owned dinosaur when it loads.
    testing::StoreOwned(away.game.store, away.game.content.dinosaurs.dinosaurs[0].dinoType, 0);
    away.game.Start();
    away.game.RunFrames(2);
    // Nothing is tapped to open this card; it has to be up by itself after the start.
    ASSERT_TRUE(away.game.scene().awayCardUI->IsOpen());
    away.game.PressKey(engine::Key::Escape);
    away.game.RunSeconds(0.5f);
    EXPECT_FALSE(away.game.scene().awayCardUI->IsOpen());
}

TEST(SettingsPanel, ATapOutsideClosesItAndATapOnItDoesNot) {
    TestGame game;
    game.Start();
    game.RunFrames(2);
    Options& options = *game.scene().options;
    game.Tap("headerCanvas.optionsButton");
    ASSERT_TRUE(options.IsOpen());
    game.Tap("options.title");
    EXPECT_TRUE(options.IsOpen());
    // Above and below the panel, where the gym's gear and gym cards lie beneath the dimming.
    game.TapAt(glm::vec2(540.0f, 100.0f));
    EXPECT_FALSE(options.IsOpen());
    // The tap above closed the panel, so it is opened again to try the other side.
    game.Tap("headerCanvas.optionsButton");
    ASSERT_TRUE(options.IsOpen());
    game.TapAt(glm::vec2(540.0f, 1800.0f));
    EXPECT_FALSE(options.IsOpen());
    // The gym card and the menu button under the dimming took none of it.
    EXPECT_FALSE(game.scene().uiManager->dinoUI->IsShown());
}

}  // namespace
}  // namespace tarvokan
