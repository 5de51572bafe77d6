#pragma once

// A new game's tutorial played as a player plays it: taps on screen points and on widgets, and the
// debug keys only where waiting would do the same. Shared by the tutorial's flow, trap and hunt tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battles/BattleManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/PrestigeUI.h"
#include "dinosaurs/TestSupport.h"
#include "engine/UiEventSystem.h"
#include "harness/TestGame.h"
#include "tutorial/DialogueManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace tarvokan::testing {

// Points that press nothing: the gym floor in the gym, the menu's title bar in the menu, the arena in
// a battle.
inline constexpr glm::vec2 kFloor{300.0f, 640.0f};
inline constexpr glm::vec2 kMenuTitle{300.0f, 90.0f};
inline constexpr glm::vec2 kArena{540.0f, 1000.0f};

// A player of one game, with what a test needs to play it and to read it back.
class TutorialPlayer {
public:
    // A new game as a player gets it: the tutorial on, the starter in its egg.
    void StartNewGame() {
        game.content.dinosaurs.startup.skipTutorial = false;
        game.content.dinosaurs.startup.isSkippingEgg = false;
        game.Start();
        HatchOpenEgg(game);
    }

    Scene& scene() { return game.scene(); }
    TutorialManager& tutorial() { return *scene().tutorialManager; }
    DialogueManager& dialogue() { return *scene().dialogueManager; }
    DinoUI& menu() { return *scene().uiManager->dinoUI; }
    TutorialStep step() { return tutorial().activeTutorialStep; }
    int StoredStep() const { return game.store.GetEnum("activeTutorialStep", -1); }
    // The step is the expected one, and it is already in the save.
    void ExpectStep(TutorialStep expected) {
        EXPECT_EQ(step(), expected);
        EXPECT_EQ(StoredStep(), static_cast<int>(expected));
    }
    bool CanvasShown() { return tutorial().tutorialCanvas->enabled; }
    bool Shown(const std::string& path) { return game.Widget(path).ActiveInHierarchy(); }
    engine::Button& ButtonAt(const std::string& path) { return static_cast<engine::Button&>(game.Widget(path)); }
    // A press at the middle of the widget reaches it (or something on it): nothing lies over it.
    bool Pressable(const std::string& path) {
        engine::Widget& widget = game.Widget(path);
        if (!widget.ActiveInHierarchy()) return false;
        for (const engine::Widget* hit = scene().uiEvents->HitTest(widget.CanvasRect().Center()); hit != nullptr;
             hit = dynamic_cast<const engine::Widget*>(hit->Parent())) {
            if (hit == &widget) return true;
        }
        return false;
    }

    // The tutorial's analytics strings, started (+) and completed (-), in order.
    std::vector<std::string> StepEvents() const {
        std::vector<std::string> events;
        for (const AnalyticsRecord& record : game.analytics.records) {
            if (record.call != "missionStarted" && record.call != "missionCompleted") continue;
            const std::string key = "\"missionName\":\"";
            const std::size_t at = record.fields.find(key);
            if (at == std::string::npos) continue;
            const std::size_t begin = at + key.size();
            const std::string name = record.fields.substr(begin, record.fields.find('"', begin) - begin);
            events.push_back((record.call == "missionStarted" ? "+" : "-") + name);
        }
        return events;
    }

    // The dialogue waits for nothing more: its last line is out and it ends by itself or awaits a tap.
    bool DialogueSettled() { return !dialogue().isReading && !dialogue().nextDialogue; }

    // Taps `point` (a frame apart from the last tap) until `done` holds; fails after maxTaps.
    void TapUntil(glm::vec2 point, const std::function<bool()>& done, int maxTaps = 40) {
        for (int tap = 0; tap < maxTaps && !done(); ++tap) {
            game.TapAt(point);
            game.RunFrames(2);
        }
        ASSERT_TRUE(done()) << "still waiting after " << maxTaps << " taps at step " << StoredStep();
    }
    // Taps through the lines of the dialogue that is playing, to where it waits for the final tap or ends.
    void ReadToTheEnd(glm::vec2 point) {
        TapUntil(point, [this] { return DialogueSettled(); });
    }
    void TapUntilStep(glm::vec2 point, TutorialStep awaited) {
        TapUntil(point, [this, awaited] { return step() == awaited; });
    }
    void RunUntil(const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f) && !done(); ++frame) game.RunFrame();
        ASSERT_TRUE(done()) << "still waiting after " << seconds << " s at step " << StoredStep();
    }
    // Opens the menu by its button and waits out the slide.
    void OpenMenu() {
        game.Tap("dinoUI.dinoButton");
        RunUntil([this] { return menu().IsFullyOpen(); }, 2.0f);
    }

    // From the gym through the upgrade lesson to the first level-up and the menu lesson's start.
    void PlayToDinoMenu() {
        ASSERT_EQ(step(), TutorialStep::Welcome);
        TapUntilStep(kFloor, TutorialStep::UpgradeGym);
        ExpectStep(TutorialStep::UpgradeGym);
        ReadToTheEnd(kFloor);
        game.Tap("incomeGymUI.gymButton");
        ASSERT_EQ(step(), TutorialStep::LevelUp);
        ExpectStep(TutorialStep::LevelUp);
        ReadToTheEnd(kFloor);
        ASSERT_TRUE(Shown("tutorialManager.tutorialTapGO"));
        // Three experience short of the next level: the bar's fills bring it, faster with floor taps.
        RunUntil([this] { return step() == TutorialStep::DinoMenu; }, 60.0f);
    }

    // One thing a player who follows the guide does next, whatever is on screen: closes what is open
    // over the lesson by its own control, reads on, or uses the control the lesson awaits. Returns what
    // it did, for failure messages.
    const char* PlayOn();
    // Plays on until the tutorial has left `from`; fails after maxActions.
    void PlayPast(TutorialStep from, int maxActions = 600);

    harness::TestGame game;

private:
    const char* TapAndSettle(glm::vec2 point, const char* what) {
        game.TapAt(point);
        game.RunFrames(2);
        return what;
    }
    const char* TapAndSettle(const std::string& path, const char* what) {
        return TapAndSettle(game.Widget(path).CanvasRect().Center(), what);
    }
};

class TutorialPlay : public ::testing::Test, public TutorialPlayer {};

}  // namespace tarvokan::testing
