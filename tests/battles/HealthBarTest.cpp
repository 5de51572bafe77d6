/*
 * Checks the health bars drawn over the world: the quads built for them, which bars are listed as
 * active, and where the level labels stand. The fixture starts a game, takes the overlay from the
 * in-world health canvas and notes how many bars are active already, so later counts are relative
 * to that baseline. Bars join or leave the active list as their owners are switched on or off, and
 * RebuildMesh turns the list into quads, so a mesh check needs a rebuild first. The label and
 * dinosaur tests use the game's own figures instead of added bars.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "battles/HealthBar.h"
#include "battles/UIHealthBars.h"
#include "core/GameplayManager.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/Dinosaur.h"
#include "harness/TestGame.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

// The started game's overlay, with bars of the test's own added under the world.
class HealthBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_.Start();
        game_.RunFrame();
        overlay_ = scene().uiManager->InWorldHealthCanvas->GetComponent<UIHealthBars>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use overlay_
        // without checking it again.
        ASSERT_NE(overlay_, nullptr);
        baseline_ = static_cast<int>(overlay_->Active().size());
    }
    Scene& scene() { return game_.scene(); }
    HealthBar& AddBar(glm::vec3 position) {
        engine::SceneObject& object = scene().world->AddChild<engine::SceneObject>("testBar");
        object.localPosition = position;
        HealthBar& bar = object.AddComponent<HealthBar>(scene());
        // Built after the start: enabled by its builder, as pool growth does.
        bar.SetEnabled(true);
        return bar;
    }
    // The last two quads of the mesh belong to the bar shown last.
    const HealthBarQuad& QuadFromEnd(int back) const { return overlay_->Mesh()[overlay_->Mesh().size() - back]; }

    harness::TestGame game_;
    UIHealthBars* overlay_ = nullptr;
    int baseline_ = 0;
};

TEST_F(HealthBarTest, ABarIsABackgroundAndAFillFromTheLeftAtItsProjectedPoint) {
    overlay_->Width = 40;
    overlay_->Height = 10;
    overlay_->Border = 2;
    HealthBar& bar = AddBar(glm::vec3(1.0f, 0.0f, 0.5f));
    bar.yOffset = 1.0f;
    bar.color = engine::Color{0.0f, 0.5f, 1.0f, 0.2f};
    bar.opacity = 0.5f;
    bar.SetHealth(0.25f);
    overlay_->RebuildMesh();
    // This counts two quads for each baseline bar as well, so it relies on those bars not being
    // empty: an empty one has a background only.
    ASSERT_EQ(static_cast<int>(overlay_->Mesh().size()), 2 * (baseline_ + 1));

    const engine::Camera& camera = *scene().gameplayManager->mainCam;
    // The bar's owner stands at height 0 and yOffset adds 1, so the point to project is at height
    // 1.
    const glm::vec2 screen = camera.WorldToScreen(glm::vec3(1.0f, 1.0f, 0.5f));
    const float cx = screen.x;
    // Mesh y runs against screen y over a height of 1920: a screen y of 100 becomes 1820.
    const float cy = 1920.0f - screen.y;
    const HealthBarQuad& background = QuadFromEnd(2);
    EXPECT_NEAR(background.vertices[0].position.x, cx - 20.0f, 1e-3f);
    EXPECT_NEAR(background.vertices[0].position.y, cy - 5.0f, 1e-3f);
    EXPECT_NEAR(background.vertices[2].position.x, cx + 20.0f, 1e-3f);
    EXPECT_NEAR(background.vertices[2].position.y, cy + 5.0f, 1e-3f);
    // Half opacity is 127.5 out of 255, which rounds up to 128.
    EXPECT_EQ(background.vertices[0].a, 128);

    const HealthBarQuad& fill = QuadFromEnd(1);
    // The border of 2 is taken off each side, leaving 36 of the 40 units for the fill. A quarter
    // of that is 9, so the fill runs from cx - 18 to cx - 9.
    EXPECT_NEAR(fill.vertices[0].position.x, cx - 18.0f, 1e-3f);
    EXPECT_NEAR(fill.vertices[1].position.x, cx - 18.0f + 36.0f * 0.25f, 1e-3f);
    EXPECT_NEAR(fill.vertices[2].position.y, cy + 3.0f, 1e-3f);
    // The bar's colour with the bar's opacity, not the colour's own alpha.
    EXPECT_EQ(fill.vertices[3].g, 128);
    EXPECT_EQ(fill.vertices[3].b, 255);
    EXPECT_EQ(fill.vertices[3].a, 128);
}

TEST_F(HealthBarTest, EmptyBarsOddSizesAndOutOfRangeValues) {
    overlay_->Width = 7;
    overlay_->Height = 5;
    HealthBar& bar = AddBar(glm::vec3(0.0f));
    bar.SetHealth(-3.0f);
    EXPECT_FLOAT_EQ(bar.HealthPercentage(), 0.0f);
    overlay_->RebuildMesh();
    // At zero health the bar adds its background but no fill, which is why the last quad is the
    // background here.
    ASSERT_EQ(static_cast<int>(overlay_->Mesh().size()), 2 * baseline_ + 1);
    const HealthBarQuad& background = QuadFromEnd(1);
    // Width 7 comes out as 6 and height 5 as 4, which is what whole-number halves of 3 and 2 on
    // each side of the centre give.
    EXPECT_FLOAT_EQ(background.vertices[1].position.x - background.vertices[0].position.x, 6.0f);
    EXPECT_FLOAT_EQ(background.vertices[2].position.y - background.vertices[1].position.y, 4.0f);
    bar.SetHealth(7.0f);
    EXPECT_FLOAT_EQ(bar.HealthPercentage(), 1.0f);
}

TEST_F(HealthBarTest, HidingABarTakesItOffTheOverlayAndAHiddenLayerKeepsTheOldMesh) {
    HealthBar& bar = AddBar(glm::vec3(0.0f));
    EXPECT_EQ(static_cast<int>(overlay_->Active().size()), baseline_ + 1);
    bar.Owner().SetActive(false);
    EXPECT_EQ(static_cast<int>(overlay_->Active().size()), baseline_);
    bar.Owner().SetActive(true);
    // A bar shown again goes to the end of the list, the order QuadFromEnd depends on.
    EXPECT_EQ(overlay_->Active().back(), &bar);

    overlay_->RebuildMesh();
    const std::size_t before = overlay_->Mesh().size();
    // The layer is switched off before the bar is hidden. A rebuild that still ran would drop that
    // bar's quads, so an unchanged size shows the old mesh was kept.
    scene().uiManager->InWorldHealthCanvas->enabled = false;
    bar.Owner().SetActive(false);
    overlay_->RebuildMesh();
    EXPECT_EQ(overlay_->Mesh().size(), before);
    EXPECT_FALSE(overlay_->IsShown());
}

// Labels are placed only for frames that are drawn, and on the frame the layer comes into view; either
// way they stand where placing them on every frame would put them.
TEST_F(HealthBarTest, LabelsArePlacedForDrawnFramesAndWhenTheLayerComesIntoView) {
    Dinosaur& dino = *scene().dinoManager->availableDinosaurs[0];
    engine::Text& label = *dino.inWorldLevelTMP;
    // Where placing again this frame puts the label.
    const auto placedNow = [&] {
        overlay_->LateUpdate();
        return label.WorldPosition();
    };
    // The figure is moved between frames, so every placing shows.
    dino.Owner().localPosition += glm::vec3(0.5f, 0.0f, 0.0f);
    game_.RunFrame();
    const glm::vec3 undrawn = label.WorldPosition();
    // RunFrame alone leaves the label where it was; preparing the draw is what places it.
    scene().PrepareDraw();
    const glm::vec3 drawn = label.WorldPosition();
    EXPECT_GT(glm::length(drawn - undrawn), 1.0f) << "a pacing figure's label follows it";
    EXPECT_EQ(drawn, placedNow());

    engine::Canvas& layer = *scene().uiManager->InWorldHealthCanvas;
    layer.enabled = false;
    // One whole frame passes with the layer hidden, so the next one sees it come into view and
    // places the label without PrepareDraw.
    game_.RunFrame();
    dino.Owner().localPosition += glm::vec3(0.5f, 0.0f, 0.0f);
    layer.enabled = true;
    game_.RunFrame();
    const glm::vec3 shown = label.WorldPosition();
    EXPECT_GT(glm::length(shown - drawn), 1.0f);
    EXPECT_EQ(shown, placedNow());
}

TEST_F(HealthBarTest, MoreThanSixtyFourBarsGrowTheQuadsToExactlyThatMany) {
    EXPECT_EQ(overlay_->QuadCapacity(), 64);
    const int wanted = 70;
    // Counting from baseline_ makes 70 the total, not the number added. Capacity is counted in
    // bars, so it ends at 70 while the mesh holds 140 quads; doubling from 64 would give 128 and
    // fail.
    for (int i = baseline_; i < wanted; ++i) AddBar(glm::vec3(0.1f * static_cast<float>(i), 0.0f, 0.0f));
    overlay_->RebuildMesh();
    EXPECT_EQ(overlay_->QuadCapacity(), wanted);
    EXPECT_EQ(static_cast<int>(overlay_->Mesh().size()), 2 * wanted);
}

TEST_F(HealthBarTest, ADinosaursBarShowsWhileItIsHurtAndGoesAtTheFirstHealAtFullHealth) {
    Dinosaur& dino = *scene().dinoManager->availableDinosaurs[0];
    ASSERT_NE(dino.inWorldHealthBar, nullptr);
    HealthBar& bar = *dino.inWorldHealthBar;
    EXPECT_FALSE(bar.Owner().ActiveInHierarchy());

    const double full = dino.currentStats.healthStat;
    dino.currentHealth = full / 2.0;
    // Writing currentHealth directly does not go through the dinosaur's own methods, so the bar is
    // switched on by hand.
    bar.Owner().SetActive(true);
    // Half plus a quarter of full health gives the 0.75 expected after the next frame.
    dino.Heal(full / 4.0);
    game_.RunFrame();
    EXPECT_TRUE(bar.Owner().ActiveInHierarchy());
    EXPECT_NEAR(bar.HealthPercentage(), 0.75f, 1e-6f);
    EXPECT_EQ(overlay_->Active().back(), &bar);

    // The bar hangs over the figure's head, so the label above it clears it too.
    const engine::Camera& camera = *scene().gameplayManager->mainCam;
    const glm::vec2 feet = camera.WorldToScreen(dino.Owner().WorldPosition());
    const glm::vec2 barPoint = camera.WorldToScreen(bar.Owner().WorldPosition() + glm::vec3(bar.xOffset, bar.yOffset, 0.0f));
    // Screen y grows downwards, so a smaller value is higher up: the bar must be over 40 units
    // above the feet, and the label higher still.
    EXPECT_LT(barPoint.y, feet.y - 40.0f);
    EXPECT_LT(dino.inWorldLevelTMP->WorldPosition().y, barPoint.y);

    // The heal that takes the dinosaur from three quarters to full leaves the bar showing. The
    // next one finds it already at full health and hides the bar.
    dino.Heal(full);
    EXPECT_TRUE(bar.Owner().ActiveInHierarchy());
    dino.Heal(1.0);
    EXPECT_FALSE(bar.Owner().ActiveInHierarchy());
}

}  // namespace
}  // namespace tarvokan
