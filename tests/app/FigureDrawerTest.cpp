#include "platform/FigureDrawer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "HeadlessCanvas.h"
#include "battles/BattleManager.h"
#include "battles/HealthBar.h"
#include "battles/UIHealthBars.h"
#include "core/GameplayManager.h"
#include "core/TouchCameraController.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoType.h"
#include "dinosaurs/Dinosaur.h"
#include "engine/AllocationCounter.h"
#include "harness/TestGame.h"
#include "scene/Palette.h"
#include "ui/UIManager.h"

namespace tarvokan::app {
namespace {

using testing::HeadlessCanvas;
using testing::Near;
using testing::Rgb;
using testing::ToRgb;

const engine::Color kClear = engine::Color::FromHex(0x000000);

// The largest part of a kind, which any pose still covers at its centre.
const FigurePart& LargestPart(const DinoFigure& figure, FigurePartKind kind) {
    const FigurePart* best = nullptr;
    for (const FigurePart& part : figure.parts) {
        if (part.kind != kind) continue;
        if (best == nullptr || part.size.x * part.size.y > best->size.x * best->size.y) best = &part;
    }
    return best != nullptr ? *best : figure.parts.front();
}

class FigureDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(canvas_.Ready()) << canvas_.Error();
        drawer_ = std::make_unique<FigureDrawer>(canvas_.Paint());
        game_.Start();
        game_.RunFrame();
        dino_ = game_.scene().dinoManager->availableDinosaurs[0];
        ASSERT_TRUE(dino_->isUnlocked);
        // Standing still, so the test knows where each part is.
        dino_->currentActivity = "";
    }
    const engine::Camera& Camera() const { return *game_.scene().gameplayManager->mainCam; }
    void DrawOnly(const Dinosaur& dino) {
        canvas_.Paint().Clear(kClear);
        drawer_->DrawFigure(Camera(), dino, 0.0);
        canvas_.ReadBack();
    }
    // Where a part's centre lands: the figure is upright to the view, a body length measured along the
    // camera's right at the feet.
    glm::vec2 PartCentre(const Dinosaur& dino, const FigurePart& part, float facing) const {
        const glm::vec3 feet = dino.Owner().WorldPosition();
        const glm::vec2 ground = Camera().WorldToScreen(feet);
        const float unit =
            glm::length(Camera().WorldToScreen(feet + Camera().Right() * dino.dinoInfo.figure.worldLength) - ground);
        return ground + glm::vec2{part.offset.x * facing, -part.offset.y} * unit;
    }
    int CountColour(engine::Color colour) const {
        const Rgb want = ToRgb(colour);
        return canvas_.Count(0, 0, 1080, 1920, [&](Rgb pixel) { return Near(pixel, want, 6); });
    }

    HeadlessCanvas canvas_;
    std::unique_ptr<FigureDrawer> drawer_;
    harness::TestGame game_;
    Dinosaur* dino_ = nullptr;
};

