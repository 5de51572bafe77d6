/*
 * Drives the experience bar inside a running test game and reads back what it shows: the overall
 * level, its reward, the ring that fills by quarters, the double-speed look and the income text.
 * Tests call Start first, which seeds the store, starts the game and picks up the view; the view
 * pointer is null until then. They then tap buttons or call the view directly, and run frames so
 * that its tweens can move or finish before the values are read.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "economy/ResourceManager.h"
#include "engine/AllocationCounter.h"
#include "gyms/ExperienceUI.h"
#include "harness/TestGame.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

using harness::TestGame;

class ExperienceBar : public ::testing::Test {
protected:
    // Gym levels come in the order health, attack, special, income. The store is filled before
    // game.Start() because the saved levels and gold are loaded during the start.
    void Start(std::array<int, 4> gymLevels = {0, 0, 0, 0}, double gold = 0.0) {
        constexpr std::array<const char*, 4> kKeys = {"HealthgymLevel", "AttackgymLevel", "SpecialgymLevel",
                                                      "IncomegymLevel"};
        for (std::size_t i = 0; i < kKeys.size(); ++i) game.store.SetInt(kKeys[i], gymLevels[i]);
        game.store.SetDouble("goldStash", gold);
        game.Start();
        view = game.scene().uiManager->experienceUI;
    }

    // Fill of the ring from 0 to 1, where a quarter stands for one upgrade toward the next overall
    // level.
    float Ring() const { return view->levelProgresOutlineImage->fillAmount; }
    const std::string& LevelText() const { return game.TextOf("experienceUI.overallGymLevelTMP"); }
    const std::string& RewardText() const { return game.TextOf("experienceUI.experienceTMP"); }

    TestGame game;
    ExperienceUI* view = nullptr;
};

struct StartCase {
    std::array<int, 4> gymLevels;
    const char* level;
    const char* reward;
    float ring;
};

// Adds the parameter to the shared fixture, so the saved-level cases reuse Start and the readers
// while the other tests stay plain TEST_F.
class ExperienceBarAtStart : public ExperienceBar, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ExperienceBarAtStart, ShowsTheOverallLevelCountedFromOneItsRewardAndTheQuartersTowardTheNext) {
    Start(GetParam().gymLevels);
    game.RunSeconds(0.3f);
    EXPECT_EQ(LevelText(), GetParam().level);
    EXPECT_EQ(RewardText(), GetParam().reward);
    EXPECT_FLOAT_EQ(Ring(), GetParam().ring);
}

// Four upgrades make one overall level, and the text counts from one. Levels 3, 2, 2, 0 sum to 7:
// one whole level, shown as 2, with three quarters left over. Levels 10, 10, 10, 6 sum to 36: nine
// whole levels, shown as 10, with an empty ring.
INSTANTIATE_TEST_SUITE_P(SavedGymLevels, ExperienceBarAtStart,
                         ::testing::Values(StartCase{{0, 0, 0, 0}, "1", "+1 xp", 0.0f},
                                           StartCase{{3, 2, 2, 0}, "2", "+2 xp", 0.75f},
                                           StartCase{{10, 10, 10, 6}, "10", "+44 xp", 0.0f}));

TEST_F(ExperienceBar, EachUpgradeFillsAQuarterAndTheFourthFillsTheRingThenShowsTheNextLevel) {
    // The taps pay real prices, so the gold has to cover one upgrade in each of the four gyms.
    Start({0, 0, 0, 0}, 1e6);
    game.RunSeconds(0.3f);
    const std::array<const char*, 4> buttons = {"healthGymUI.gymButton", "attackGymUI.gymButton",
                                                "specialGymUI.gymButton", "incomeGymUI.gymButton"};
    for (int i = 0; i < 3; ++i) {
        game.Tap(buttons[static_cast<std::size_t>(i)]);
        game.RunSeconds(0.2f);
        EXPECT_FLOAT_EQ(Ring(), 0.25f * static_cast<float>(i + 1)) << "after upgrade " << i + 1;
        EXPECT_EQ(LevelText(), "1");
    }

    game.Tap(buttons[3]);
    // The ring is on its way to full; the level block has not changed yet.
    EXPECT_GT(Ring(), 0.75f);
    EXPECT_EQ(LevelText(), "1");
    // When the ring's tween ends, the level and reward change and the ring starts again from
    // empty, so at rest it shows 0 and not 1.
    game.RunSeconds(0.2f);
    EXPECT_EQ(LevelText(), "2");
    EXPECT_EQ(RewardText(), "+2 xp");
    EXPECT_FLOAT_EQ(Ring(), 0.0f);
}

TEST_F(ExperienceBar, AnUpgradeThatCutsShortTheFullRingStillShowsTheNewLevel) {
    Start();
    game.RunSeconds(0.3f);
    // The view is fed directly, without real upgrades: overall level 5 is shown as 6.
    view->SetOverallGymLevels(5, 44.0);
    // Zero quarters toward the next level means the last one has just been completed, so the ring
    // first runs to full and the texts wait for it.
    view->GymUpgraded(0);
    game.RunFrame();
    // Fatal, because if the text had already changed there would be no pending level left to lose.
    ASSERT_EQ(LevelText(), "1");
    // The next upgrade kills the ring's tween before it ends.
    view->GymUpgraded(1);
    // No frame runs between the second call and this check, so the interrupted level has to be
    // shown within that call.
    EXPECT_EQ(LevelText(), "6");
    EXPECT_EQ(RewardText(), "+44 xp");
    game.RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(Ring(), 0.25f);
    EXPECT_EQ(LevelText(), "6");
}

TEST_F(ExperienceBar, DoubleSpeedBrightensTheBarAndSparklesUntilItEnds) {
    Start();
    engine::Image& fill = *view->experienceFillImage;
    engine::Image& sparkle = *view->speedUpSparkles[0];
    const glm::vec3 rest = sparkle.localPosition;
    const engine::Color restColor = sparkle.color;

    // The training loop asks for the double-speed look on every frame while it lasts.
    for (int frame = 0; frame < 12; ++frame) {
        view->ChangeXPBarArt(true);
        game.RunFrame();
    }
    // Taken after twelve repeated requests. One more request must leave the count as it is, since
    // a request while the effect runs has to be ignored.
    const int tweensWhilePlaying = game.scene().tweens.ActiveCount();
    view->ChangeXPBarArt(true);
    game.RunFrame();
    EXPECT_EQ(game.scene().tweens.ActiveCount(), tweensWhilePlaying) << "the effect restarted instead of running on";
    EXPECT_EQ(fill.color, view->doubleSpeedBar.color);
    EXPECT_TRUE(view->speedUpGlow->ActiveInHierarchy());
    EXPECT_TRUE(sparkle.ActiveInHierarchy());
    EXPECT_TRUE(view->IsParticlePlaying());
    EXPECT_NE(sparkle.localPosition, rest);

    // Switching off takes effect within the call: the checks up to the next RunFrames see no new
    // frame.
    view->ChangeXPBarArt(false);
    EXPECT_EQ(fill.color, view->regularSpeedBar.color);
    EXPECT_FALSE(view->speedUpGlow->ActiveInHierarchy());
    EXPECT_FALSE(sparkle.ActiveInHierarchy());
    EXPECT_FALSE(view->IsParticlePlaying());
    // A leftover tween would move or tint the sparkle again during these frames, so its rest
    // position and colour are compared after them.
    game.RunFrames(5);
    EXPECT_EQ(sparkle.localPosition, rest);
    EXPECT_EQ(sparkle.color, restColor);
}

TEST_F(ExperienceBar, ARepeatedDoubleSpeedAllocatesNothingOnceWarm) {
    Start();
    auto speedUp = [this] {
        for (int frame = 0; frame < 60; ++frame) {
            view->ChangeXPBarArt(true);
            game.RunFrame();
        }
        view->ChangeXPBarArt(false);
        game.RunFrames(10);
    };
    // The first round may allocate while buffers and pools grow. The scope opens after it and
    // counts the whole second round, game frames included.
    speedUp();
    tarvokan::testing::AllocationScope scope;
    speedUp();
    EXPECT_EQ(scope.Allocations(), 0);
}

TEST_F(ExperienceBar, TheIncomeTextAndTheTutorialSwitch) {
    Start();
    view->RefreshIncomeLevel(1234.0);
    EXPECT_EQ(game.TextOf("experienceUI.incomeTMP"), "+1.2k");
    view->ToggleExperienceBar(false);
    EXPECT_FALSE(game.Widget("experienceUI.experienceFillImage").ActiveInHierarchy());
    EXPECT_FALSE(game.Widget("experienceUI.incomeTMP").ActiveInHierarchy());
    view->ToggleExperienceBar(true);
    EXPECT_TRUE(game.Widget("experienceUI.experienceFillImage").ActiveInHierarchy());
}

}  // namespace
}  // namespace tarvokan
