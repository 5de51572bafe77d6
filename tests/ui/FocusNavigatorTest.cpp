// A game controller as the player uses one: the focus on the real screens, A, B and the triggers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battles/BattleManager.h"
#include "core/Options.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/TestSupport.h"
#include "economy/ResourceManager.h"
#include "engine/AllocationCounter.h"
#include "gyms/Gym.h"
#include "gyms/GymUI.h"
#include "harness/TestGame.h"
#include "tutorial/TutorialManager.h"
#include "ui/FocusNavigator.h"
#include "ui/TopPanelCloser.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

using engine::Rect;
using harness::TestGame;

PadFrame Step(int dx, int dy) { return PadFrame{dx, dy}; }
PadFrame PressA() {
    PadFrame pad;
    pad.pressDown = true;
    return pad;
}
PadFrame ReleaseA() {
    PadFrame pad;
    pad.pressUp = true;
    return pad;
}
PadFrame PressB() {
    PadFrame pad;
    pad.back = true;
    return pad;
}
PadFrame Wheel(float notches) {
    PadFrame pad;
    pad.scroll = notches;
    return pad;
}

TEST(FocusChoice, AStepGoesToWhatLiesAheadWithTheLeastSidewaysGap) {
    // Two cards over two cards, and a wide button under them.
    const Rect rects[] = {
        {0, 0, 100, 100}, {200, 0, 100, 100}, {0, 200, 100, 100}, {200, 200, 100, 100}, {0, 400, 300, 100},
    };
    struct Case {
        int from, dx, dy, expected;
    };
    const Case cases[] = {
        {0, 1, 0, 1},  {0, 0, 1, 2},  {1, 0, 1, 3},  {2, 0, 1, 4},  {3, 0, 1, 4}, {1, -1, 0, 0},
        {0, -1, 0, -1}, {0, 0, -1, -1}, {4, 0, 1, -1}, {4, 0, -1, 2}, {3, 0, -1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PickInDirection(rects, 5, rects[c.from], c.dx, c.dy), c.expected)
            << "from " << c.from << " by " << c.dx << "," << c.dy;
    }
    // Far straight ahead beats near but well aside.
    const Rect row[] = {{0, 0, 100, 100}, {150, 400, 100, 100}, {900, 0, 100, 100}};
    EXPECT_EQ(PickInDirection(row, 3, row[0], 1, 0), 2);
    EXPECT_EQ(PickNearest(rects, 5, glm::vec2(240.0f, 460.0f)), 4);
    EXPECT_EQ(PickNearest(rects, 0, glm::vec2(0.0f)), -1);
}

class Controller : public ::testing::Test {
protected:
    void SetUp() override {
        game.Start();
        game.RunFrames(2);
    }
    FocusNavigator& focus() { return *game.scene().focusNavigator; }
    // A press of A and its release on the next frame, then a few frames for what it opened.
    void Tap() {
        game.Pad(PressA());
        game.Pad(ReleaseA());
        game.RunFrames(3);
    }
    // Steps the focus until it rests on the widget with this path; false when it never does.
    bool FocusTo(const std::string& path, int maxSteps = 12) {
        const engine::Widget* wanted = &game.Widget(path);
        const PadFrame steps[] = {Step(0, 1), Step(1, 0), Step(0, -1), Step(-1, 0)};
        for (int i = 0; i < maxSteps && focus().FocusedControl() != wanted; ++i) {
            // Toward it: the larger of the two offsets.
            const glm::vec2 offset = wanted->CanvasRect().Center() - focus().FocusPoint();
            if (std::abs(offset.x) > std::abs(offset.y)) {
                game.Pad(offset.x > 0 ? steps[1] : steps[3]);
            } else {
                game.Pad(offset.y > 0 ? steps[0] : steps[2]);
            }
        }
        return focus().FocusedControl() == wanted;
    }
    // Every control the focus reaches by stepping about from where it is.
    std::vector<const engine::Widget*> Reachable() {
        std::vector<const engine::Widget*> seen;
        const PadFrame steps[] = {Step(0, 1), Step(1, 0), Step(0, -1), Step(-1, 0)};
        for (const PadFrame& step : steps) {
            for (int i = 0; i < 8; ++i) {
                game.Pad(step);
                if (const engine::Widget* control = focus().FocusedControl()) {
                    if (std::find(seen.begin(), seen.end(), control) == seen.end()) seen.push_back(control);
                }
            }
        }
        return seen;
    }

    TestGame game;
};