TEST_F(FigureDrawerTest, EachPartIsDrawnInItsColourAtTheProjectedPointWithADarkerOutline) {
    DrawOnly(*dino_);
    const DinoFigure& figure = dino_->dinoInfo.figure;
    const FigurePart& body = LargestPart(figure, FigurePartKind::Body);
    // High on the body, clear of a belly patch drawn over its middle.
    FigurePart upper = body;
    upper.offset.y += 0.35f * body.size.y;
    const glm::vec2 centre = PartCentre(*dino_, upper, 1.0f);
    EXPECT_TRUE(Near(canvas_.At(static_cast<int>(centre.x), static_cast<int>(centre.y)), ToRgb(body.color), 8))
        << canvas_.At(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_GT(CountColour(figure.outlineColor), 50);
}

TEST_F(FigureDrawerTest, AFigureTurnedRoundFacesTheOtherWay) {
    const FigurePart& head = LargestPart(dino_->dinoInfo.figure, FigurePartKind::Head);
    ASSERT_NE(dino_->dinoAnim, nullptr);
    for (const float yaw : {0.0f, 180.0f}) {
        dino_->dinoAnim->localEulerAngles.y = yaw;
        DrawOnly(*dino_);
        const float facing = yaw == 0.0f ? 1.0f : -1.0f;
        const glm::vec2 at = PartCentre(*dino_, head, facing);
        const glm::vec2 mirrored = PartCentre(*dino_, head, -facing);
        EXPECT_TRUE(Near(canvas_.At(static_cast<int>(at.x), static_cast<int>(at.y)), ToRgb(head.color), 8)) << yaw;
        EXPECT_FALSE(Near(canvas_.At(static_cast<int>(mirrored.x), static_cast<int>(mirrored.y)), ToRgb(head.color), 8))
            << yaw;
    }
}

// A roll about the view axis tips the painted figure about its feet the way the screen shows the
// model turned: counter-clockwise for a positive roll, whichever way the figure faces.
TEST_F(FigureDrawerTest, AModelRolledAboutTheViewAxisIsPaintedTippedTheSameWayOnTheScreen) {
    const FigurePart& head = LargestPart(dino_->dinoInfo.figure, FigurePartKind::Head);
    for (const float yaw : {0.0f, 180.0f}) {
        SCOPED_TRACE(yaw);
        dino_->dinoAnim->localEulerAngles = glm::vec3(0.0f, yaw, 0.0f);
        dino_->Owner().localEulerAngles = glm::vec3(0.0f);
        const float facing = yaw == 0.0f ? 1.0f : -1.0f;
        const glm::vec2 upright = PartCentre(*dino_, head, facing);
        dino_->Owner().localEulerAngles = glm::vec3(0.0f, 0.0f, 35.0f);
        const float roll = FigureDrawer::ViewRoll(Camera(), *dino_->dinoAnim);
        EXPECT_GT(roll, 25.0f);
        DrawOnly(*dino_);
        // The head turned counter-clockwise about the feet by the roll (screen y runs down).
        const glm::vec2 feet = Camera().WorldToScreen(dino_->Owner().WorldPosition());
        const float radians = glm::radians(roll);
        const glm::vec2 from = upright - feet;
        const glm::vec2 tipped = feet + glm::vec2{from.x * std::cos(radians) + from.y * std::sin(radians),
                                                  -from.x * std::sin(radians) + from.y * std::cos(radians)};
        EXPECT_TRUE(Near(canvas_.At(static_cast<int>(tipped.x), static_cast<int>(tipped.y)), ToRgb(head.color), 8));
        EXPECT_FALSE(Near(canvas_.At(static_cast<int>(upright.x), static_cast<int>(upright.y)), ToRgb(head.color), 8));
    }
    dino_->Owner().localEulerAngles = glm::vec3(0.0f);
}

TEST_F(FigureDrawerTest, AFartherFigureIsDrawnSmaller) {
    const engine::Color body = LargestPart(dino_->dinoInfo.figure, FigurePartKind::Body).color;
    DrawOnly(*dino_);
    const int near = CountColour(body);
    dino_->Owner().localPosition += glm::vec3(0.0f, 0.0f, 8.0f);
    DrawOnly(*dino_);
    const int far = CountColour(body);
    EXPECT_GT(near, 0);
    EXPECT_LT(far, near * 0.8f);
}

TEST_F(FigureDrawerTest, ARunningFigurePacesAwayFromHomeAndBack) {
    dino_->currentActivity = "run";
    const engine::Color body = LargestPart(dino_->dinoInfo.figure, FigurePartKind::Body).color;
    float leftmost = 1e9f;
    float rightmost = -1e9f;
    for (double time = 0.0; time < 6.0; time += 0.5) {
        canvas_.Paint().Clear(kClear);
        drawer_->DrawFigure(Camera(), *dino_, time);
        canvas_.ReadBack();
        long sum = 0;
        long count = 0;
        for (int y = 0; y < 1920; y += 4) {
            for (int x = 0; x < 1080; x += 4) {
                if (Near(canvas_.At(x, y), ToRgb(body), 6)) {
                    sum += x;
                    ++count;
                }
            }
        }
        ASSERT_GT(count, 0);
        const float middle = static_cast<float>(sum) / static_cast<float>(count);
        leftmost = std::min(leftmost, middle);
        rightmost = std::max(rightmost, middle);
    }
    EXPECT_GT(rightmost - leftmost, 60.0f);
}

TEST_F(FigureDrawerTest, TheHealthBarMeshIsDrawnWhereItsQuadsAreOnlyWhileTheLayerShows) {
    UIHealthBars& overlay = *game_.scene().uiManager->InWorldHealthCanvas->GetComponent<UIHealthBars>();
    HealthBar& bar = *dino_->inWorldHealthBar;
    bar.Owner().SetActive(true);
    bar.SetHealth(1.0f);
    game_.RunFrame();
    game_.scene().PrepareDraw();
    ASSERT_GE(overlay.Mesh().size(), 2u);
    const HealthBarQuad& fill = overlay.Mesh().back();
    const glm::vec2 middle{0.5f * (fill.vertices[0].position.x + fill.vertices[2].position.x),
                           1920.0f - 0.5f * (fill.vertices[0].position.y + fill.vertices[2].position.y)};
    const Rgb want{fill.vertices[0].r, fill.vertices[0].g, fill.vertices[0].b};
    for (const bool shown : {true, false}) {
        game_.scene().uiManager->InWorldHealthCanvas->enabled = shown;
        canvas_.Paint().Clear(kClear);
        drawer_->DrawHealthBars(overlay);
        canvas_.ReadBack();
        EXPECT_EQ(Near(canvas_.At(static_cast<int>(middle.x), static_cast<int>(middle.y)), want, 8), shown);
    }
}

TEST(FigureViewRoll, ReadsTheModelsWorldTurnAboutTheViewAxisCounterClockwiseOnTheScreen) {
    harness::TestGame game;
    game.Start();
    Scene& scene = game.scene();
    // A level camera looking along +z, and a model in front of it under a parent that may roll too.
    engine::SceneObject& eye = scene.world->AddChild<engine::SceneObject>("levelEye");
    engine::Camera& level = eye.AddComponent<engine::Camera>();
    engine::SceneObject& parent = scene.world->AddChild<engine::SceneObject>("rollParent");
    parent.localPosition = glm::vec3(0.0f, 0.0f, 10.0f);
    engine::SceneObject& model = parent.AddChild<engine::SceneObject>("rolledModel");
    struct Case {
        glm::vec3 parentAngles, modelAngles;
        float roll;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 0.0f},
        {{0, 0, 0}, {0, 180, 0}, 0.0f},    // a turn about the vertical is a flip, not a roll
        {{0, 0, 0}, {0, 0, 30}, 30.0f},
        {{0, 0, 0}, {0, 180, 30}, -30.0f},  // its own z now runs the other way along the view
        {{0, 0, 0}, {-30, 90, 0}, 30.0f},   // a side-on model pitching nose up tips on the screen
        {{0, 0, 0}, {-30, -90, 0}, -30.0f},
        {{0, 0, 0}, {0, 90, 30}, 0.0f},     // rolled about an axis across the view: it leans towards us
        {{0, 0, 0}, {0, 0, 170}, 170.0f},
        {{0, 0, 0}, {0, 0, -100}, -100.0f},
        {{0, 0, 0}, {90, 0, 0}, 0.0f},      // its up along the view: no roll to read
        {{0, 0, 20}, {0, 180, 0}, 20.0f},   // the parent's roll counts
        {{0, 0, 20}, {0, 0, -20}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.modelAngles.x << " " << c.modelAngles.y << " " << c.modelAngles.z
                                          << " under " << c.parentAngles.z);
        parent.localEulerAngles = c.parentAngles;
        model.localEulerAngles = c.modelAngles;
        EXPECT_NEAR(FigureDrawer::ViewRoll(level, model), c.roll, 1e-2f);
    }
    // The gym camera looks down at the room: a model turned only about the vertical still reads upright.
    const engine::Camera& gym = *scene.gameplayManager->mainCam;
    parent.localEulerAngles = glm::vec3(0.0f);
    for (const float yaw : {0.0f, 37.0f, 90.0f, 180.0f, 300.0f}) {
        model.localEulerAngles = glm::vec3(0.0f, yaw, 0.0f);
        EXPECT_NEAR(FigureDrawer::ViewRoll(gym, model), 0.0f, 1e-3f) << yaw;
    }
}

