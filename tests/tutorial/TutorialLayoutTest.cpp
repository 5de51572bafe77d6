// What a new player sees during the lessons, checked at every moment of a tutorial played by real
// input: nothing the player must read or press lies under the guide's bubble, a hint or a tap marker,
// and every hole and marker stays inside the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "battles/BattleManager.h"
#include "core/GameplayManager.h"
#include "engine/Widget.h"
#include "services/ReviewPrompt.h"
#include "tutorial/TutorialPlay.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

using engine::Rect;
using testing::kArena;

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
bool InWindow(const Rect& r) { return Inside(r, Rect{0.0f, 0.0f, engine::kCanvasWidth, engine::kCanvasHeight}); }
// A rectangle grown about its middle, as a beating ring grows.
Rect Grown(const Rect& r, float factor) {
    const glm::vec2 c = r.Center();
    return Rect{c.x - r.w * factor / 2.0f, c.y - r.h * factor / 2.0f, r.w * factor, r.h * factor};
}
std::string Describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ") " +
           std::to_string(static_cast<int>(r.w)) + " x " + std::to_string(static_cast<int>(r.h));
}

class TutorialLayout : public testing::TutorialPlay {
protected:
    // The bubble with the name plate over it.
    Rect BubbleBox() {
        Rect box = game.Widget("dialogueManager.speechBubble").CanvasRect();
        const Rect plate = game.Widget("dialogueManager.nameBubble").CanvasRect();
        const float top = std::min(box.y, plate.y);
        box.h += box.y - top;
        box.y = top;
        return box;
    }
    // Texts on a control: what its label says.
    void CollectTexts(const engine::SceneObject& node, std::vector<Rect>& out) {
        for (const auto& child : node.Children()) {
            if (const auto* text = dynamic_cast<const engine::Text*>(child.get())) {
                if (text->ActiveInHierarchy() && !text->text.empty()) out.push_back(text->CanvasRect());
            }
            CollectTexts(*child, out);
        }
    }

    // Every check that holds at this moment; returns the step when a hole was on screen.
    void CheckThisMoment(std::set<int>& holesSeen) {
        const std::string at = "step " + std::to_string(static_cast<int>(step()));
        if (!CanvasShown()) return;
        const bool bubbleShown = Shown("dialogueManager.speechBubble");
        const Rect bubble = BubbleBox();
        if (Shown("tutorialManager.tutorialTapGO") && bubbleShown) {
            for (const char* part : {"tutorialManager.tutorialTapGO.text", "tutorialManager.tutorialTapGO.ring"}) {
                EXPECT_FALSE(Overlap(Grown(game.Widget(part).CanvasRect(), 1.35f), bubble)) << at << ": " << part;
            }
        }
        if (scene().battleManager->isBattling && bubbleShown) {
            for (const char* bar : {"battleUI.enemyHealthBar", "battleUI.playerHealthBar"}) {
                EXPECT_FALSE(Overlap(game.Widget(bar).CanvasRect(), bubble)) << at << ": the bubble covers " << bar;
            }
        }
        if (!Shown("tutorialManager.cutout") || tutorial().CutoutTarget() == nullptr) return;
        holesSeen.insert(static_cast<int>(step()));
        const engine::Widget& target = *tutorial().CutoutTarget();
        const Rect hole = game.Widget("tutorialManager.cutout").CanvasRect();
        // The target as far as it is on screen (a bar may run to the window's edges).
        Rect aim = target.CanvasRect();
        const float right = std::min(aim.x + aim.w, engine::kCanvasWidth);
        const float bottom = std::min(aim.y + aim.h, engine::kCanvasHeight);
        aim.x = std::max(aim.x, 0.0f);
        aim.y = std::max(aim.y, 0.0f);
        aim.w = right - aim.x;
        aim.h = bottom - aim.y;
        EXPECT_TRUE(InWindow(hole)) << at << ": hole " << Describe(hole);
        if (aim.w > 0.0f && aim.h > 0.0f) {
            EXPECT_TRUE(Inside(aim, hole)) << at << ": target " << Describe(aim) << " not all in hole " << Describe(hole);
        }
        if (bubbleShown) {
            EXPECT_FALSE(Overlap(bubble, hole)) << at << ": the bubble " << Describe(bubble) << " on the hole";
        }
        if (Shown("tutorialManager.tappingPulse")) {
            // As large as the ring grows while it beats (its drawn size now is somewhere in the beat).
            const engine::Widget& ring = game.Widget("tutorialManager.tappingPulse");
            const glm::vec2 middle = ring.CanvasRect().Center();
            const glm::vec2 reach = ring.size * 1.3f * 0.5f;
            const Rect pulse{middle.x - reach.x, middle.y - reach.y, 2.0f * reach.x, 2.0f * reach.y};
            EXPECT_TRUE(InWindow(pulse)) << at << ": tap marker " << Describe(pulse);
            std::vector<Rect> labels;
            CollectTexts(target, labels);
            for (const Rect& label : labels) {
                EXPECT_FALSE(Overlap(pulse, label)) << at << ": tap marker " << Describe(pulse) << " on a label " << Describe(label) << " of " << Describe(target.CanvasRect());
            }
        }
    }
};

