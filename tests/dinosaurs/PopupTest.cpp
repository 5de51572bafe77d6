#include <gtest/gtest.h>

#include "core/GameplayManager.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/LevelUpPopup.h"
#include "dinosaurs/XPPopup.h"
#include "harness/TestGame.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

// A started game whose starter dinosaur stands in the gym; the popups are taken from the pool the way
// the dinosaur takes them.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_.Start();
        game_.RunFrame();
        ASSERT_FALSE(game_.scene().dinoManager->availableDinosaurs.empty());
        dino_ = game_.scene().dinoManager->availableDinosaurs[0];
        ASSERT_TRUE(dino_->isUnlocked);
    }
    Scene& scene() { return game_.scene(); }
    LevelUpPopup& SpawnLevelPopup() {
        engine::SceneObject* item =
            scene().pool.Spawn("LevelPopup", glm::vec3(0.0f), glm::vec3(0.0f), scene().uiManager->InWorldHealthCanvas);
        EXPECT_NE(item, nullptr);
        return *item->GetComponent<LevelUpPopup>();
    }
    XPPopup& SpawnXPPopup() {
        engine::SceneObject* item = scene().pool.Spawn("XPPopup", dino_->Owner().WorldPosition(), glm::vec3(0.0f), nullptr);
        EXPECT_NE(item, nullptr);
        return *item->GetComponent<XPPopup>();
    }
    std::string RowText(const LevelUpPopup& popup, int row) const { return popup.textMeshes[row]->text; }

    harness::TestGame game_;
    Dinosaur* dino_ = nullptr;
};

TEST_F(PopupTest, ALevelUpShowsOnlyTheStatsThatGrewAndLinksTheDinosaur) {
    LevelUpPopup& popup = SpawnLevelPopup();
    popup.DinoLevelUp(StatGroup(13.0, 0.0, 2.0, 1500.0), *dino_);
    EXPECT_EQ(dino_->activeLevelPopup, &popup);
    EXPECT_TRUE(popup.IsRowShown(0));
    EXPECT_FALSE(popup.IsRowShown(1));
    EXPECT_TRUE(popup.IsRowShown(2));
    EXPECT_TRUE(popup.IsRowShown(3));
    EXPECT_EQ(RowText(popup, 0), "+13");
    EXPECT_EQ(RowText(popup, 3), "+1.5k");
    EXPECT_FLOAT_EQ(popup.Owner().localScale.x, 0.75f);
}

TEST_F(PopupTest, FurtherGainsAddUpInTheSamePanelAndExtendItsLife) {
    LevelUpPopup& popup = SpawnLevelPopup();
    popup.DinoLevelUp(StatGroup(10.0, 5.0, 0.0, 0.0), *dino_);
    game_.RunSeconds(2.0f);
    popup.UpdateDinoLevelUP(StatGroup(10.0, 5.0, 3.0, 0.0));
    EXPECT_EQ(RowText(popup, 0), "+20");
    EXPECT_EQ(RowText(popup, 1), "+10");
    EXPECT_EQ(RowText(popup, 2), "+3");
    EXPECT_FLOAT_EQ(popup.aliveTimer, 0.5f);
    EXPECT_EQ(scene().pool.ActiveCount("LevelPopup"), 1);

    // 3.5 s after the addition it is still there a little before, and gone after.
    game_.RunSeconds(3.4f);
    EXPECT_TRUE(popup.Owner().ActiveSelf());
    EXPECT_EQ(dino_->activeLevelPopup, &popup);
    game_.RunSeconds(0.2f);
    EXPECT_FALSE(popup.Owner().ActiveSelf());
    EXPECT_EQ(dino_->activeLevelPopup, nullptr);
    EXPECT_EQ(scene().pool.ActiveCount("LevelPopup"), 0);
}

TEST_F(PopupTest, AGymUpgradeShowsExactlyItsOneRowEvenForNoGainAndAddsToIt) {
    LevelUpPopup& popup = SpawnLevelPopup();
    popup.GymLevelUp(0.0, 1, *dino_);
    for (int row = 0; row < LevelUpPopup::kRowCount; ++row) EXPECT_EQ(popup.IsRowShown(row), row == 1) << row;
    EXPECT_EQ(RowText(popup, 1), "+0");
    popup.UpdateGymLevelUP(4.0, 3);
    popup.UpdateGymLevelUP(2.0, 1);
    EXPECT_TRUE(popup.IsRowShown(3));
    EXPECT_EQ(RowText(popup, 3), "+4");
    EXPECT_EQ(RowText(popup, 1), "+2");
    EXPECT_FALSE(popup.IsRowShown(0));
}