// The blow that fells a combatant knocks it back, away from its foe on the screen, and it lies flat
// where it stood once the fall is over.
TEST(FigureKnockBack, TheFallenTipsAwayFromItsFoeThenLiesFlat) {
    harness::TestGame game;
    game.Start();
    game.RunFrame();
    BattleManager& battle = *game.scene().battleManager;
    Dinosaur& player = *game.scene().dinoManager->availableDinosaurs.front();
    for (const bool playerFalls : {false, true}) {
        SCOPED_TRACE(playerFalls);
        battle.SetupBattle(player, true);
        game.RunSeconds(1.1f);
        Dinosaur& fallen = playerFalls ? player : *battle.GetEnemyDino();
        const Dinosaur& foe = playerFalls ? *battle.GetEnemyDino() : player;
        const engine::Camera& camera = *battle.battleCam;
        EXPECT_NEAR(FigureDrawer::ViewRoll(camera, *fallen.dinoAnim), 0.0f, 1e-3f);
        fallen.TakeDamage(1e12);
        float widest = 0.0f;
        for (float t = 0.0f; t < FigureProjection::kDeathSeconds; t += harness::TestGame::kStep) {
            game.RunFrame();
            const float roll = FigureDrawer::ViewRoll(camera, *fallen.dinoAnim);
            if (std::fabs(roll) > std::fabs(widest)) widest = roll;
        }
        EXPECT_GT(std::fabs(widest), 15.0f);
        // Counter-clockwise tips the top to the left: away from a foe on the right.
        const float foeSide = camera.WorldToScreen(foe.Owner().WorldPosition()).x -
                              camera.WorldToScreen(fallen.Owner().WorldPosition()).x;
        EXPECT_EQ(widest > 0.0f, foeSide > 0.0f);
        EXPECT_NEAR(FigureDrawer::ViewRoll(camera, *foe.dinoAnim), 0.0f, 1e-3f) << "the winner stands";
        game.RunFrame();
        EXPECT_NEAR(FigureDrawer::ViewRoll(camera, *fallen.dinoAnim), 0.0f, 1e-3f) << "flat once down";
        game.RunSeconds(2.6f);
        battle.TransitionBackToGym();
        game.RunFrame();
        player.currentHealth = player.currentStats.healthStat;
    }
}

