/*
 * Plays the fusion showcase frame by frame with scripted mouse and keyboard input and checks the
 * resulting scene state. The fixture builds the scene on a test game's services, and the input
 * helpers all end in Frame, which hands the stored key, mouse position and button to the scene
 * before it runs one step. A test therefore sets those fields first and runs a frame for the scene
 * to notice. Results are read back from the fuser, the lab, the vials and the projected bounds of
 * the dinosaurs.
 */
#include "scene/ShowcaseBuilder.h"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "battles/Fuser.h"
#include "battles/FusionLab.h"
#include "content/GameContent.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/FigureProjection.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/MemorySaveStore.h"
#include "harness/TestGame.h"
#include "services/HouseAdProvider.h"
#include "ui/DragNDrop.h"

namespace tarvokan {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// The fusion showcase as the program builds it, driven by keys and the mouse as a player would.
class ShowcaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = BuildFusionShowcase(SceneServices{store_, game_.clock, game_.haptics, game_.notifications,
                                                   game_.analytics, ads_, game_.log, game_.audio, game_.content,
                                                   ServiceSettings{}, {}, 1});
        scene_->Start();
        fuser_ = scene_->world->FindChild("FusionShowcase")->GetComponent<Fuser>();
        lab_ = scene_->world->FindChild("FusionShowcase")->GetComponent<FusionLab>();
        ASSERT_NE(fuser_, nullptr);
        ASSERT_NE(lab_, nullptr);
        Frame();
    }
    // The input is filled before the scene runs, and the mirrored touch comes after position and
    // button so that it carries this frame's values. The key is cleared once used, so one Space is
    // one press and not a held key.
    void Frame() {
        scene_->input.BeginFrame();
        if (key_) scene_->input.PressKey(*key_);
        key_.reset();
        scene_->input.SetMousePosition(mouse_);
        scene_->input.SetMouseButton(0, held_);
        scene_->input.MirrorMouseAsTouch();
        scene_->RunFrame(kStep);
    }
    void Seconds(float seconds) {
        // Runs whole frames, so the time is rounded up: 0.11 s is 6.6 steps and takes 7 frames.
        for (float t = 0.0f; t < seconds; t += kStep) Frame();
    }
    void Space() {
        key_ = engine::Key::Space;
        Frame();
    }
    // A drag from one canvas point to another over a few frames, then the release.
    void Drag(glm::vec2 from, glm::vec2 to) {
        // One frame hovers over the start before the button goes down, so the press lands on the
        // object there. The move is split into tenths, 15 units each for a drag of 150, and the
        // release gets its own frame at the end point.
        mouse_ = from;
        Frame();
        held_ = true;
        Frame();
        for (int i = 1; i <= 10; ++i) {
            mouse_ = from + (to - from) * (static_cast<float>(i) / 10.0f);
            Frame();
        }
        held_ = false;
        Frame();
    }
    glm::vec2 Centre(const engine::SceneObject& object) const { return glm::vec2(object.WorldPosition()); }
    FigureProjection::Bounds Drawn(const Dinosaur& dino) const {
        const engine::Camera& camera = *scene_->showcaseCamera;
        // The pose depends on the scene clock, so the bounds hold for the current frame only and
        // must be taken again after time has run.
        const auto pose = FigureProjection::PoseFor(camera, dino, scene_->clock.Time());
        return FigureProjection::DrawnBounds(dino.dinoInfo.figure, pose);
    }
    glm::vec2 RexMiddle() const {
        const FigureProjection::Bounds rex = Drawn(*fuser_->superTrex);
        return {0.5f * (rex.left + rex.right), 0.5f * (rex.top + rex.bottom)};
    }
    engine::SceneObject& Vial(int i) const { return lab_->vials[static_cast<std::size_t>(i)]->Owner(); }

    harness::TestGame game_;  // only its services
    engine::MemorySaveStore store_;
    HouseAdProvider ads_{HouseAdSettings{false, HouseAdFailure::None}, game_.log};
    // Declared after the services it is built from, so it is destroyed before them.
    std::unique_ptr<Scene> scene_;
    Fuser* fuser_ = nullptr;
    FusionLab* lab_ = nullptr;
    std::optional<engine::Key> key_;
    // The middle of the 1080 by 1920 canvas.
    glm::vec2 mouse_{540.0f, 960.0f};
    bool held_ = false;
};

TEST_F(ShowcaseTest, EveryDinosaurOnTheStageIsDrawnWholeOnTheCanvas) {
    ASSERT_EQ(scene_->showcaseDinosaurs.size(), 3u);
    for (const Dinosaur* dino : scene_->showcaseDinosaurs) {
        SCOPED_TRACE(dino->dinoInfo.dinoName);
        const FigureProjection::Bounds drawn = Drawn(*dino);
        EXPECT_GE(drawn.left, 0.0f);
        EXPECT_LE(drawn.right, 1080.0f);
        EXPECT_GE(drawn.top, 0.0f);
        EXPECT_LE(drawn.bottom, 1920.0f);
    }
}

TEST_F(ShowcaseTest, AVialDroppedOnTheTRexIsPouredInAndPlaysTheNextStepElsewhereItSlidesBack) {
    // Read before the drag, because dragging moves the vial.
    const glm::vec3 home = Vial(0).localPosition;
    Drag(Centre(Vial(0)), Centre(Vial(0)) + glm::vec2(0.0f, -150.0f));
    EXPECT_TRUE(Vial(0).ActiveSelf());
    Seconds(FusionLab::kReturnSeconds + 0.1f);
    EXPECT_NEAR(Vial(0).localPosition.y, home.y, 0.5f) << "back in its place";
    EXPECT_EQ(fuser_->computerText->text, "Press SPACE to fuse") << "nothing fused";

    Drag(Centre(Vial(1)), RexMiddle());
    EXPECT_FALSE(Vial(1).ActiveSelf()) << "poured in";
    EXPECT_EQ(fuser_->computerText->text, "Fusing...");
    // Long enough for the fusion to finish and the prompt to ask for the next vial.
    Seconds(3.2f);
    EXPECT_EQ(fuser_->fusesComplete, 1);
    EXPECT_EQ(fuser_->computerText->text, "Choose DNA to mix...");
}

TEST_F(ShowcaseTest, TheDragHintGoesOnceNoVialIsLeftAndBattleMakesTheFusedTRexRoar) {
    const std::string dragHint = lab_->hint->text;
    EXPECT_NE(dragHint.find("drag"), std::string::npos);
    Space();
    Seconds(3.2f);
    Space();
    Seconds(2.2f);
    EXPECT_EQ(fuser_->computerText->text, "Fusing Complete!");
    Seconds(1.0f);
    EXPECT_FALSE(Vial(0).ActiveSelf());
    EXPECT_EQ(lab_->hint->text.find("drag"), std::string::npos) << lab_->hint->text;
    ASSERT_TRUE(fuser_->battleButton->ActiveInHierarchy());

    Seconds(1.5f);  // the roar of the last fusion settles
    mouse_ = Centre(*fuser_->battleButton);
    Frame();
    held_ = true;
    Frame();
    held_ = false;
    Frame();
    EXPECT_EQ(fuser_->computerText->text, lab_->battleLine);
    EXPECT_EQ(fuser_->superTrex->animator->State(), "ad1");
    // The third press keeps its meaning: the battle button, and nothing played.
    Space();
    EXPECT_EQ(fuser_->fusesComplete, 2);
}

}  // namespace
}  // namespace tarvokan
