/*
 * Plays a staged fusion show through the space key and checks each stage as game time passes.
 * SetUp builds by hand the nodes, text and lights that the Fuser points to, then enables it. A
 * press starts a timed sequence that swaps body parts after about 2 s and raises fusesComplete
 * after about 3 s. That counter decides what a sequence or a later press does, so the tests depend
 * on when it is read as much as on its value.
 */
#include "battles/Fuser.h"

#include <gtest/gtest.h>

#include "core/Scene.h"
#include "engine/WorldParticles.h"
#include "harness/TestGame.h"
#include "ui/CameraShake.h"

namespace tarvokan {
namespace {

using harness::TestGame;

// A bare showcase on the test game's scene: the nodes, text, lights and effects the fuser drives.
class FuserTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_.Start();
        Scene& scene = game_.scene();
        engine::SceneObject& root = scene.world->AddChild<engine::SceneObject>("showcase");
        const auto node = [&](const char* name) { return &root.AddChild<engine::SceneObject>(name); };
        fuser_ = &root.AddComponent<Fuser>(scene);
        fuser_->stego = node("stego");
        fuser_->tric = node("tric");
        fuser_->spines = node("spines");
        fuser_->tail = node("tail");
        fuser_->horns = node("horns");
        fuser_->crack = node("crack");
        fuser_->impact = node("impact");
        fuser_->speed = node("speed");
        // Hidden here so that a test can see them appear. The spines and horns are left shown,
        // because hiding those is the fuser's own work, checked at the start of the first test.
        fuser_->crack->SetActive(false);
        fuser_->impact->SetActive(false);
        fuser_->speed->SetActive(false);
        fuser_->computerText = &scene.ui->AddChild<engine::Text>("computerText");
        fuser_->red1 = &scene.ui->AddChild<engine::Image>("red1");
        fuser_->red2 = &scene.ui->AddChild<engine::Image>("red2");
        fuser_->red1->color = engine::Color{1, 0, 0, 1};
        fuser_->red2->color = engine::Color{1, 0, 0, 1};
        fuser_->green = Picture{engine::Shape::Circle, engine::Color{0, 1, 0, 1}};
        for (int i = 0; i < 2; ++i) fuser_->dinosaurSelectors.push_back(&scene.ui->AddChild<engine::Image>("dna"));
        fuser_->battleButton = &scene.ui->AddChild<engine::Button>("battle");
        fuser_->battleButton->SetActive(false);
        fuser_->electrify = &node("electrify")->AddComponent<engine::WorldParticles>(scene.worldParticles);
        fuser_->glow = &node("glow")->AddComponent<engine::WorldParticles>(scene.worldParticles);
        fuser_->shaker = &root.AddComponent<CameraShake>(scene);
        scene.behaviours.push_back(fuser_);
        // Added after the start: enabled by hand, as the scene's start would.
        fuser_->SetEnabled(false);
        // Comes last, when every pointer above is set, so that whatever runs on enabling finds its
        // nodes.
        fuser_->SetEnabled(true);
    }

    // The press has taken effect when this returns: the tests read the new text and sparks without
    // running a frame.
    void Space() { game_.PressKey(engine::Key::Space); }
    // Looks at the first of the two selectors only.
    bool SelectorsShown() const { return fuser_->dinosaurSelectors[0]->ActiveSelf(); }

    TestGame game_;
    Fuser* fuser_ = nullptr;
};

TEST_F(FuserTest, ThreePressesFuseTwiceAndThenOnlyShowTheBattleButton) {
    EXPECT_FALSE(fuser_->spines->ActiveSelf()) << "the added parts are hidden at start";
    EXPECT_FALSE(fuser_->horns->ActiveSelf());

    Space();
    EXPECT_EQ(fuser_->computerText->text, "Fusing...");
    EXPECT_TRUE(fuser_->electrify->IsEmitting());
    // The extra 0.05 s is carried along, so the checks fall at 1.05, 2.05 and 3.05 s, each just
    // after a step of the sequence.
    game_.RunSeconds(1.05f);
    EXPECT_TRUE(fuser_->glow->IsEmitting());
    game_.RunSeconds(1.0f);
    // The first fusion trades tric for horns; the second, below, trades stego for spines and tail.
    EXPECT_FALSE(fuser_->tric->ActiveSelf());
    EXPECT_TRUE(fuser_->horns->ActiveSelf());
    EXPECT_EQ(fuser_->computerText->text, "Choose DNA to mix...");
    EXPECT_EQ(fuser_->red1->color, fuser_->green.color);
    EXPECT_EQ(fuser_->fusesComplete, 0) << "counted a second later";
    game_.RunSeconds(1.0f);
    EXPECT_EQ(fuser_->fusesComplete, 1);
    EXPECT_TRUE(fuser_->speed->ActiveSelf());
    EXPECT_FALSE(fuser_->electrify->IsEmitting());
    EXPECT_TRUE(SelectorsShown());

    // The count must be 1 by now, since a sequence picks its branch from it when the parts are
    // swapped.
    Space();
    game_.RunSeconds(2.05f);
    EXPECT_FALSE(fuser_->stego->ActiveSelf());
    EXPECT_TRUE(fuser_->spines->ActiveSelf());
    EXPECT_TRUE(fuser_->tail->ActiveSelf());
    EXPECT_EQ(fuser_->red2->color, fuser_->green.color);
    EXPECT_EQ(fuser_->computerText->text, "Fusing Complete!");
    game_.RunSeconds(1.0f);
    EXPECT_EQ(fuser_->fusesComplete, 2);
    EXPECT_FALSE(SelectorsShown());
    EXPECT_TRUE(fuser_->battleButton->ActiveSelf());

    // A third press plays nothing: no fusing text, no sparks, the count stays.
    fuser_->battleButton->SetActive(false);
    // A marker text that a started sequence would overwrite with its own.
    fuser_->computerText->SetText("done");
    Space();
    // Longer than the 3 s a whole sequence takes, so one that had started would have been counted
    // by now.
    game_.RunSeconds(4.0f);
    EXPECT_EQ(fuser_->fusesComplete, 2);
    EXPECT_EQ(fuser_->computerText->text, "done");
    EXPECT_FALSE(fuser_->electrify->IsEmitting());
    EXPECT_TRUE(fuser_->battleButton->ActiveSelf());
}

TEST_F(FuserTest, ASecondPressDuringAFusionRunsASecondSequenceThatAlsoCounts) {
    Space();
    // The swaps fall at about 2 s and 2.5 s and the counts at 3 s and 3.5 s, so the count is still
    // 0 at both swaps.
    game_.RunSeconds(0.5f);
    Space();
    game_.RunSeconds(4.0f);
    EXPECT_EQ(fuser_->fusesComplete, 2);
    // Both reached their third step before either had counted: both took the first fusion's branch.
    EXPECT_TRUE(fuser_->stego->ActiveSelf());
    EXPECT_TRUE(SelectorsShown());
    // With the count at 2 this press starts no sequence: it changes over to the battle button at
    // once, without a wait.
    Space();
    EXPECT_FALSE(SelectorsShown());
    EXPECT_TRUE(fuser_->battleButton->ActiveSelf());
}

TEST_F(FuserTest, TheImpactShowsItsNodesAndShakesTheView) {
    fuser_->StartImpact();
    EXPECT_TRUE(fuser_->impact->ActiveSelf());
    EXPECT_TRUE(fuser_->crack->ActiveSelf());
    // Read before any frame runs, so the shake cannot have ended yet.
    EXPECT_EQ(game_.scene().cameraShaker.ActiveShakes(), 1);
}

}  // namespace
}  // namespace tarvokan