TEST_F(Controller, TheFirstTouchShowsTheFocusThenStepsMoveItAndAPresses) {
    EXPECT_FALSE(focus().IsActive());
    EXPECT_FALSE(game.Widget("focus.highlight").ActiveSelf());
    game.Pad(Step(0, -1));
    ASSERT_TRUE(focus().IsActive());
    ASSERT_TRUE(focus().HasFocus());
    // It starts by the menu button, at the bottom, and shows round it.
    EXPECT_EQ(focus().FocusedControl(), &game.Widget("dinoUI.dinoButton"));
    EXPECT_TRUE(game.Widget("focus.highlight").ActiveInHierarchy());
    const Rect frame = game.Widget("focus.highlight.line.side0").CanvasRect();
    const Rect button = game.Widget("dinoUI.dinoButton").CanvasRect();
    EXPECT_LT(frame.y + frame.h, button.y);
    EXPECT_NEAR(game.Widget("focus.highlight").CanvasRect().Center().x, button.Center().x, 1.0f);

    ASSERT_TRUE(FocusTo("incomeGymUI.gymButton"));
    game.scene().resourceManager->AddResources(ResourceGroup{1e6, 1e3});
    const int level = game.scene().uiManager->incomeGymUI->AssociatedGym()->gymLevel;
    Tap();
    EXPECT_EQ(game.scene().uiManager->incomeGymUI->AssociatedGym()->gymLevel, level + 1);

    // The menu button opens the menu; B closes it as Escape does.
    ASSERT_TRUE(FocusTo("dinoUI.dinoButton"));
    Tap();
    game.RunSeconds(0.3f);
    ASSERT_TRUE(game.scene().uiManager->dinoUI->IsShown());
    game.Pad(PressB());
    game.RunSeconds(0.3f);
    EXPECT_FALSE(game.scene().uiManager->dinoUI->IsShown());
}

TEST_F(Controller, TheFocusStaysOnThePanelOnTop) {
    game.Pad(Step(0, 1));
    ASSERT_TRUE(FocusTo("headerCanvas.optionsButton"));
    Tap();
    ASSERT_TRUE(game.scene().options->IsOpen());
    // The gear went under the dimming: the focus moved to the nearest control of the settings.
    const std::vector<const engine::Widget*> reached = Reachable();
    ASSERT_GE(reached.size(), 4u);
    const Rect panel = game.Widget("options.panel").CanvasRect();
    for (const engine::Widget* control : reached) {
        EXPECT_TRUE(panel.Contains(control->CanvasRect().Center())) << control->Name();
        // The dimmed backdrop closes the panel, but is no place to rest.
        EXPECT_NE(control, &game.Widget("options.background"));
    }
    // A flips the switch it rests on; B closes the settings.
    ASSERT_TRUE(FocusTo("options.musicToggle"));
    Tap();
    EXPECT_TRUE(game.scene().options->IsMusicMuted());
    game.Pad(PressB());
    EXPECT_FALSE(game.scene().options->IsOpen());
    EXPECT_EQ(game.scene().topPanelCloser->TopPanel(), nullptr);
}

TEST_F(Controller, InABattleTheFocusTakesTheArenaAndATapsIt) {
    game.Tap("dinoUI.dinoButton");
    game.RunSeconds(0.3f);
    game.Pad(Step(0, 1));
    ASSERT_TRUE(FocusTo("dinoUI.dinoSelectUIs.0.battleButton"));
    Tap();
    game.RunSeconds(1.2f);
    BattleManager& battle = *game.scene().battleManager;
    ASSERT_TRUE(battle.isBattling);
    ASSERT_TRUE(focus().IsOnWorld());
    EXPECT_TRUE(game.Widget("focus.highlight").ActiveInHierarchy());
    const int taps = battle.tapsCollected;
    for (int i = 0; i < 5; ++i) Tap();
    EXPECT_EQ(battle.tapsCollected, taps + 5);
    // The abilities are a step away, and back.
    game.Pad(Step(0, 1));
    EXPECT_NE(focus().FocusedControl(), nullptr);
    game.Pad(Step(0, -1));
    EXPECT_TRUE(focus().IsOnWorld());
}

TEST_F(Controller, TheTriggersScrollTheMenuUnlessTheTutorialLocksIt) {
    game.Tap("dinoUI.dinoButton");
    game.RunSeconds(0.3f);
    const engine::ScrollView& list = static_cast<const engine::ScrollView&>(game.Widget("dinoUI.dinoScrollRect"));
    ASSERT_EQ(list.scrollOffset, 0.0f);
    // The right trigger shows what is below.
    for (int i = 0; i < 20; ++i) game.Pad(Wheel(-0.2f));
    const float scrolled = list.scrollOffset;
    EXPECT_GT(scrolled, 300.0f);
    game.scene().uiManager->dinoUI->ToggleScrollRect(false);
    for (int i = 0; i < 20; ++i) game.Pad(Wheel(0.2f));
    EXPECT_EQ(list.scrollOffset, scrolled);
    game.scene().uiManager->dinoUI->ToggleScrollRect(true);
    for (int i = 0; i < 40; ++i) game.Pad(Wheel(0.2f));
    EXPECT_EQ(list.scrollOffset, 0.0f);
}

