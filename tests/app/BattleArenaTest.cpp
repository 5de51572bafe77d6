#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessCanvas.h"
#include "platform/FigureDrawer.h"
#include "platform/WorldDrawer.h"
#include "battles/BattleManager.h"
#include "battles/HitEffect.h"
#include "battles/HitEffects.h"
#include "core/GameplayManager.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoType.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/FigureProjection.h"
#include "dinosaurs/TestSupport.h"
#include "engine/AllocationCounter.h"
#include "harness/TestGame.h"
#include "scene/Palette.h"

namespace tarvokan::app {
namespace {

using engine::Color;
using tarvokan::testing::Roster;
using testing::HeadlessCanvas;
using testing::Near;
using testing::Rgb;
using testing::ToRgb;

// Between the enemy's panel at the top of the battle screen and the player's bar with the ability and
// potion panels below.
constexpr float kBandTop = 440.0f;
constexpr float kBandBottom = 1270.0f;

// Where pixels were painted, and their middle.
struct Painted {
    int count = 0;
    int top = 1920;
    int bottom = -1;
    int left = 1080;
    int right = -1;
    glm::vec2 middle{0.0f};
    int Height() const { return bottom - top; }
};

// The colour a figure mostly shows: its largest body part.
Color BodyColour(const DinoFigure& figure) {
    const FigurePart* best = nullptr;
    for (const FigurePart& part : figure.parts) {
        if (part.kind != FigurePartKind::Body) continue;
        if (best == nullptr || part.size.x * part.size.y > best->size.x * best->size.y) best = &part;
    }
    return best->color;
}

// The shipped game with its starter, a battle set up and past its fight start, before the first blow.
class BattleArenaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(canvas_.Ready()) << canvas_.Error();
        world_ = std::make_unique<WorldDrawer>(canvas_.Paint());
        figures_ = std::make_unique<FigureDrawer>(canvas_.Paint());
        game_.Start();
        game_.RunFrame();
    }
    Scene& scene() { return game_.scene(); }
    BattleManager& battle() { return *scene().battleManager; }
    Dinosaur& player() { return Roster(game_, 0); }
    void StartBattle() {
        battle().SetupBattle(player(), true);
        game_.RunSeconds(1.02f);
        ASSERT_TRUE(battle().isBattling);
        // Nobody strikes until a test lets them.
        player().isAutoAttacking = false;
        battle().GetEnemyDino()->isAutoAttacking = false;
    }
    // The world as the front end draws it: shapes through the camera of the frame, then the figures.
    void DrawWorld() {
        canvas_.Paint().Clear(palette::kJungle);
        if (const engine::Camera* camera = FigureDrawer::ViewCamera(scene()))
            world_->Draw(*camera, scene().worldShapes);
        figures_->Draw(scene());
        canvas_.ReadBack();
    }
    // Pixels of the gym's three equipment colours, which nothing in the arena uses.
    int GymPixels() const {
        int count = 0;
        for (const Color colour : {palette::kHealth, palette::kSpecial, palette::kIncome}) {
            const Rgb want = ToRgb(colour);
            count += canvas_.Count(0, 0, 1080, 1920, [&](Rgb pixel) { return Near(pixel, want, 6); });
        }
        return count;
    }

    // The pixels the figures (and bursts) changed between rows y0 and y1: the world is drawn alone first.
    Painted FigurePixels(int y0, int y1) {
        canvas_.Paint().Clear(palette::kJungle);
        world_->Draw(*FigureDrawer::ViewCamera(scene()), scene().worldShapes);
        canvas_.ReadBack();
        std::vector<Rgb> bare;
        bare.reserve(static_cast<std::size_t>(1080 * (y1 - y0)));
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < 1080; ++x) bare.push_back(canvas_.At(x, y));
        }
        DrawWorld();
        Painted painted;
        std::size_t i = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < 1080; ++x) {
                if (Near(canvas_.At(x, y), bare[i++], 3)) continue;
                ++painted.count;
                painted.middle += glm::vec2{static_cast<float>(x), static_cast<float>(y)};
                painted.top = std::min(painted.top, y);
                painted.bottom = std::max(painted.bottom, y);
                painted.left = std::min(painted.left, x);
                painted.right = std::max(painted.right, x);
            }
        }
        if (painted.count > 0) painted.middle /= static_cast<float>(painted.count);
        return painted;
    }
    // Pixels of a colour inside the rows, as last drawn.
    int CountColour(Color colour, int y0, int y1) const {
        const Rgb want = ToRgb(colour);
        return canvas_.Count(0, y0, 1080, y1, [&](Rgb pixel) { return Near(pixel, want, 3); });
    }

    HeadlessCanvas canvas_;
    std::unique_ptr<WorldDrawer> world_;
    std::unique_ptr<FigureDrawer> figures_;
    harness::TestGame game_;
};

