/*
 * Runs a whole game to check three duties of the UI manager: which canvases show, when and where
 * click markers appear, and how a counting text reaches its new value. Input is fed either frame
 * by frame, where press and release must be told apart, or through TestGame's tap helper. Markers
 * are followed by the pool's active count and by their widget path.
 */
#include <gtest/gtest.h>

#include "harness/TestGame.h"
#include "economy/ResourceUI.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

using harness::TestGame;

TEST(UIManager, ToggleGymCanvasesLeavesTheMenuCanvasWhenAsked) {
    TestGame game;
    game.Start();
    UIManager& ui = *game.scene().uiManager;
    // The menu canvas starts hidden, so it is shown by hand to give the second argument something
    // to leave alone.
    ui.dinoCanvas->enabled = true;
    ui.ToggleGymCanvases(false, true);
    for (engine::Canvas* canvas : {ui.InWorldHealthCanvas, ui.headerCanvas, ui.expCanvas, ui.gymCanvas}) {
        EXPECT_FALSE(canvas->enabled) << canvas->Name();
    }
    EXPECT_TRUE(ui.dinoCanvas->enabled);
    ui.ToggleGymCanvases(false, false);
    EXPECT_FALSE(ui.dinoCanvas->enabled);
    // The call before hid the menu canvas. Passing true keeps it as it is, so showing the gym
    // again must not bring the menu back.
    ui.ToggleGymCanvases(true, true);
    EXPECT_TRUE(ui.headerCanvas->enabled);
    EXPECT_FALSE(ui.dinoCanvas->enabled);
}

TEST(UIManager, TheGymScreenStartsShownAndTheOtherScreensHidden) {
    TestGame game;
    game.Start();
    const UIManager& ui = *game.scene().uiManager;
    EXPECT_TRUE(ui.headerCanvas->enabled);
    EXPECT_TRUE(ui.expCanvas->enabled);
    EXPECT_TRUE(ui.gymCanvas->enabled);
    EXPECT_FALSE(ui.dinoCanvas->enabled);
    EXPECT_FALSE(ui.battleCanvas->enabled);
}

TEST(UIManager, EveryReleaseSpawnsAClickEffectAndPressesSpawnNone) {
    TestGame game;
    game.Start();
    Scene& scene = game.scene();
    // Each input change follows a BeginFrame and gets a frame of its own; fed into one frame,
    // press and release could not be told apart.
    scene.input.BeginFrame();
    scene.input.SetMousePosition({300.0f, 900.0f});
    scene.input.SetMouseButton(0, true);
    scene.RunFrame(TestGame::kStep);
    EXPECT_EQ(scene.pool.ActiveCount("Clicker"), 0);
    scene.input.BeginFrame();
    scene.input.SetMouseButton(0, false);
    scene.RunFrame(TestGame::kStep);
    EXPECT_EQ(scene.pool.ActiveCount("Clicker"), 1);
    game.TapAt({600.0f, 100.0f});  // over the header: effects spawn over the UI too
    // The first marker is still fading, so both count. This holds only while the tap takes less
    // than a marker's quarter second.
    EXPECT_EQ(scene.pool.ActiveCount("Clicker"), 2);
    // The marker grows and fades in a quarter of a second, then goes back to the pool.
    game.RunSeconds(0.35f);
    EXPECT_EQ(scene.pool.ActiveCount("Clicker"), 0);
}

TEST(UIManager, TheClickMarkerSitsAtThePointerAndFades) {
    TestGame game;
    game.Start();
    Scene& scene = game.scene();
    game.TapAt({300.0f, 900.0f});
    // The path names the first marker under miscCanvas, so the test taps just once before looking
    // it up.
    const auto* marker = dynamic_cast<const engine::Widget*>(scene.widgetPaths.Find("miscCanvas.Clicker0"));
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->ActiveInHierarchy());
    EXPECT_NEAR(marker->CanvasPivotPoint().x, 300.0f, 0.01f);
    EXPECT_NEAR(marker->CanvasPivotPoint().y, 900.0f, 0.01f);
    const auto& ring = static_cast<const engine::Image&>(*game.scene().widgetPaths.Find("miscCanvas.Clicker0.child"));
    // Read right after the tap, in the middle of the effect: the ring has begun to fade and the
    // marker has begun to grow from nothing.
    EXPECT_LT(ring.color.a, 1.0f);
    EXPECT_GT(marker->localScale.x, 0.0f);
}

TEST(UIManager, CountingTextEndsOnTheNewValueWithItsSuffix) {
    TestGame game;
    game.Start();
    engine::Text& text = *game.scene().uiManager->resourceUI->goldStashTMP;
    game.scene().uiManager->RefreshTextWithTween(text, 2000.0, 0.0, 0.2f, " / 2k");
    game.RunFrame();
    // After one frame of a 0.2 s count the text must still be on its way, not already at the final
    // amount.
    EXPECT_NE(text.text, "2k / 2k");
    // Slightly longer than the count, so the last step has certainly been written.
    game.RunSeconds(0.25f);
    EXPECT_EQ(text.text, "2k / 2k");
    // Writes at once, with no frame run in between, and cuts 5.25 to 5.2.
    UIManager::RefreshTextNoTween(text, 5.25, "");
    EXPECT_EQ(text.text, "5.2");
}

}  // namespace
}  // namespace tarvokan
