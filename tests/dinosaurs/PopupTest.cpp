/*
 * Drives the level-up panel and the experience text inside a real running game, and checks their
 * texts, lifetimes, positions and the pool's active counts. Some tests take a popup from the pool
 * and call it directly; others give the dinosaur experience and look up what it raised through
 * activeLevelPopup or the scene's xpPopups. Time passes when a test runs frames or seconds, so a
 * position is read after the frame that should have updated it. Screen y grows downward
 * throughout, so a smaller y is higher up. The later tests measure painted rectangles frame by
 * frame against the canvas, the HUD and the wall clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/common.hpp>

#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/LevelUpPopup.h"
#include "dinosaurs/XPPopup.h"
#include "engine/WidgetCover.h"
#include "harness/TestGame.h"
#include "ui/AnalogClock.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

// A started game whose starter dinosaur stands in the gym; the popups are taken from the pool the way
// the dinosaur takes them.
class PopupTest : public ::testing::Test {
protected:
    // The assertions stop a test before its body runs if there is no dinosaur to index or the
    // first one is locked. dino_ points into game_'s scene, so it is usable just as long as game_
    // lives.
    void SetUp() override {
        game_.Start();
        game_.RunFrame();
        ASSERT_FALSE(game_.scene().dinoManager->availableDinosaurs.empty());
        dino_ = game_.scene().dinoManager->availableDinosaurs[0];
        ASSERT_TRUE(dino_->isUnlocked);
    }
    Scene& scene() { return game_.scene(); }
    // EXPECT_NE is used because ASSERT_NE returns from the function without a value, which a
    // function returning a reference cannot do.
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
    // The row indexes textMeshes directly with no check here, so callers must pass 0 up to
    // kRowCount - 1. The text is returned as a copy, which a later update of the popup does not
    // change.
    std::string RowText(const LevelUpPopup& popup, int row) const { return popup.textMeshes[row]->text; }

    harness::TestGame game_;
    Dinosaur* dino_ = nullptr;
};

TEST_F(PopupTest, ALevelUpShowsOnlyTheStatsThatGrewAndLinksTheDinosaur) {
    LevelUpPopup& popup = SpawnLevelPopup();
    // The four gains land in rows 0 to 3 in argument order. The 0.0 in second place keeps row 1
    // hidden, and 1500.0 is shortened to "+1.5k".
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
    // The second gain is added per row: 10 + 10 gives "+20", 5 + 5 gives "+10", and row 2, which
    // had no gain before, now reads "+3".
    popup.UpdateDinoLevelUP(StatGroup(10.0, 5.0, 3.0, 0.0));
    EXPECT_EQ(RowText(popup, 0), "+20");
    EXPECT_EQ(RowText(popup, 1), "+10");
    EXPECT_EQ(RowText(popup, 2), "+3");
    // The two seconds already spent do not count against the panel: from this value it lives about
    // 3.5 s more, which the checks at 3.4 s and 3.6 s after the addition bracket.
    EXPECT_FLOAT_EQ(popup.aliveTimer, 0.5f);
    EXPECT_EQ(scene().pool.ActiveCount("LevelPopup"), 1);

    // 3.5 s after the addition it is still there a little before, and gone after.
    game_.RunSeconds(3.4f);
    EXPECT_TRUE(popup.Owner().ActiveSelf());
    EXPECT_EQ(dino_->activeLevelPopup, &popup);
    game_.RunSeconds(0.2f);
    // When the life runs out, three things must happen together: the object goes inactive, the
    // dinosaur's link is cleared and the pool counts it as returned. A link left behind would send
    // the next gain to a panel no longer in use.
    EXPECT_FALSE(popup.Owner().ActiveSelf());
    EXPECT_EQ(dino_->activeLevelPopup, nullptr);
    EXPECT_EQ(scene().pool.ActiveCount("LevelPopup"), 0);
}

TEST_F(PopupTest, AGymUpgradeShowsExactlyItsOneRowEvenForNoGainAndAddsToIt) {
    LevelUpPopup& popup = SpawnLevelPopup();
    // The arguments are the gain and its row. A zero gain still shows its row as "+0" here,
    // whereas DinoLevelUp hides a row whose gain is zero.
    popup.GymLevelUp(0.0, 1, *dino_);
    for (int row = 0; row < LevelUpPopup::kRowCount; ++row) EXPECT_EQ(popup.IsRowShown(row), row == 1) << row;
    EXPECT_EQ(RowText(popup, 1), "+0");
    // An update may name a row that is not shown yet: row 3 opens with "+4", while row 1 goes from
    // 0 to "+2" and the untouched row 0 stays hidden.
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
    const engine::Camera& camera = *scene().gameplayManager->mainCam;
    // Reads the dinosaur's position anew on each call, so the same lambda gives the head point
    // before the move and after it.
    const auto headPoint = [&] {
        return camera.WorldToScreen(dino_->Owner().WorldPosition() + glm::vec3(0.0f, popup.heightOffset, 0.0f));
    };
    const float sideBefore = popup.Owner().WorldPosition().x - headPoint().x;
    dino_->Owner().localPosition += glm::vec3(1.5f, 0.0f, -1.0f);
    // A single frame is run after the move, so a panel placed from the position of the frame
    // before would be caught lagging.
    game_.RunFrame();
    const glm::vec2 head = headPoint();
    const glm::vec3 at = popup.Owner().WorldPosition();
    // In its own lane beside the experience popups over the head, and still there after the move.
    EXPECT_GT(std::fabs(at.x - head.x), 145.0f);
    // Compares signed offsets, so a panel that jumped to the other side of the head would fail
    // even though it still passed the distance check above.
    EXPECT_NEAR(at.x - head.x, sideBefore, 20.0f);
    // Risen a fixed distance above the head point once its first half second is over.
    EXPECT_LT(at.y, head.y);
    EXPECT_NEAR(at.y, head.y, 60.0f);
}

TEST_F(PopupTest, TheDinosaursOwnLevelUpsMergeIntoOnePanel) {
    dino_->GainExperience(1e6);
    game_.RunFrame();
    ASSERT_NE(dino_->activeLevelPopup, nullptr);
    LevelUpPopup* first = dino_->activeLevelPopup;
    // Kept as a copy, since the same panel's text is compared with it after the second level-up.
    const std::string healthBefore = RowText(*first, 0);
    dino_->Heal(1e9);
    // Puts the level back so that the same amount of experience raises it again while the first
    // panel is still linked.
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
    // The third case carries 9.0 experience, yet the level-up flag replaces the number with "Level
    // Up!".
    for (const Case& c : {Case{4.0, false, "+4 xp"}, Case{2500.0, false, "+2.5k xp"}, Case{9.0, true, "Level Up!"}}) {
        XPPopup& popup = SpawnXPPopup();
        popup.UpdateAndLaunch(c.xp, c.levelUp);
        EXPECT_EQ(popup.damageTMP->text, c.text);
        EXPECT_TRUE(popup.damageTMP->ActiveSelf());
        // The pool may hand back a popup that an earlier case left faded, so a launch has to
        // restore full opacity as well as set the text.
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
    // Stops at about 1.9 s, while the text is still out; the fade test above finds it put away
    // after 2.1 s.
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

// What of a popup is painted, as one canvas rectangle: the icons and values of the panel's shown rows,
// or the experience text.
engine::Rect PaintedRect(const std::vector<const engine::Widget*>& parts) {
    // The corners start inside out so that the first part sets both. Parts spanning x 10 to 30 and
    // 40 to 90 give x 10 and width 80. An empty list would leave a width of about -2e9, so the
    // result means something only when there is at least one part.
    glm::vec2 low{1e9f};
    glm::vec2 high{-1e9f};
    for (const engine::Widget* part : parts) {
        const engine::Rect rect = part->CanvasRect();
        low = glm::min(low, glm::vec2(rect.x, rect.y));
        high = glm::max(high, glm::vec2(rect.x + rect.w, rect.y + rect.h));
    }
    return engine::Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

// The icon and value text of each shown row.
std::vector<const engine::Widget*> ShownParts(const LevelUpPopup& panel) {
    std::vector<const engine::Widget*> parts;
    for (int row = 0; row < LevelUpPopup::kRowCount; ++row) {
        if (!panel.IsRowShown(row)) continue;
        parts.push_back(panel.icons[static_cast<std::size_t>(row)]);
        parts.push_back(panel.textMeshes[static_cast<std::size_t>(row)]);
    }
    return parts;
}

// The lowest painted edge of the header and the experience row.
float HudBottom(const Scene& scene) {
    // Takes the largest bottom edge, since y grows downward. Widgets that paint nothing are
    // skipped, so the rectangle of a bare container does not push the edge down; with nothing
    // painted the result is 0.
    float bottom = 0.0f;
    for (const engine::Widget* widget : tarvokan::testing::DrawOrder(*scene.ui)) {
        const bool inHud = tarvokan::testing::IsWithin(*widget, *scene.uiManager->headerCanvas) ||
                           tarvokan::testing::IsWithin(*widget, *scene.uiManager->expCanvas);
        if (!inHud || !tarvokan::testing::Paints(*widget)) continue;
        const engine::Rect rect = widget->CanvasRect();
        bottom = std::max(bottom, rect.y + rect.h);
    }
    return bottom;
}

TEST_F(PopupTest, ALevelUpByTheLeftEdgeOrAtTheBackIsShownWholeBelowTheHud) {
    struct Case {
        std::string name;
        // Where on the screen the dinosaur's feet are put.
        glm::vec2 feet;
    };
    const Case cases[] = {{"by the left edge", {12.0f, 900.0f}}, {"at the back, under the header", {540.0f, 330.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own game, so the second does not start with the popups or the moved
        // dinosaur of the first.
        harness::TestGame game;
        game.Start();
        game.RunFrame();
        Scene& scene = game.scene();
        Dinosaur& dino = *scene.dinoManager->availableDinosaurs[0];
        const engine::Camera& camera = *scene.gameplayManager->mainCam;
        // The floor point under the screen point.
        const engine::Ray ray = camera.ScreenPointToRay(c.feet);
        // Follows the ray to height 0. From a height of 6 with a direction y of -0.5 the factor is
        // 12, and 6 - 12 * 0.5 is 0. The ray must not run level with the floor, or the division
        // has no usable result.
        dino.Owner().SetWorldPosition(ray.origin + ray.direction * (-ray.origin.y / ray.direction.y));
        dino.GainExperience(1e6);
        game.RunFrame();
        LevelUpPopup* panel = dino.activeLevelPopup;
        ASSERT_NE(panel, nullptr);
        XPPopup* text = nullptr;
        // Other experience popups may be active as well, so the level-up's one is picked by its
        // text.
        for (XPPopup* popup : scene.xpPopups) {
            if (popup->Owner().ActiveSelf() && popup->damageTMP->text == "Level Up!") text = popup;
        }
        ASSERT_NE(text, nullptr);
        // Left where the camera puts them, parts of both would be off the canvas or under the HUD.
        const glm::vec2 head =
            camera.WorldToScreen(dino.Owner().WorldPosition() + glm::vec3(0.0f, panel->heightOffset, 0.0f));
        // Guards the test itself: if the head were neither within half a text width of the left
        // edge nor above the HUD's lower edge, the popups would never need moving and the loop
        // below would prove nothing.
        EXPECT_TRUE(head.x < text->damageTMP->size.x / 2.0f || head.y < HudBottom(scene))
            << "the case misses the edges";

        const engine::Widget& header = *scene.uiManager->headerCanvas;
        const engine::Widget& experience = *scene.uiManager->expCanvas;
        // Through the rise of both and the experience text's fall, to just before the text fades out;
        // the first frame that shows a popup cut is reported.
        std::string fault;
        for (int frame = 0; frame < 110 && fault.empty(); ++frame) {
            // Gathered again on each frame, because the rectangle must follow the panel as it
            // moves.
            const std::vector<const engine::Widget*> rows = ShownParts(*panel);
            ASSERT_FALSE(rows.empty());
            const struct {
                const char* what;
                const engine::Widget* widget;
                engine::Rect rect;
            } shown[] = {{"the panel", panel->Owner().AsWidget(), PaintedRect(rows)},
                         {"the text", text->damageTMP, text->damageTMP->CanvasRect()}};
            for (const auto& popup : shown) {
                const std::string when = std::string(popup.what) + " at frame " + std::to_string(frame);
                const engine::Rect& r = popup.rect;
                // The hundredth of a unit leaves room for float rounding when a popup is pushed
                // exactly against an edge.
                if (r.x < -0.01f || r.x + r.w > engine::kCanvasWidth + 0.01f ||
                    r.y + r.h > engine::kCanvasHeight + 0.01f) {
                    fault = when + " leaves the canvas: x " + std::to_string(r.x) + " to " + std::to_string(r.x + r.w);
                    break;
                }
                // Coverage is asked separately for the header and the experience row, using the
                // painted rectangle and not the widget's own. If both cover the popup, the message
                // names the second.
                for (const engine::Widget* hud : {&header, &experience}) {
                    const std::vector<std::string> over =
                        tarvokan::testing::CoveringWidgets(*scene.ui, *popup.widget, r, hud);
                    if (!over.empty()) fault = when + " is under " + over.front() + ", top at " + std::to_string(r.y);
                }
                if (!fault.empty()) break;
            }
            game.RunFrame();
        }
        EXPECT_EQ(fault, "");
    }
}

// The comparisons are strict, so rectangles that merely touch do not cross: one spanning x 0 to 10
// and one starting at x 10 are apart.
bool Crosses(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A dinosaur standing under the wall clock: its level-up's texts would rise over the face.
TEST_F(PopupTest, ALevelUpUnderTheWallClockKeepsItsPopupsOffTheFace) {
    const engine::Camera& camera = *scene().gameplayManager->mainCam;
    ASSERT_NE(scene().wallClock, nullptr);
    // Taken once and used for the whole loop below, which relies on the camera keeping still until
    // the zoom at the end.
    const engine::Rect face = scene().wallClock->ScreenRect(camera);
    ASSERT_GT(face.w, 40.0f);
    ASSERT_GT(face.h, 40.0f);
    EXPECT_TRUE(face.Contains(camera.WorldToScreen(scene().wallClock->Owner().WorldPosition())));
    // At the clock's foot: its popups rise from just over the face into the header, and are pushed
    // back down under it, where the face is.
    const glm::vec3 clock = scene().wallClock->Owner().WorldPosition();
    dino_->Owner().SetWorldPosition(glm::vec3(clock.x, 0.0f, clock.z));
    const glm::vec2 over = camera.WorldToScreen(glm::vec3(clock.x, 2.6f, clock.z));
    // Stops the test unless a point 2.6 above the floor at the clock's foot is seen inside the
    // face; otherwise the popups could miss the clock without having been moved.
    ASSERT_TRUE(over.x > face.x && over.x < face.x + face.w && over.y < face.y + face.h) << "the case misses the clock";
    dino_->GainExperience(1e6);
    game_.RunFrame();
    LevelUpPopup* panel = dino_->activeLevelPopup;
    ASSERT_NE(panel, nullptr);
    XPPopup* text = nullptr;
    for (XPPopup* popup : scene().xpPopups) {
        if (popup->Owner().ActiveSelf() && popup->damageTMP->text == "Level Up!") text = popup;
    }
    ASSERT_NE(text, nullptr);
    // Through the rise of both and the experience text's fall, to just before it fades out.
    std::string fault;
    for (int frame = 0; frame < 110 && fault.empty(); ++frame) {
        const std::vector<const engine::Widget*> rows = ShownParts(*panel);
        const engine::Rect shown[] = {PaintedRect(rows), text->damageTMP->CanvasRect()};
        for (const engine::Rect& r : shown) {
            // Overlap with the clock is tested before the canvas edges, so a popup pushed aside
            // must clear the face and still fit between the left and right edges.
            if (Crosses(r, face)) {
                fault = "frame " + std::to_string(frame) + ": a popup at " + std::to_string(r.x) + "," +
                        std::to_string(r.y) + " over the clock";
            } else if (r.x < -0.01f || r.x + r.w > engine::kCanvasWidth + 0.01f) {
                fault = "frame " + std::to_string(frame) + ": a popup off the canvas";
            }
        }
        game_.RunFrame();
    }
    EXPECT_EQ(fault, "");

    // A zoomed camera sees the face elsewhere: the rectangle follows the view.
    engine::SceneObject& eye = scene().gameplayManager->mainCam->Owner();
    // Moves the camera 3 units along its own z axis, whichever way it is turned. No frame is run
    // afterwards, so ScreenRect has to work from the camera as it stands now and not from a stored
    // rectangle.
    eye.SetWorldPosition(eye.WorldPosition() + eye.WorldRotation() * glm::vec3(0.0f, 0.0f, 3.0f));
    const engine::Rect nearer = scene().wallClock->ScreenRect(camera);
    EXPECT_GT(nearer.w, face.w);
    EXPECT_TRUE(nearer.Contains(camera.WorldToScreen(scene().wallClock->Owner().WorldPosition())));
}

}  // namespace
}  // namespace tarvokan