// Ten owned dinosaurs, drawn as the front end draws them: a frame with no popup showing allocates nothing.
TEST(FigureDrawerSteadyFrame, TenOwnedDinosaursAllocateNothingOnAFrameWithoutPopups) {
    HeadlessCanvas canvas;
    ASSERT_TRUE(canvas.Ready()) << canvas.Error();
    harness::TestGame game;
    for (const char* kind : {"Brachiosaurus", "Iguanodon", "Parasaurolophus", "Pachycephalosaurus", "Pteranodon",
                             "Stegosaurus", "TRex", "Triceratops", "Velociraptor", "TRexTwo"}) {
        game.store.SetBool(std::string(kind) + "isUnlocked", true);
    }
    game.Start();
    Scene& scene = game.scene();
    int owned = 0;
    for (const Dinosaur* dino : scene.dinoManager->availableDinosaurs) owned += dino->isUnlocked ? 1 : 0;
    ASSERT_EQ(owned, 10);
    FigureDrawer figures(canvas.Paint());
    const UIHealthBars& overlay = *scene.uiManager->InWorldHealthCanvas->GetComponent<UIHealthBars>();
    auto frame = [&] {
        game.RunFrame();
        scene.PrepareDraw();
        canvas.Paint().Clear(kClear);
        figures.Draw(scene);
        figures.DrawHealthBars(overlay);
        canvas.Paint().Flush();
    };
    // Past the first fills, level-ups and their popups; then a few drawn frames warm the painter.
    for (int i = 0; i < 900; ++i) game.RunFrame();
    for (int i = 0; i < 5; ++i) frame();
    // One dinosaur badly hurt, so a health bar is drawn too.
    Dinosaur& hurt = *scene.dinoManager->availableDinosaurs[3];
    hurt.currentHealth = 1.0;
    hurt.inWorldHealthBar->Owner().SetActive(true);
    hurt.Heal(0.0);
    int measured = 0;
    int withBar = 0;
    for (int i = 0; i < 400; ++i) {
        const bool quiet = scene.pool.ActiveCount("LevelPopup") == 0 && scene.pool.ActiveCount("XPPopup") == 0;
        const tarvokan::testing::AllocationScope scope;
        game.RunFrame();
        scene.PrepareDraw();
        const long inFrame = scope.Allocations();
        canvas.Paint().Clear(kClear);
        figures.Draw(scene);
        figures.DrawHealthBars(overlay);
        canvas.Paint().Flush();
        const bool stillQuiet = scene.pool.ActiveCount("LevelPopup") == 0 && scene.pool.ActiveCount("XPPopup") == 0;
        if (!quiet || !stillQuiet) continue;
        ++measured;
        withBar += overlay.Mesh().empty() ? 0 : 1;
        EXPECT_EQ(inFrame, 0) << "frame " << i;
        EXPECT_EQ(scope.Allocations() - inFrame, 0) << "drawing, frame " << i;
    }
    EXPECT_GT(measured, 60);
    EXPECT_GT(withBar, 30);
}

// Where the figure was painted: the outermost pixels of its outline colour, which runs round the
// whole silhouette. Close to the colour, so the fading letters over a sleeper do not count.
struct PaintedExtent {
    int top = -1;
    int left = 0;
    int right = 0;
};