TEST_F(Controller, SteppingPastTheLastEntryShownScrollsTheList) {
    game.Tap("dinoUI.dinoButton");
    game.RunSeconds(0.3f);
    game.Pad(Step(0, 1));
    const engine::ScrollView& list = static_cast<const engine::ScrollView&>(game.Widget("dinoUI.dinoScrollRect"));
    for (int i = 0; i < 40 && list.scrollOffset == 0.0f; ++i) game.Pad(Step(0, 1));
    EXPECT_GT(list.scrollOffset, 0.0f);
    ASSERT_NE(focus().FocusedControl(), nullptr);
    // Wherever it went, the focus still rests on what a tap reaches.
    engine::Widget* control = focus().FocusedControl();
    EXPECT_EQ(game.scene().uiEvents->HitTest(control->CanvasRect().Center()), control);
}

TEST_F(Controller, PressAndReleaseInOneFrameIsStillATapAndTheMouseTakesOver) {
    game.Pad(Step(0, 1));
    ASSERT_TRUE(FocusTo("dinoUI.dinoButton"));
    PadFrame quick = PressA();
    quick.pressUp = true;
    game.Pad(quick);
    game.RunSeconds(0.3f);
    EXPECT_TRUE(game.scene().uiManager->dinoUI->IsShown());
    EXPECT_FALSE(focus().IsPressing());
    // A press of the mouse hides the highlight until the controller is used again.
    game.TapAt(glm::vec2(300.0f, 90.0f));
    EXPECT_FALSE(focus().IsActive());
    EXPECT_FALSE(game.Widget("focus.highlight").ActiveSelf());
}

TEST_F(Controller, HeldAKeepsTheTouchDownAndStepsWaitForItsRelease) {
    game.Pad(Step(0, 1));
    ASSERT_TRUE(FocusTo("incomeGymUI.gymButton"));
    game.Pad(PressA());
    game.RunSeconds(1.0f);
    // Held, a gym card explains itself.
    EXPECT_TRUE(game.Widget("gymExplanationUI.parentObject").ActiveInHierarchy());
    const engine::Widget* held = focus().FocusedControl();
    game.Pad(Step(1, 0));
    EXPECT_EQ(focus().FocusedControl(), held);
    game.Pad(ReleaseA());
    game.RunFrames(2);
    EXPECT_FALSE(focus().IsPressing());
    EXPECT_EQ(game.scene().input.TouchCount(), 0);
}

TEST_F(Controller, ACanceledPressClicksNothingAndScrollsNothing) {
    game.Tap("dinoUI.dinoButton");
    game.RunSeconds(0.3f);
    game.Pad(Step(0, 1));
    ASSERT_TRUE(FocusTo("dinoUI.dinoSelectUIs.0.infoButton"));
    const auto& list = static_cast<const engine::ScrollView&>(game.Widget("dinoUI.dinoScrollRect"));
    const float offset = list.scrollOffset;
    game.Pad(PressA());
    game.RunFrames(5);
    PadFrame gone;
    gone.pressCanceled = true;
    game.Pad(gone);
    game.RunFrames(5);
    EXPECT_FALSE(focus().IsPressing());
    EXPECT_FALSE(game.Widget("dinoUI.infoScreen.infoContent").ActiveInHierarchy());
    EXPECT_EQ(list.scrollOffset, offset);
    // The same press lifted instead opens the info screen.
    game.Pad(PressA());
    game.Pad(ReleaseA());
    game.RunFrames(3);
    EXPECT_TRUE(game.Widget("dinoUI.infoScreen.infoContent").ActiveInHierarchy());
}

TEST_F(Controller, ASteadyFrameWithTheFocusShownAllocatesNothing) {
    game.Pad(Step(0, 1));
    ASSERT_TRUE(focus().HasFocus());
    game.RunFrames(30);
    testing::AllocationScope scope;
    for (int i = 0; i < 60; ++i) game.RunFrame();
    game.Pad(Step(1, 0));
    game.Pad(Step(-1, 0));
    game.Pad(Wheel(0.1f));
    EXPECT_EQ(scope.Allocations(), 0);
}

// A new game played with nothing but a controller, from the egg: A where the focus is, a step now and
// then, until the tutorial's battle lesson is won and its reward claimed. The darkening leaves the
// focus only the control each lesson lights, so the way through is the finger's way.
TEST(ControllerOnly, PlaysANewGameFromTheEggThroughTheFirstBattleLesson) {
    TestGame game;
    game.content.dinosaurs.startup.skipTutorial = false;
    game.content.dinosaurs.startup.isSkippingEgg = false;
    game.Start();
    const TutorialManager& tutorial = *game.scene().tutorialManager;
    const PadFrame steps[] = {Step(0, 1), Step(0, -1), Step(1, 0), Step(-1, 0)};
    int presses = 0;
    for (; presses < 4000 && tutorial.activeTutorialStep < TutorialStep::UseEnergy; ++presses) {
        game.Pad(PressA());
        game.Pad(ReleaseA());
        game.RunFrames(4);
        if (presses % 3 == 2) game.Pad(steps[(presses / 3) % 4]);
    }
    EXPECT_GE(tutorial.activeTutorialStep, TutorialStep::UseEnergy) << "after " << presses << " presses";
}

}  // namespace
}  // namespace tarvokan
