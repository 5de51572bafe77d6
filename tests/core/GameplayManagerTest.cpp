/*
 * Drives GameplayManager through a started test game: its play-time count, its haptics, its touch
 * raycast into the world and its gym camera switch. A play-time test that needs an earlier total
 * puts it in the store before Start, which loads it, then steps frames of chosen length and
 * compares the total, the whole minutes and the minute events. The raycast tests feed the input
 * and the UI events by hand, because the answer depends on what the UI saw of the same press.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/GameplayManager.h"
#include "core/SaveKeys.h"
#include "core/SaveLoadManager.h"
#include "harness/TestGame.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

using harness::TestGame;

// The callback holds this recorder's address, so a recorder must stay where it was built. The
// vector is declared before the subscription: it exists before a callback can arrive and is
// destroyed after the subscription.
struct MinuteRecorder {
    explicit MinuteRecorder(GameplayManager& manager)
        : subscription(manager.OnMinutePlayed.Subscribe([this](int minute) { minutes.push_back(minute); })) {}
    std::vector<int> minutes;
    engine::Subscription subscription;
};

// 125 s is two whole minutes and 5 s over, so minute 3 is due after 55 s more. The recorder joins
// after Start and sees only what the frames report.
TEST(PlayTime, LoadedTimeGivesWholeMinutesAndTheNextMinuteAtItsBoundary) {
    TestGame game;
    game.store.SetFloat("totalPlayTime", 125.0f);
    game.Start();
    GameplayManager& gameplay = *game.scene().gameplayManager;
    EXPECT_EQ(gameplay.GetMinutesPlayed(), 2);

    MinuteRecorder recorder(gameplay);
    game.RunFrame(54.0f);  // 179 s: not yet
    EXPECT_TRUE(recorder.minutes.empty());
    game.RunFrame(1.0f);  // 180 s
    EXPECT_EQ(recorder.minutes, std::vector<int>{3});
}

TEST(PlayTime, AVeryLongFrameCatchesUpOneMinuteAFrame) {
    TestGame game;
    game.Start();
    GameplayManager& gameplay = *game.scene().gameplayManager;
    MinuteRecorder recorder(gameplay);
    game.RunFrame(130.0f);
    EXPECT_EQ(recorder.minutes, std::vector<int>{1});
    // These frames add no time; they only let the waiting minute out. 130 s holds two whole
    // minutes, so the first reports 2 and the others must report nothing.
    game.RunFrame(0.0f);
    game.RunFrame(0.0f);
    game.RunFrame(0.0f);
    EXPECT_EQ(recorder.minutes, (std::vector<int>{1, 2}));
    EXPECT_EQ(gameplay.GetMinutesPlayed(), 2);
}

TEST(PlayTime, NothingCountsWhilePlayTimeIsOff) {
    TestGame game;
    game.Start();
    GameplayManager& gameplay = *game.scene().gameplayManager;
    MinuteRecorder recorder(gameplay);
    gameplay.ToggleCountingPlayTime(false);
    // Long enough to cross a minute, so both the total and the event would show a count that went
    // on.
    game.RunFrame(100.0f);
    EXPECT_FLOAT_EQ(gameplay.totalPlayTime, 0.0f);
    EXPECT_TRUE(recorder.minutes.empty());
}

// A day of frames at 60 Hz: a float counter adding 1/60 s falls about 43 minutes behind; the count
// must come within a second, count every minute of it, and save as the float the key holds.
TEST(PlayTime, ADayOfSixtiethsOfASecondComesWithinASecond) {
    TestGame game;
    game.Start();
    GameplayManager& gameplay = *game.scene().gameplayManager;
    MinuteRecorder recorder(gameplay);
    // 86,400 seconds of 60 frames: 5,184,000 steps, which fits an int.
    constexpr int kFramesInADay = 24 * 60 * 60 * 60;
    const double start = gameplay.totalPlayTime;
    // The component's own frame step, without the rest of the game, which a day of would take minutes.
    for (int frame = 0; frame < kFramesInADay; ++frame) gameplay.Update(TestGame::kStep);
    EXPECT_NEAR(gameplay.totalPlayTime - start, 86400.0, 1.0);
    // Stricter than the tolerance above: 86,399.5 s would pass there, yet holds only 1439 whole
    // minutes.
    EXPECT_EQ(gameplay.GetMinutesPlayed(), 1440);
    // With the last entry, the size shows one report a minute, none skipped or doubled. It must
    // hold first, as back() on an empty vector is undefined.
    ASSERT_EQ(recorder.minutes.size(), 1440u);
    EXPECT_EQ(recorder.minutes.back(), 1440);
    // The loop ran no whole game frame, so this pause is what writes the new total. Floats near
    // 86,400 lie 1/128 s apart, well inside the tolerance.
    game.scene().OnApplicationPause(true);
    EXPECT_NEAR(game.store.GetFloat("totalPlayTime", 0.0f), 86400.0f, 1.0f);
}

TEST(PlayTime, IsSavedAndLoadedAcrossARestart) {
    TestGame game;
    game.Start();
    game.RunFrame(70.5f);
    game.Restart(*engine::ParseIso8601("2026-12-23T11:00:00.000Z"));
    EXPECT_FLOAT_EQ(game.scene().gameplayManager->totalPlayTime, 70.5f);
    EXPECT_EQ(game.scene().gameplayManager->GetMinutesPlayed(), 1);
}

TEST(PlayTime, ALoadedTimeOutOfRangeGivesMinutesThatNeitherWrapNorGoBelowNone) {
    struct Case {
        float loaded;
        float expectedTime;
        int expectedMinutes;
    };
    const Case cases[] = {
        // The largest float: its minutes would not fit an int.
        {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), kMaxCount},
        {-100.0f, 0.0f, 0},
        {130.0f, 130.0f, 2},
    };
    // A new game for each case, so no total saved by one is loaded by the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        TestGame game;
        game.store.SetFloat("totalPlayTime", c.loaded);
        game.Start();
        GameplayManager& gameplay = *game.scene().gameplayManager;
        EXPECT_EQ(gameplay.totalPlayTime, c.expectedTime);
        EXPECT_EQ(gameplay.GetMinutesPlayed(), c.expectedMinutes);
        MinuteRecorder recorder(gameplay);
        // 61 s crosses one boundary from either small total: 0 s goes to minute 1, and 130 s
        // becomes 191 s, minute 3.
        game.RunFrame(61.0f);
        // A count at its cap stays there; any other counts the next minute.
        EXPECT_EQ(gameplay.GetMinutesPlayed(), std::min(c.expectedMinutes + 1, kMaxCount));
        EXPECT_GE(gameplay.GetMinutesPlayed(), 0);
    }
}

TEST(Vibrate, TypesMapToImpactsAndTheSettingSilencesBoth) {
    TestGame game;
    game.Start();
    GameplayManager& gameplay = *game.scene().gameplayManager;
    for (int type : {0, 1, 2, 3, -1}) gameplay.Vibrate(type);
    gameplay.LongVibrate(0, 2.0f);
    gameplay.LongVibrate(1, 2.0f);
    // Seven calls leave four haptics, so some types play nothing. The size is asserted first
    // because the checks below index into the list.
    ASSERT_EQ(game.haptics.played.size(), 4u);
    EXPECT_EQ(game.haptics.played[0].kind, engine::HapticKind::LightImpact);
    EXPECT_EQ(game.haptics.played[1].kind, engine::HapticKind::MediumImpact);
    EXPECT_EQ(game.haptics.played[2].kind, engine::HapticKind::LightImpact);
    EXPECT_TRUE(game.haptics.played[3].continuous);
    EXPECT_FLOAT_EQ(game.haptics.played[3].intensity, 0.25f);
    EXPECT_FLOAT_EQ(game.haptics.played[3].sharpness, 0.1f);
    EXPECT_FLOAT_EQ(game.haptics.played[3].duration, 2.0f);

    gameplay.disableVibrations = true;
    gameplay.Vibrate(0);
    gameplay.LongVibrate(0, 1.0f);
    EXPECT_EQ(game.haptics.played.size(), 4u);
}

// A floor box on the "Gym" layer in front of the gym camera, and a button over part of the screen.
class WorldHit : public ::testing::Test {
protected:
    void SetUp() override {
        game.Start();
        Scene& scene = game.scene();
        engine::SceneObject& floor = scene.world->AddChild<engine::SceneObject>("TestFloor");
        // The raycast takes a mask of layers, while the collider below takes the index of one
        // layer.
        gymLayer = scene.layers.Mask("Gym");
        auto& collider = floor.AddComponent<engine::BoxCollider>(scene.physics, scene.layers.IndexOf("Gym"));
        collider.size = glm::vec3(40.0f, 1.0f, 40.0f);
        collider.SetEnabled(true);
        engine::Button& button = scene.uiManager->miscCanvas->AddChild<engine::Button>("TestButton");
        // The floor-only touches at x 540 are 360 units to the left, farther than the button's
        // whole width.
        button.localPosition = glm::vec3(900.0f, 1000.0f, 0.0f);
        button.size = glm::vec2(200.0f, 200.0f);
    }

    // Presses at the point, asks for the raycast while the button is down, then releases so that
    // the next call starts with a new press. The UI events must process the press before the
    // raycast, or it would be judged by what lay under the previous one.
    bool TouchHitsWorldAt(glm::vec2 point) {
        Scene& scene = game.scene();
        scene.input.BeginFrame();
        scene.input.SetMousePosition(point);
        scene.input.SetMouseButton(0, true);
        scene.input.MirrorMouseAsTouch();
        scene.uiEvents->Process(scene.input);
        const bool hit = scene.gameplayManager->RaycastTouchPosition(*scene.gameplayManager->mainCam, gymLayer);
        scene.input.BeginFrame();
        scene.input.SetMouseButton(0, false);
        scene.input.MirrorMouseAsTouch();
        scene.uiEvents->Process(scene.input);
        return hit;
    }

    TestGame game;
    std::uint32_t gymLayer = 0;
};

TEST_F(WorldHit, ATouchOnTheFloorHitsUnlessAnOverlayIsOpenOrAButtonIsUnderIt) {
    GameplayManager& gameplay = *game.scene().gameplayManager;
    EXPECT_TRUE(TouchHitsWorldAt({540.0f, 1000.0f}));
    EXPECT_FALSE(TouchHitsWorldAt({900.0f, 1000.0f}));  // over the button
    // Each flag is cleared before the next check, so every refusal has one cause; the point itself
    // hit the floor above.
    gameplay.isDinoMenuActive = true;
    EXPECT_FALSE(TouchHitsWorldAt({540.0f, 1000.0f}));
    gameplay.isDinoMenuActive = false;
    gameplay.isEggActive = true;
    EXPECT_FALSE(TouchHitsWorldAt({540.0f, 1000.0f}));
    gameplay.isEggActive = false;
    EXPECT_FALSE(TouchHitsWorldAt({540.0f, 10.0f}));  // the sky above the floor
}

TEST(GymCamera, ToggleMainCamSwitchesTheCameraRigAndTheInWorldCanvas) {
    TestGame game;
    game.Start();
    GameplayManager& gameplay = *game.scene().gameplayManager;
    EXPECT_TRUE(gameplay.GetGymStatus());
    gameplay.ToggleMainCam(false);
    EXPECT_FALSE(gameplay.mainCam->enabled);
    EXPECT_FALSE(gameplay.cameraHolder->ActiveSelf());
    EXPECT_FALSE(game.scene().uiManager->InWorldHealthCanvas->enabled);
    EXPECT_FALSE(gameplay.GetGymStatus());
    gameplay.ToggleMainCam(true);
    EXPECT_TRUE(gameplay.GetGymStatus());
    // The camera is on again here, so the gym status now turns false because of the menu alone.
    gameplay.ToggleDinoMenuStatus(true);
    EXPECT_FALSE(gameplay.GetGymStatus());
    EXPECT_TRUE(gameplay.GetOverlayStatus());
}

}  // namespace
}  // namespace tarvokan