TEST_F(TutorialLayout, NothingALessonPointsAtIsCoveredAndEveryHoleStaysInTheWindow) {
    StartNewGame();
    std::set<int> holesSeen;
    for (int action = 0; action < 4000 && step() != TutorialStep::Finished; ++action) {
        CheckThisMoment(holesSeen);
        if (HasFailure()) return;
        PlayOn();
    }
    ASSERT_EQ(step(), TutorialStep::Finished);
    // Every lesson with a hole was looked at.
    for (TutorialStep s : {TutorialStep::UpgradeGym, TutorialStep::LevelUp, TutorialStep::DinoMenu,
                           TutorialStep::UnlockEggs, TutorialStep::StartBattle, TutorialStep::Prestige}) {
        EXPECT_EQ(holesSeen.count(static_cast<int>(s)), 1u) << static_cast<int>(s);
    }
}

TEST_F(TutorialLayout, TheSecondLessonBattlesLinesAreWholeWithinTheFightsStart) {
    StartNewGame();
    for (int action = 0;
         action < 4000 && !(step() == TutorialStep::UseEnergy && scene().uiManager->battleCanvas->enabled && CanvasShown());
         ++action) {
        PlayOn();
    }
    ASSERT_TRUE(CanvasShown());
    ASSERT_EQ(dialogue().dialogueIndex, 0);
    game.RunSeconds(BattleManager::kFightStartDelay);
    EXPECT_FALSE(dialogue().isReading) << "the first line is still being revealed";
    game.TapAt(kArena);
    ASSERT_EQ(dialogue().dialogueIndex, 1);
    ASSERT_TRUE(dialogue().isReading);
    game.RunSeconds(BattleManager::kFightStartDelay);
    EXPECT_FALSE(dialogue().isReading) << "the second line is still being revealed";
}

TEST_F(TutorialLayout, TheReviewPromptWaitsForAQuietGym) {
    StartNewGame();
    // Asked for while the guide speaks (the platform's flow was launched): the prompt waits.
    ASSERT_TRUE(CanvasShown());
    scene().reviewPrompt->LaunchReviewFlow();
    EXPECT_FALSE(scene().reviewPrompt->IsShowing());
    for (int action = 0; action < 4000 && step() != TutorialStep::Goodbye; ++action) {
        PlayOn();
        // It comes in a quiet moment of the gym only (the lessons' pauses count), never over a lesson.
        if (scene().reviewPrompt->IsShowing()) {
            EXPECT_FALSE(CanvasShown()) << "over step " << static_cast<int>(step());
            EXPECT_TRUE(scene().gameplayManager->GetGymStatus());
            game.Tap("reviewPrompt.notNowButton");
            break;
        }
    }
    EXPECT_FALSE(scene().reviewPrompt->IsLaunchPending());

    // Asked for in the goodbye, it comes when the player is back in the quiet gym.
    for (int action = 0; action < 4000 && !(step() == TutorialStep::Goodbye && CanvasShown()); ++action) PlayOn();
    ASSERT_TRUE(CanvasShown());
    scene().reviewPrompt->LaunchReviewFlow();
    for (int action = 0; action < 100 && step() != TutorialStep::Finished; ++action) {
        EXPECT_FALSE(scene().reviewPrompt->IsShowing());
        PlayOn();
    }
    ASSERT_EQ(step(), TutorialStep::Finished);
    game.RunFrames(2);
    EXPECT_TRUE(scene().reviewPrompt->IsShowing());
    EXPECT_FALSE(CanvasShown());
}

}  // namespace
}  // namespace tarvokan