PaintedExtent FindPaintedExtent(const HeadlessCanvas& canvas, engine::Color outline) {
    const Rgb want = ToRgb(outline);
    PaintedExtent extent;
    extent.left = 1080;
    for (int y = 0; y < 1920; ++y) {
        for (int x = 0; x < 1080; ++x) {
            if (!Near(canvas.At(x, y), want, 4)) continue;
            if (extent.top < 0) extent.top = y;
            extent.left = std::min(extent.left, x);
            extent.right = std::max(extent.right, x);
        }
    }
    return extent;
}

// Every kind, standing, pacing, punching, lifting and lying down, at both ends of the gym camera's
// zoom: its level label stands a little over the figure's top as painted and over the figure, and the
// hurt TRex's bar sits between the two.
TEST(FigureLabels, EachKindsLabelAndBarStandJustOverItsPaintedFigureAtEveryZoom) {
    HeadlessCanvas canvas;
    ASSERT_TRUE(canvas.Ready()) << canvas.Error();
    harness::TestGame game;
    for (const DinoType type : kAllDinoTypes) game.store.SetBool(std::string(DinoTypeName(type)) + "isUnlocked", true);
    game.store.SetDouble("TRexmissingHealth", 20.0);
    game.Start();
    game.RunFrame();
    Scene& scene = game.scene();
    engine::Camera& camera = *scene.gameplayManager->mainCam;
    UIHealthBars& overlay = *scene.uiManager->InWorldHealthCanvas->GetComponent<UIHealthBars>();
    FigureDrawer figures(canvas.Paint());
    const auto* controller = scene.touchCameraController;
    ASSERT_NE(controller, nullptr);
    ASSERT_LT(controller->minFieldOfView, controller->maxFieldOfView);

    engine::SceneObject& rig = *scene.gameplayManager->cameraHolder;
    const glm::vec3 home = rig.localPosition;

    for (const float fieldOfView : {controller->maxFieldOfView, controller->minFieldOfView}) {
        camera.fieldOfView = fieldOfView;
        for (Dinosaur* dino : scene.dinoManager->availableDinosaurs) {
            ASSERT_TRUE(dino->isUnlocked);
            // Zoomed in, the rig pans to put the figure's feet low in the middle of the view, as a
            // player would, so the whole figure is on the canvas.
            rig.localPosition = home;
            const engine::Ray ray = camera.ScreenPointToRay(glm::vec2{540.0f, 1250.0f});
            const glm::vec3 aimed = ray.origin - ray.direction * (ray.origin.y / ray.direction.y);
            const glm::vec3 feet = dino->Owner().WorldPosition();
            rig.localPosition = home + glm::vec3{feet.x - aimed.x, 0.0f, feet.z - aimed.z};
            const bool hurt = dino->dinoInfo.dinoType == DinoType::TRex;
            EXPECT_EQ(dino->inWorldHealthBar->Owner().ActiveInHierarchy(), hurt) << DinoTypeName(dino->dinoInfo.dinoType);
            for (const char* activity : {"", "run", "punchingBag", "lift", "sleep"}) {
                SCOPED_TRACE(std::string(DinoTypeName(dino->dinoInfo.dinoType)) + " '" + activity + "' at " +
                             std::to_string(fieldOfView));
                dino->currentActivity = activity;
                overlay.LateUpdate();
                canvas.Paint().Clear(kClear);
                figures.DrawFigure(camera, *dino, scene.clock.Time());
                canvas.ReadBack();
                const PaintedExtent painted = FindPaintedExtent(canvas, dino->dinoInfo.figure.outlineColor);
                ASSERT_GE(painted.top, 0);
                const glm::vec3 label = dino->inWorldLevelTMP->WorldPosition();
                const float top = static_cast<float>(painted.top);
                EXPECT_LT(label.y, top - 10.0f);
                EXPECT_GT(label.y, top - 70.0f);
                EXPECT_GT(label.x, static_cast<float>(painted.left));
                EXPECT_LT(label.x, static_cast<float>(painted.right));
                if (!hurt) continue;
                ASSERT_FALSE(overlay.Mesh().empty());
                // The mesh runs up from the layer's lower left.
                const HealthBarQuad& background = overlay.Mesh().front();
                const float barTop = 1920.0f - background.vertices[2].position.y;
                const float barBottom = 1920.0f - background.vertices[0].position.y;
                EXPECT_LT(barBottom, top);
                EXPECT_GT(barBottom, top - 16.0f);
                EXPECT_LT(label.y, barTop);
            }
        }
    }
}

}  // namespace
}  // namespace tarvokan::app