TEST_F(BattleArenaTest, ABattleFrameShowsTheArenaAndBothCombatantsFacingOffAndNothingOfTheGym) {
    DrawWorld();
    ASSERT_GT(GymPixels(), 2000) << "the gym frame shows its equipment";
    StartBattle();
    ASSERT_EQ(FigureDrawer::ViewCamera(scene()), battle().battleCam);
    DrawWorld();
    EXPECT_EQ(GymPixels(), 0);

    Dinosaur& enemy = *battle().GetEnemyDino();
    // Each figure on its own: the other is hidden for the moment.
    const auto alone = [&](Dinosaur& hidden) {
        hidden.Owner().SetActive(false);
        const Painted painted = FigurePixels(0, 1920);
        hidden.Owner().SetActive(true);
        return painted;
    };
    const Painted mine = alone(enemy);
    const Painted theirs = alone(player());
    ASSERT_GT(mine.count, 2000);
    ASSERT_GT(theirs.count, 1000);
    // The player nearer and larger at the lower left, the enemy farther at the upper right, each whole
    // on the screen between the panels.
    EXPECT_LT(mine.middle.x, theirs.middle.x);
    EXPECT_GT(mine.middle.y, theirs.middle.y);
    EXPECT_GT(mine.count, theirs.count);
    for (const Painted& figure : {mine, theirs}) {
        EXPECT_GT(figure.left, 0);
        EXPECT_LT(figure.right, 1079);
        EXPECT_GT(figure.top, kBandTop);
        EXPECT_LT(figure.bottom, kBandBottom);
    }
    // Facing each other: each head is on the side of its foe.
    const engine::Camera& camera = *battle().battleCam;
    EXPECT_GT(FigureProjection::PoseFor(camera, player(), scene().clock.Time()).facing, 0.0f);
    EXPECT_LT(FigureProjection::PoseFor(camera, enemy, scene().clock.Time()).facing, 0.0f);
    // They stand on the sand of the clearing, which shows between them.
    const glm::vec2 between = 0.5f * (camera.WorldToScreen(player().Owner().WorldPosition()) +
                                      camera.WorldToScreen(enemy.Owner().WorldPosition()));
    EXPECT_TRUE(Near(canvas_.At(static_cast<int>(between.x), static_cast<int>(between.y)), ToRgb(palette::kSand), 40));

    // Back in the gym the room is drawn again and the arena is not.
    battle().TransitionBackToGym();
    game_.RunFrame();
    ASSERT_EQ(FigureDrawer::ViewCamera(scene()), scene().gameplayManager->mainCam);
    DrawWorld();
    EXPECT_GT(GymPixels(), 2000);
}

// The starter stands low on the screen and its first foe high, so rows split them.
constexpr int kSplitRow = 880;

TEST_F(BattleArenaTest, AFallenEnemyKeelsOverGreyedAndStaysDownUntilTheBattleIsLeft) {
    StartBattle();
    Dinosaur& enemy = *battle().GetEnemyDino();
    const Color body = BodyColour(enemy.dinoInfo.figure);
    const Painted standing = FigurePixels(0, kSplitRow);
    const int standingBody = CountColour(body, 0, kSplitRow);
    ASSERT_GT(standing.count, 2000);
    ASSERT_LT(standing.bottom, kSplitRow - 20);
    ASSERT_GT(standingBody, 500);

    enemy.TakeDamage(enemy.currentHealth);
    ASSERT_FALSE(battle().isBattling);
    game_.RunSeconds(0.1f);
    const Painted falling = FigurePixels(0, kSplitRow);
    game_.RunSeconds(0.7f);
    const Painted fallen = FigurePixels(0, kSplitRow);
    const int fallenBody = CountColour(body, 0, kSplitRow);
    // Lower, on the ground where it stood, and grey.
    EXPECT_LT(fallen.Height(), 0.7f * static_cast<float>(standing.Height()));
    EXPECT_NEAR(fallen.bottom, standing.bottom, 12);
    EXPECT_GT(falling.Height(), fallen.Height() + 10);
    EXPECT_LT(fallenBody, standingBody / 20);

    // Down until the battle is left, whatever else is shown meanwhile.
    game_.RunSeconds(1.5f);
    const Painted later = FigurePixels(0, kSplitRow);
    EXPECT_NEAR(later.top, fallen.top, 2);
    EXPECT_NEAR(later.bottom, fallen.bottom, 2);
    battle().TransitionBackToGym();
    EXPECT_FALSE(enemy.Owner().ActiveInHierarchy());
}

