/*
 * Makes saving fail by writing a cause into the store's saveFailure text, and checks the strip
 * that tells the player about it. The fixture starts a game and runs one frame. The tests then
 * change the cause and run frames before looking, as the strip takes over a new cause during a
 * frame.
 */
#include <gtest/gtest.h>

#include "core/SaveNoticeUI.h"
#include "engine/AllocationCounter.h"
#include "harness/TestGame.h"

namespace tarvokan {
namespace {

using harness::TestGame;

class SaveNotice : public ::testing::Test {
protected:
    void SetUp() override {
        game.Start();
        game.RunFrame();
    }

    bool Shown() const { return game.Widget("saveNotice.strip").ActiveInHierarchy(); }
    const std::string& Line() const { return game.TextOf("saveNotice.strip.noticeTMP"); }

    TestGame game;
};

TEST_F(SaveNotice, ShowsTheCauseWhileSavingFailsAndHidesOnceItWorksAgain) {
    EXPECT_FALSE(Shown());
    game.store.saveFailure = "database or disk is full";
    game.RunFrame();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Line(), "Your progress can't be saved: database or disk is full");
    // Across the screen between the header's figures and the experience row, hiding neither, and never
    // in the way of a tap.
    const engine::Rect strip = game.Widget("saveNotice.strip").CanvasRect();
    const engine::Rect gold = game.Widget("resourceUI.goldStashTMP").CanvasRect();
    const engine::Rect level = game.Widget("experienceUI.levelDisc").CanvasRect();
    EXPECT_GE(strip.y, gold.y + gold.h);
    EXPECT_LE(strip.y + strip.h, level.y);
    EXPECT_EQ(strip.w, engine::kCanvasWidth);
    EXPECT_FALSE(game.Widget("saveNotice.strip").BlocksPointer());

    // The strip is already up when the cause changes, so its text has to follow the new cause and
    // not just the step from working to failing.
    game.store.saveFailure = "disk I/O error";
    game.RunFrame();
    EXPECT_EQ(Line(), "Your progress can't be saved: disk I/O error");

    game.store.saveFailure.clear();
    game.RunFrame();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(game.scene().saveNoticeUI->IsShowing());
}

TEST_F(SaveNotice, ALongCauseIsCutToOneLine) {
    game.store.saveFailure = "unable to open database file /home/player/.local/share/tarvokan/save.db: read-only";
    game.RunFrame();
    // The cut line fills the limit exactly, with the prefix and the three dots counted in.
    EXPECT_EQ(Line().size(), SaveNoticeUI::kMaxNoticeLength);
    EXPECT_EQ(Line().substr(0, SaveNoticeUI::kNoticePrefix.size()), SaveNoticeUI::kNoticePrefix);
    EXPECT_EQ(Line().substr(Line().size() - 3), "...");
}

TEST_F(SaveNotice, AnUnchangedCauseCostsTheFrameNothing) {
    game.store.saveFailure = "database or disk is full";
    // These frames bring the strip up and build its text before the scope below starts counting.
    game.RunFrames(30);
    ASSERT_TRUE(Shown());
    tarvokan::testing::AllocationScope scope;
    game.RunFrames(60);
    EXPECT_EQ(scope.Allocations(), 0);
    EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace tarvokan
