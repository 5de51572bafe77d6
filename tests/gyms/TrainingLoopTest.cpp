#include <gtest/gtest.h>

#include "battles/BattleManager.h"
#include "core/GameplayManager.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/Dinosaur.h"
#include "economy/ResourceManager.h"
#include "gyms/GymManager.h"
#include "harness/TestGame.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

using harness::TestGame;

// A point of the canvas over the gym floor and clear of every widget.
constexpr glm::vec2 kFloorPoint{540.0f, 820.0f};

class TrainingLoop : public ::testing::Test {
protected:
    void SetUp() override {
        game.Start();
        gyms = game.scene().gymManager;
        experience = gyms->OnExperienceGained.Subscribe([this](double amount) { gained.push_back(amount); });
    }

    // Presses on the floor, holds for `frames` frames of dt, releases.
    void TapFloor(int heldFrames, float dt) {
        engine::Input& input = game.scene().input;
        input.BeginFrame();
        input.SetMousePosition(kFloorPoint);
        input.SetMouseButton(0, true);
        input.MirrorMouseAsTouch();
        game.scene().RunFrame(dt);
        for (int i = 1; i < heldFrames; ++i) {
            input.BeginFrame();
            input.MirrorMouseAsTouch();
            game.scene().RunFrame(dt);
        }
        input.BeginFrame();
        input.SetMouseButton(0, false);
        input.MirrorMouseAsTouch();
        game.scene().RunFrame(dt);
    }

    TestGame game;
    GymManager* gyms = nullptr;
    std::vector<double> gained;
    engine::Subscription experience;
};

TEST_F(TrainingLoop, TheBarFillsEveryPeriodAndDiscardsTheExcess) {
    game.RunFrames(299);
    EXPECT_EQ(gyms->FillCount(), 0);
    game.RunFrames(1);
    EXPECT_EQ(gyms->FillCount(), 1);
    EXPECT_EQ(gained, std::vector<double>{1.0});

    gyms->gymTimer = 4.9f;
    game.RunFrame(0.4f);
    EXPECT_EQ(gyms->FillCount(), 2);
    EXPECT_EQ(gyms->gymTimer, 0.0f);
}

TEST_F(TrainingLoop, AShortTapDoublesTheSpeedAndALongOneDoesNot) {
    // Held for exactly 0.125 s (eight steps of 1/64 s, exact in binary): starts double speed.
    const float dt = 1.0f / 64.0f;
    TapFloor(8, dt);
    EXPECT_TRUE(gyms->isDoubleSpeeding);
    EXPECT_FLOAT_EQ(gyms->tapDuration, 0.125f);
    game.RunSeconds(1.2f);
    EXPECT_FALSE(gyms->isDoubleSpeeding);

    TapFloor(9, dt);  // 0.140625 s: too long
    EXPECT_FALSE(gyms->isDoubleSpeeding);
}

TEST_F(TrainingLoop, ATapOverAButtonOrWithTheMenuOpenDoesNotCount) {
    game.Tap("incomeGymUI.gymButton");
    EXPECT_FALSE(gyms->isDoubleSpeeding);
    game.scene().gameplayManager->isDinoMenuActive = true;
    game.TapAt(kFloorPoint);
    EXPECT_FALSE(gyms->isDoubleSpeeding);
    game.scene().gameplayManager->isDinoMenuActive = false;
    game.TapAt(kFloorPoint);
    EXPECT_TRUE(gyms->isDoubleSpeeding);
}

TEST_F(TrainingLoop, BattleTapsLeaveTheGymAlone) {
    Dinosaur& starter = *game.scene().dinoManager->availableDinosaurs.front();
    game.scene().battleManager->SetupBattle(starter, true);
    game.RunSeconds(1.1f);
    ASSERT_TRUE(game.scene().battleManager->isBattling);
    const std::size_t haptics = game.haptics.played.size();
    // The same floor point lies under the arena now; the gym camera behind it is off.
    for (int tap = 0; tap < 10; ++tap) game.TapAt(kFloorPoint);
    EXPECT_FALSE(gyms->isDoubleSpeeding);
    EXPECT_FALSE(gyms->isTapping);
    // The battle's taps make no gym vibration.
    EXPECT_EQ(game.haptics.played.size(), haptics);
}

TEST_F(TrainingLoop, TapsThatKeepDoubleSpeedOnFillEveryHalfPeriod) {
    const long start = gyms->FillCount();
    // A tap every 0.5 s keeps double speed on (it lasts 1 s): 10.5 s of play give 4 fills, not 2.
    for (int i = 0; i < 21; ++i) {
        game.TapAt(kFloorPoint);
        game.RunFrames(28);
    }
    EXPECT_EQ(gyms->FillCount() - start, 4);
}

TEST_F(TrainingLoop, ASecondTapRestartsTheFullDoubleSpeedTime) {
    game.TapAt(kFloorPoint);
    game.RunSeconds(0.5f);
    game.TapAt(kFloorPoint);
    EXPECT_NEAR(gyms->doubleSpeedTimer, gyms->maxDoubleSpeedTime - TestGame::kStep, 1e-4f);
}

TEST_F(TrainingLoop, SwitchedOffFillsGiveNothingButTheDebugKeyStillGivesExperience) {
    gyms->SetIsGivingExperience(false);
    gyms->SetIsGivingMoney(false);
    std::vector<ResourceGroup> paid;
    const engine::Subscription money =
        game.scene().resourceManager->OnResourcesChanged.Subscribe([&](ResourceGroup group) { paid.push_back(group); });
    game.RunSeconds(5.1f);
    EXPECT_EQ(gyms->FillCount(), 1);
    EXPECT_TRUE(gained.empty());
    EXPECT_TRUE(paid.empty());
    game.PressKey(engine::Key::E);
    EXPECT_EQ(gained, std::vector<double>{1000.0});
}

}  // namespace
}  // namespace tarvokan
