#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "economy/ResourceUI.h"
#include "engine/WidgetCover.h"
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
    glm::vec2 BadgeAt() const { return glm::vec2(badge->WorldPosition()); }
    static glm::vec2 At(const engine::SceneObject* point) { return glm::vec2(point->WorldPosition()); }

    TestGame game;
    ResourceUI* hud = nullptr;
    engine::SceneObject* badge = nullptr;
};

TEST_F(IncomeBadge, SlidesOutHoldsASecondAndSlidesBack) {
    const glm::vec2 rest = At(hud->incomeStartPoint);
    const glm::vec2 shown = At(hud->incomeEndPoint);
    hud->RefreshCurrentIncomeUI(0.0);
    EXPECT_EQ(game.TextOf("resourceUI.goldIncomeTMP"), "+0");
    game.RunSeconds(0.5f);
    EXPECT_NEAR(glm::distance(BadgeAt(), shown), 0.0f, 0.5f);
    EXPECT_NEAR(badge->localScale.x, 1.0f, 1e-4f);
    game.RunSeconds(1.0f);  // the hold ends at 1.25 s, the slide back at 1.5 s
    EXPECT_NEAR(glm::distance(BadgeAt(), rest), 0.0f, 0.5f);
    EXPECT_NEAR(badge->localScale.x, 0.0f, 1e-4f);
}

TEST_F(IncomeBadge, AtAPayoutItIsWholeOnTheCanvasAndNothingDrawnLaterCoversIt) {
    // A real fill of the bar pays out and brings the badge out.
    for (int frame = 0; frame < 8 * 60 && badge->localScale.x < 1.0f - 1e-4f; ++frame) game.RunFrame();
    ASSERT_NEAR(badge->localScale.x, 1.0f, 1e-4f) << "no payout brought the badge out";
    ASSERT_NEAR(glm::distance(BadgeAt(), At(hud->incomeEndPoint)), 0.0f, 0.5f);

    const engine::Widget& face = game.Widget("resourceUI.incomeBadge");
    const engine::Rect rect = face.CanvasRect();
    EXPECT_GE(rect.x, 0.0f);
    EXPECT_GE(rect.y, 0.0f);
    EXPECT_LE(rect.x + rect.w, engine::kCanvasWidth);
    EXPECT_LE(rect.y + rect.h, engine::kCanvasHeight);
    const std::vector<std::string> covering = tarvokan::testing::CoveringWidgets(*game.scene().ui, face, rect);
    EXPECT_TRUE(covering.empty()) << "covered by " << covering.front() << " and " << covering.size() - 1 << " more";
    // Its number and coin lie on the badge, so they are read whole too.
    for (const char* part : {"resourceUI.goldIncomeTMP", "resourceUI.incomeBadge.coin"}) {
        const engine::Rect inner = game.Widget(part).CanvasRect();
        EXPECT_GE(inner.x, rect.x) << part;
        EXPECT_LE(inner.x + inner.w, rect.x + rect.w) << part;
    }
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
    const glm::vec2 rest = At(hud->incomeStartPoint);
    const glm::vec2 shown = At(hud->incomeEndPoint);
    hud->RefreshCurrentIncomeUI(5.0);
    game.RunSeconds(0.1f);
    const glm::vec2 midway = BadgeAt();
    hud->RefreshCurrentIncomeUI(6.0);
    // The first slide was rewound: the badge starts again from where the first slide began.
    game.RunFrame();
    EXPECT_GT(glm::distance(BadgeAt(), midway), 1.0f);
    game.RunSeconds(0.4f);
    EXPECT_NEAR(glm::distance(BadgeAt(), shown), 0.0f, 0.5f);
    // The first sequence's wait ends first (1 s after it began) and starts shrinking the badge while
    // the second is still holding.
    game.RunSeconds(0.55f);
    EXPECT_LT(badge->localScale.x, 0.9f);
    game.RunSeconds(0.3f);
    EXPECT_NEAR(glm::distance(BadgeAt(), rest), 0.0f, 0.5f);
}

}  // namespace
}  // namespace tarvokan