TEST_F(PopupTest, ThePanelFollowsItsDinosaurOnScreenAfterTheFrameMovedIt) {
    LevelUpPopup& popup = SpawnLevelPopup();
    popup.DinoLevelUp(StatGroup(1.0, 1.0, 1.0, 1.0), *dino_);
    game_.RunSeconds(1.0f);
    dino_->Owner().localPosition += glm::vec3(1.5f, 0.0f, -1.0f);
    game_.RunFrame();
    const engine::Camera& camera = *scene().gameplayManager->mainCam;
    const glm::vec2 head = camera.WorldToScreen(dino_->Owner().WorldPosition() + glm::vec3(0.0f, popup.heightOffset, 0.0f));
    const glm::vec3 at = popup.Owner().WorldPosition();
    EXPECT_NEAR(at.x, head.x, 0.01f);
    // Risen a fixed distance above the head point once its first half second is over.
    EXPECT_LT(at.y, head.y);
    EXPECT_NEAR(at.y, head.y, 60.0f);
}

TEST_F(PopupTest, TheDinosaursOwnLevelUpsMergeIntoOnePanel) {
    dino_->GainExperience(1e6);
    game_.RunFrame();
    ASSERT_NE(dino_->activeLevelPopup, nullptr);
    LevelUpPopup* first = dino_->activeLevelPopup;
    const std::string healthBefore = RowText(*first, 0);
    dino_->Heal(1e9);
    dino_->currentLevel = 0;
    dino_->GainExperience(1e6);
    game_.RunFrame();
    EXPECT_EQ(dino_->activeLevelPopup, first);
    EXPECT_EQ(scene().pool.ActiveCount("LevelPopup"), 1);
    EXPECT_NE(RowText(*first, 0), healthBefore);
}

TEST_F(PopupTest, TheExperienceTextSaysTheGainOrLevelUpAndGoesBackAfterItsFade) {
    struct Case {
        double xp;
        bool levelUp;
        const char* text;
    };
    for (const Case& c : {Case{4.0, false, "+4 xp"}, Case{2500.0, false, "+2.5k xp"}, Case{9.0, true, "Level Up!"}}) {
        XPPopup& popup = SpawnXPPopup();
        popup.UpdateAndLaunch(c.xp, c.levelUp);
        EXPECT_EQ(popup.damageTMP->text, c.text);
        EXPECT_TRUE(popup.damageTMP->ActiveSelf());
        EXPECT_FLOAT_EQ(popup.damageTMP->color.a, 1.0f);
        game_.RunSeconds(1.0f);
        EXPECT_LT(popup.damageTMP->color.a, 0.75f);
        game_.RunSeconds(1.1f);
        EXPECT_FALSE(popup.Owner().ActiveSelf()) << c.text;
        EXPECT_FALSE(popup.damageTMP->ActiveSelf());
    }
}

TEST_F(PopupTest, TheExperienceTextRisesFromTheDinosaurAndComesBackDown) {
    XPPopup& popup = SpawnXPPopup();
    popup.UpdateAndLaunch(1.0, false);
    game_.RunFrame();
    const float start = popup.damageTMP->WorldPosition().y;
    game_.RunSeconds(1.0f);
    const float top = popup.damageTMP->WorldPosition().y;
    EXPECT_LT(top, start - 20.0f);
    game_.RunSeconds(0.9f);
    EXPECT_GT(popup.damageTMP->WorldPosition().y, top + 20.0f);
}

TEST_F(PopupTest, WithStatPopupsOffAGainShowsNoPanelButStillItsExperience) {
    scene().gameplayManager->disableOption4 = true;
    dino_->GainExperience(1e6);
    game_.RunFrame();
    EXPECT_EQ(scene().pool.ActiveCount("LevelPopup"), 0);
    EXPECT_EQ(dino_->activeLevelPopup, nullptr);
    EXPECT_GE(scene().pool.ActiveCount("XPPopup"), 1);
}

}  // namespace
}  // namespace tarvokan
