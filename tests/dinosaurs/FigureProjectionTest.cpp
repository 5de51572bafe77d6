#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameplayManager.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoType.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/FigureProjection.h"
#include "engine/Animator.h"
#include "harness/TestGame.h"

namespace tarvokan {
namespace {

// The head point as the painted bounds of this very pose give it, parts and limbs included.
glm::vec2 PaintedHead(const engine::Camera& camera, const Dinosaur& dino, double time) {
    const FigureProjection::Pose pose = FigureProjection::PoseFor(camera, dino, time);
    const FigureProjection::Bounds bounds = FigureProjection::DrawnBounds(dino.dinoInfo.figure, pose);
    return {0.5f * (bounds.left + bounds.right), bounds.top};
}

class KeptSilhouette : public ::testing::Test {
protected:
    void SetUp() override {
        for (const DinoType type : kAllDinoTypes)
            game.store.SetBool(std::string(DinoTypeName(type)) + "isUnlocked", true);
        game.Start();
        game.RunFrame();
    }
    engine::Camera& camera() const { return *game.scene().gameplayManager->mainCam; }
    void ExpectKeptAgreesWithFresh(const Dinosaur& dino, double time, FigureProjection::Silhouette& kept) const;
    harness::TestGame game;
};

// Over every kind standing and asleep, for six seconds of breathing, the kept silhouette puts the head
// where this frame's painted bounds do, within a twentieth of a canvas unit: breathing is read off its
// line.
TEST_F(KeptSilhouette, HeadFollowsThePaintedFigureWhileItKeepsStill) {
    const float framed = camera().fieldOfView;
    for (const float fieldOfView : {framed, 0.5f * framed}) {
        camera().fieldOfView = fieldOfView;
        for (const char* activity : {"", "sleep"}) {
            for (Dinosaur* dino : game.scene().dinoManager->availableDinosaurs) {
                SCOPED_TRACE(std::string(DinoTypeName(dino->dinoInfo.dinoType)) + " '" + activity + "' at " +
                             std::to_string(fieldOfView));
                dino->currentActivity = activity;
                FigureProjection::Silhouette kept;
                float worst = 0.0f;
                for (int frame = 0; frame < 360; ++frame) {
                    const double time = 100.0 + frame / 60.0;
                    glm::vec2 head{0.0f};
                    ASSERT_TRUE(FigureProjection::HeadPoint(camera(), *dino, time, kept, head));
                    const glm::vec2 painted = PaintedHead(camera(), *dino, time);
                    worst = std::max({worst, std::fabs(head.x - painted.x), std::fabs(head.y - painted.y)});
                }
                EXPECT_LE(worst, 0.05f);
            }
        }
    }
}

// Every kind at every activity whose limbs swing, played by its animator for six seconds: while the
// painted top moves, the head point stands still over the feet (in body lengths, whichever way the
// figure faces), never under the painted top of any frame, and the swing reaches it, so it is the top
// of the swing and no higher.
TEST_F(KeptSilhouette, HeadStandsOverTheWholeSwingAndHoldsStill) {
    const float framed = camera().fieldOfView;
    for (const float fieldOfView : {framed, 0.5f * framed}) {
        camera().fieldOfView = fieldOfView;
        for (const char* activity : {"run", "punchingBag", "lift", "channel", "push"}) {
            for (Dinosaur* dino : game.scene().dinoManager->availableDinosaurs) {
                SCOPED_TRACE(std::string(DinoTypeName(dino->dinoInfo.dinoType)) + " '" + activity + "' at " +
                             std::to_string(fieldOfView));
                // No equipment to answer the animator's moment of use and move it on.
                dino->currentInteractable = nullptr;
                ASSERT_TRUE(dino->animator->Play(activity));
                ASSERT_EQ(dino->currentActivity, activity);
                FigureProjection::Silhouette kept;
                glm::vec2 first{0.0f};
                float drift = 0.0f;
                glm::vec2 firstPainted{0.0f};
                float paintedMotion = 0.0f;
                float lowestClearance = 1e9f;
                for (int frame = 0; frame < 360; ++frame) {
                    const double time = 100.0 + frame / 60.0;
                    glm::vec2 head{0.0f};
                    ASSERT_TRUE(FigureProjection::HeadPoint(camera(), *dino, time, kept, head));
                    const FigureProjection::Pose pose = FigureProjection::PoseFor(camera(), *dino, time);
                    const glm::vec2 overFeet{(head.x - pose.feet.x) * pose.facing / pose.unit,
                                             (head.y - pose.feet.y) / pose.unit};
                    if (frame == 0) first = overFeet;
                    drift = std::max({drift, std::fabs(overFeet.x - first.x), std::fabs(overFeet.y - first.y)});
                    const glm::vec2 painted = PaintedHead(camera(), *dino, time);
                    const glm::vec2 paintedOverFeet{(painted.x - pose.feet.x) * pose.facing / pose.unit,
                                                    (painted.y - pose.feet.y) / pose.unit};
                    if (frame == 0) firstPainted = paintedOverFeet;
                    paintedMotion = std::max({paintedMotion, std::fabs(paintedOverFeet.x - firstPainted.x),
                                              std::fabs(paintedOverFeet.y - firstPainted.y)});
                    lowestClearance = std::min(lowestClearance, painted.y - head.y);
                    dino->animator->Update(1.0f / 60.0f);
                }
                // The painted top moves by a hundredth of a body length or more; the head point does not.
                EXPECT_GT(paintedMotion, 0.01f);
                EXPECT_LE(drift, 1e-4f);
                EXPECT_GE(lowestClearance, -0.05f);
                EXPECT_LE(lowestClearance, 0.5f);
            }
        }
    }
}

// Whatever shapes the silhouette (zoom, the activity, lying down, a battle's fall, the figure itself)
// makes the kept one give way: a silhouette kept across the change gives what one built now gives.
TEST_F(KeptSilhouette, IsRebuiltWhenWhatShapesItChanges) {
    Dinosaur& dino = *game.scene().dinoManager->availableDinosaurs.front();
    dino.currentActivity = "punchingBag";
    // A moment of the bag's period with the limbs at rest.
    const double time = 100.0 - 0.77 * static_cast<double>(dino.dinoInfo.dinoType) + 0.5;
    FigureProjection::Silhouette kept;
    glm::vec2 head{0.0f};
    ASSERT_TRUE(FigureProjection::HeadPoint(camera(), dino, time, kept, head));
    struct Step {
        const char* name;
        void (*change)(engine::Camera& camera, Dinosaur& dino);
    };
    const Step steps[] = {
        {"zoomed far out", [](engine::Camera& c, Dinosaur&) { c.fieldOfView = 120.0f; }},
        {"zoomed in", [](engine::Camera& c, Dinosaur&) { c.fieldOfView = 25.0f; }},
        {"lifting", [](engine::Camera&, Dinosaur& d) { d.currentActivity = "lift"; }},
        {"asleep", [](engine::Camera&, Dinosaur& d) { d.currentActivity = "sleep"; }},
        {"fallen in battle",
         [](engine::Camera&, Dinosaur& d) {
             d.isBattling = true;
             d.lastAnimTrigger = "death";
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(camera(), dino);
        ExpectKeptAgreesWithFresh(dino, time, kept);
    }
    // Handed another dinosaur's figure, it is that figure's.
    Dinosaur& other = *game.scene().dinoManager->availableDinosaurs.back();
    other.currentActivity = "sleep";
    ExpectKeptAgreesWithFresh(other, time, kept);
}

void KeptSilhouette::ExpectKeptAgreesWithFresh(const Dinosaur& dino, double time,
                                               FigureProjection::Silhouette& kept) const {
    glm::vec2 keptHead{0.0f};
    glm::vec2 freshHead{0.0f};
    FigureProjection::Silhouette fresh;
    ASSERT_TRUE(FigureProjection::HeadPoint(camera(), dino, time, kept, keptHead));
    ASSERT_TRUE(FigureProjection::HeadPoint(camera(), dino, time, fresh, freshHead));
    EXPECT_EQ(keptHead, freshHead);
}

}  // namespace
}  // namespace tarvokan