TEST_F(BattleArenaTest, AnAttackLungesAtTheFoeAndAHitFlashesTheFigureBriefly) {
    StartBattle();
    Dinosaur& me = player();
    const Color body = BodyColour(me.dinoInfo.figure);
    const Painted rest = FigurePixels(kSplitRow, 1920);
    const int restBody = CountColour(body, kSplitRow, 1920);
    ASSERT_GT(rest.count, 2000);

    // Towards the enemy, which stands to the right, and back again.
    me.SetAnimTrigger("basicAttack");
    game_.RunSeconds(0.09f);
    const Painted lunge = FigurePixels(kSplitRow, 1920);
    game_.RunSeconds(0.4f);
    const Painted back = FigurePixels(kSplitRow, 1920);
    EXPECT_GT(lunge.middle.x - rest.middle.x, 20.0f);
    EXPECT_NEAR(back.middle.x, rest.middle.x, 3.0f);

    me.TakeDamage(1.0);
    game_.RunFrame();
    FigurePixels(kSplitRow, 1920);
    const int flashed = CountColour(body, kSplitRow, 1920);
    game_.RunSeconds(0.3f);
    FigurePixels(kSplitRow, 1920);
    EXPECT_LT(flashed, restBody / 2);
    EXPECT_GT(CountColour(body, kSplitRow, 1920), restBody * 9 / 10);
}

TEST_F(BattleArenaTest, ABlowsBurstIsDrawnAtItsPointUntilItReturnsToThePoolAndDrawingAllocatesNothing) {
    StartBattle();
    const engine::Camera& camera = *battle().battleCam;
    const glm::vec2 point = camera.WorldToScreen(battle().enemyParticlePos);
    const auto whiteAtPoint = [&] {
        return canvas_.Count(static_cast<int>(point.x) - 6, static_cast<int>(point.y) - 6,
                             static_cast<int>(point.x) + 6, static_cast<int>(point.y) + 6, [](Rgb pixel) {
                                 return Near(pixel, Rgb{255, 255, 255}, 12);
                             });
    };
    DrawWorld();
    ASSERT_EQ(whiteAtPoint(), 0);

    player().isAutoAttacking = true;
    player().attackTimer = player().dinoInfo.attackDelay;
    game_.RunFrame();
    const HitEffects& effects = *game_.scene().hitEffects;
    ASSERT_EQ(effects.LiveCount(), 1);
    player().isAutoAttacking = false;
    DrawWorld();
    EXPECT_GT(whiteAtPoint(), 100);

    // A few drawn frames warm the painter; then a frame with the burst live draws without allocating.
    game_.RunFrame();
    DrawWorld();
    {
        const tarvokan::testing::AllocationScope scope;
        canvas_.Paint().Clear(palette::kJungle);
        world_->Draw(camera, scene().worldShapes);
        figures_->Draw(scene());
        canvas_.Paint().Flush();
        EXPECT_EQ(scope.Allocations(), 0);
    }
    EXPECT_EQ(effects.LiveCount(), 1);

    game_.RunSeconds(HitEffect::kLifetime);
    ASSERT_EQ(effects.LiveCount(), 0);
    DrawWorld();
    EXPECT_EQ(whiteAtPoint(), 0);
}

// Every kind, in the player's place and in the enemy's, standing: the whole figure inside the band.
TEST(BattleArenaLayout, EveryKindStandsWholeBetweenThePanelsOnEitherSide) {
    harness::TestGame game;
    for (const DinoType type : kAllDinoTypes) game.store.SetBool(std::string(DinoTypeName(type)) + "isUnlocked", true);
    game.Start();
    game.RunFrame();
    Scene& scene = game.scene();
    BattleManager& battle = *scene.battleManager;
    const engine::Camera& camera = *battle.battleCam;
    const auto expectInBand = [&](const Dinosaur& dino, const char* side) {
        SCOPED_TRACE(std::string(side) + " " + std::string(DinoTypeName(dino.dinoInfo.dinoType)));
        const FigureProjection::Pose pose = FigureProjection::PoseFor(camera, dino, scene.clock.Time());
        ASSERT_TRUE(FigureProjection::IsDrawable(camera, dino, pose));
        const FigureProjection::Bounds bounds = FigureProjection::DrawnBounds(dino.dinoInfo.figure, pose);
        EXPECT_GT(bounds.left, 0.0f);
        EXPECT_LT(bounds.right, 1080.0f);
        EXPECT_GT(bounds.top, kBandTop);
        EXPECT_LT(bounds.bottom, kBandBottom);
    };
    for (Dinosaur* mine : scene.dinoManager->availableDinosaurs) {
        battle.SetupBattle(*mine, true);
        game.RunFrame();
        expectInBand(*mine, "player");
        battle.TransitionBackToGym();
        game.RunFrame();
    }
    for (const Dinosaur* enemy : battle.enemyDinosaurs) expectInBand(*enemy, "enemy");
}

}  // namespace
}  // namespace tarvokan::app
