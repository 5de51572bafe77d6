/*
 * Runs short text scripts against a started game and checks what their taps, drags, pad presses
 * and quits do to it. Script text goes through ParseScript, and the parsed script moves into a
 * ScriptPlayer bound to the game's scene. In each frame BeginFrame comes first, then ApplyFrame,
 * and the frame itself runs last. ApplyFrame returns false when the script quits, which ends the
 * loop before that frame runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "battles/BattleManager.h"
#include "core/Scene.h"
#include "core/TouchCameraController.h"
#include "dinosaurs/DinoUI.h"
#include "harness/TestGame.h"
#include "ui/UIManager.h"

namespace tarvokan::app {
namespace {

// Feeds the started game a script frame by frame, in the order the program's own loop keeps.
void Play(harness::TestGame& game, const std::string& text, double seconds) {
    ScriptParse parse = ParseScript(text, harness::TestGame::kStep);
    // An ASSERT that fails here returns from Play alone, so the calling test still goes on to its
    // own checks.
    ASSERT_TRUE(parse.script) << parse.error;
    ScriptPlayer player(std::move(*parse.script), game.scene());
    ASSERT_EQ(player.CheckWidgetPaths(), "");
    const long frames = static_cast<long>(seconds / harness::TestGame::kStep);
    // Frames count from 0 in each call, so a script's times are measured from the start of its own
    // Play and not from the start of the game.
    for (long frame = 0; frame < frames; ++frame) {
        engine::Input& input = game.scene().input;
        input.BeginFrame();
        if (!player.ApplyFrame(frame)) break;
        game.FinishFrame(harness::TestGame::kStep);
    }
}

TEST(ScriptedDrag, FromAButtonOfTheOpenMenuItScrollsTheListByItsLengthAndPressesNothing) {
    harness::TestGame game;
    game.Start();
    int clicks = 0;
    // The cast is unchecked: the path must name a Button.
    auto& battleButton = static_cast<engine::Button&>(game.Widget("dinoUI.dinoSelectUIs.0.battleButton"));
    const engine::Subscription counting = battleButton.onClick.Subscribe([&clicks] { ++clicks; });
    Play(game,
         "at 0.1 tap dinoUI.dinoButton\n"
         "at 1.0 drag dinoUI.dinoSelectUIs.0.battleButton 0 -250 0.5\n",
         2.0);
    const DinoUI& menu = *game.scene().uiManager->dinoUI;
    ASSERT_TRUE(menu.IsShown());
    // Pulling the list up by 250 raises its offset by the same 250.
    EXPECT_NEAR(menu.dinoScrollRect->scrollOffset, 250.0f, 0.01f);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(game.scene().battleManager->playerDinosaur, nullptr);
    EXPECT_FALSE(game.scene().uiManager->battleCanvas->enabled);
}

TEST(ScriptedDrag, OnTheFloorItPansTheGymCameraAndATapDoesNot) {
    struct Case {
        const char* line;
        bool pans;
    };
    // The drag runs 500 to the left and 100 down; the tap on its starting point is the counterpart
    // that must not pan.
    const Case cases[] = {{"at 0.5 drag 800 900 300 1000 0.5\n", true}, {"at 0.5 tap 800 900\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        harness::TestGame game;
        game.Start();
        const glm::vec3 before = game.scene().touchCameraController->Owner().WorldPosition();
        Play(game, c.line, 1.5);
        const glm::vec3 after = game.scene().touchCameraController->Owner().WorldPosition();
        // Dragged left, the floor follows the finger: the rig goes the other way, to the right.
        EXPECT_EQ(after.x > before.x + 0.1f, c.pans) << before.x << " to " << after.x;
    }
}

TEST(ScriptedPad, StepsPressesScrollsAndGoesBackAsAControllerWould) {
    harness::TestGame game;
    game.Start();
    game.RunFrames(2);
    const auto& list = static_cast<const engine::ScrollView&>(game.Widget("dinoUI.dinoScrollRect"));
    // The first push shows the focus on the menu button; A opens the menu, the right trigger scrolls it.
    Play(game, "at 0.1 pad up\nat 0.2 pad a\nat 0.8 pad rt 0.5\n", 1.5);
    EXPECT_TRUE(game.scene().uiManager->dinoUI->IsShown());
    EXPECT_GT(list.scrollOffset, 200.0f);
    // The same game goes on with its menu open, so this press comes 0.1 seconds into the second
    // script.
    Play(game, "at 0.1 pad b\n", 0.5);
    EXPECT_FALSE(game.scene().uiManager->dinoUI->IsShown());
}

TEST(ScriptedQuit, ThatRanIsNotReportedAsLateAndWhatNeverRanIs) {
    struct Case {
        const char* script;
        // The frame the run stops on; the run is given two seconds.
        long lastFrame;
        std::string warning;
    };
    // Rounded, because the division may land just below the whole number.
    const long allFrames = std::lround(2.0 / harness::TestGame::kStep);
    const Case cases[] = {
        {"at 0 quit\n", 0, ""},
        {"at 0.5 key G\nat 1 quit\n", std::lround(1.0 / harness::TestGame::kStep), ""},
        {"at 1 quit\nat 1 key G\nat 1.5 key F\n", std::lround(1.0 / harness::TestGame::kStep),
         "script: 2 command(s) from line 2 come after the last frame and did not run"},
        {"at 0.5 key G\nat 9 key G\nat 9 quit\n", allFrames,
         "script: 2 command(s) from line 2 come after the last frame and did not run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        harness::TestGame game;
        game.Start();
        ScriptParse parse = ParseScript(c.script, harness::TestGame::kStep);
        ASSERT_TRUE(parse.script) << parse.error;
        ScriptPlayer player(std::move(*parse.script), game.scene());
        // Declared outside the loop to outlive it: it holds the frame of the quit, or allFrames
        // when the script never stopped the run.
        long frame = 0;
        for (; frame < allFrames; ++frame) {
            game.scene().input.BeginFrame();
            if (!player.ApplyFrame(frame)) break;
            game.scene().RunFrame(harness::TestGame::kStep);
        }
        EXPECT_EQ(frame, c.lastFrame);
        EXPECT_EQ(player.UnrunWarning(), c.warning);
    }
}

}  // namespace
}  // namespace tarvokan::app
