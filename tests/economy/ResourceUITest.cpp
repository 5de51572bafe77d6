#include <gtest/gtest.h>

#include "core/GameplayManager.h"
#include "economy/ResourceUI.h"
#include "harness/TestGame.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

using harness::TestGame;

class IncomeBadge : public ::testing::Test {
protected:
    void SetUp() override {
        game.Start();
        // The start shows the roster's income once; let that slide finish.
        game.RunSeconds(1.6f);
        hud = game.scene().uiManager->resourceUI;
        badge = hud->goldIncomeTMP->Parent();
    }
    float BadgeY() const { return badge->WorldPosition().y; }

    TestGame game;
    ResourceUI* hud = nullptr;
    engine::SceneObject* badge = nullptr;
};

TEST_F(IncomeBadge, SlidesOutHoldsASecondAndSlidesBack) {
    const float restY = hud->incomeStartPoint->WorldPosition().y;
    const float shownY = hud->incomeEndPoint->WorldPosition().y;
    hud->RefreshCurrentIncomeUI(0.0);
    EXPECT_EQ(game.TextOf("resourceUI.goldIncomeTMP"), "+0");
    game.RunSeconds(0.5f);
    EXPECT_NEAR(BadgeY(), shownY, 0.5f);
    EXPECT_NEAR(badge->localScale.x, 1.0f, 1e-4f);
    game.RunSeconds(1.0f);  // the hold ends at 1.25 s, the slide back at 1.5 s
    EXPECT_NEAR(BadgeY(), restY, 0.5f);
    EXPECT_NEAR(badge->localScale.x, 0.0f, 1e-4f);
}

TEST_F(IncomeBadge, WithOption4OffTheTextChangesButTheBadgeStays) {
    game.scene().gameplayManager->disableOption4 = true;
    const glm::vec3 before = badge->WorldPosition();
    hud->RefreshCurrentIncomeUI(1234.0);
    game.RunSeconds(0.5f);
    EXPECT_EQ(game.TextOf("resourceUI.goldIncomeTMP"), "+1.2k");
    EXPECT_EQ(badge->WorldPosition(), before);
}

TEST_F(IncomeBadge, ASecondUpdateRestartsFromTheRewoundStateAndTheFirstReturnStillRuns) {
    const float restY = hud->incomeStartPoint->WorldPosition().y;
    const float shownY = hud->incomeEndPoint->WorldPosition().y;
    hud->RefreshCurrentIncomeUI(5.0);
    game.RunSeconds(0.1f);
    const float midway = BadgeY();
    hud->RefreshCurrentIncomeUI(6.0);
    // The first slide was rewound: the badge starts again from where the first slide began.
    game.RunFrame();
    EXPECT_GT(std::abs(BadgeY() - midway), 1.0f);
    game.RunSeconds(0.4f);
    EXPECT_NEAR(BadgeY(), shownY, 0.5f);
    // The first sequence's wait ends first (1 s after it began) and starts shrinking the badge while
    // the second is still holding.
    game.RunSeconds(0.55f);
    EXPECT_LT(badge->localScale.x, 0.9f);
    game.RunSeconds(0.3f);
    EXPECT_NEAR(BadgeY(), restY, 0.5f);
}

}  // namespace
}  // namespace tarvokan
