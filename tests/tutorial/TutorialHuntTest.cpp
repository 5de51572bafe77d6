// The soft-lock hunt: at every moment of a new game's tutorial, reached by play, a player takes a
// way out a lesson did not expect, then taps all over the screen; normal play must still finish the
// step. A lesson that leaves its darkening over a screen it no longer points at fails here.
//
// Adding a way out: every new way to leave or cover a screen (a key, a controller button, a new
// screen or a button that opens one) gets a row in kWaysOut below, doing what a player would do with
// it wherever it can be done; the hunt then tries it at every moment in kMoments. If the new control
// opens something that normal play must close first, TutorialPlay::PlayOn learns to close it by the
// control a player would use.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/common.hpp>

#include "core/GameplayManager.h"
#include "dinosaurs/Dinosaur.h"
#include "engine/Input.h"
#include "engine/Key.h"
#include "tutorial/TutorialPlay.h"
#include "ui/FocusNavigator.h"

namespace tarvokan {
namespace {

using testing::Roster;

// The player of one hunted game.
struct Hunter : testing::TutorialPlayer {
    // A new game in which the second entry's egg is ready from the start, so that a Hatch button is
    // there to press at every moment the menu can show.
    void StartHuntedGame() {
        game.content.dinosaurs.dinosaurs.at(1).unlockType = UnlockType::GymLevel;
        game.content.dinosaurs.dinosaurs.at(1).unlockValue = 0;
        StartNewGame();
    }

    static int Order(TutorialStep s) { return static_cast<int>(s); }

    // Plays on until the tutorial is past `from` (a restart may first take it back to an earlier step).
    void PlayBeyond(TutorialStep from, int maxActions = 2000) {
        std::string last;
        for (int action = 0; action < maxActions && Order(step()) <= Order(from); ++action) {
            const char* what = PlayOn();
            if (action >= maxActions - 6) last += std::string("\n  ") + what;
        }
        ASSERT_GT(Order(step()), Order(from)) << "normal play is stuck at step " << Order(step())
                                              << "; its last actions:" << last;
    }

    // The pointer pressed at `from`, moved to `to` over `frames` frames and released.
    void Drag(glm::vec2 from, glm::vec2 to, int frames) {
        engine::Input& input = scene().input;
        for (int frame = 0; frame <= frames; ++frame) {
            input.BeginFrame();
            input.SetMousePosition(glm::mix(from, to, static_cast<float>(frame) / static_cast<float>(frames)));
            input.SetMouseButton(0, true);
            input.MirrorMouseAsTouch();
            scene().RunFrame(harness::TestGame::kStep);
        }
        input.BeginFrame();
        input.SetMouseButton(0, false);
        input.MirrorMouseAsTouch();
        scene().RunFrame(harness::TestGame::kStep);
    }

    // Twelve by twelve taps over the whole window, row by row.
    void TapGrid() {
        constexpr int kSide = 12;
        for (int row = 0; row < kSide; ++row) {
            for (int column = 0; column < kSide; ++column) {
                game.TapAt(glm::vec2((static_cast<float>(column) + 0.5f) * engine::kCanvasWidth / kSide,
                                     (static_cast<float>(row) + 0.5f) * engine::kCanvasHeight / kSide));
                game.RunFrames(2);
            }
        }
    }

    // Time passes as the experience key brings it: in the prestige step until the starter can prestige
    // (the moment its lesson waits for), elsewhere a few levels' worth.
    void Train() {
        Dinosaur& first = Roster(game, 0);
        if (step() != TutorialStep::Prestige) {
            for (int key = 0; key < 3; ++key) game.PressKey(engine::Key::E);
            return;
        }
        for (int key = 0; key < 60 && !first.CanPrestige(); ++key) game.PressKey(engine::Key::E);
    }
    // Time passes, second by second, until the starter is a level short of its maximum (the key would
    // jump past it); false if that takes more than `hours`.
    bool WaitUntilALevelShort(float hours) {
        Dinosaur& first = Roster(game, 0);
        for (int second = 0; second < static_cast<int>(hours * 3600.0f); ++second) {
            if (first.currentLevel == first.maxLevel - 1) return true;
            if (first.currentLevel >= first.maxLevel) return false;
            game.RunFrames(60);
        }
        return false;
    }

    // Opens the menu where its button can be pressed.
    void OpenMenuIfPressable() {
        if (menu().IsShown() || !Pressable("dinoUI.dinoButton")) return;
        game.Tap("dinoUI.dinoButton");
        game.RunSeconds(0.4f);
    }
    void TapIfShown(const std::string& path) {
        if (Shown(path)) game.Tap(path);
    }
    std::string Entry(std::size_t index, const char* control) {
        return "dinoUI.dinoSelectUIs." + std::to_string(index) + "." + control;
    }
    std::size_t EntryCount() { return menu().dinoSelectUIs.size(); }
};

// A moment of the tutorial as normal play reaches it from a new game; `then`, when set, is what the
// player does there before the way out (the moment is then the state it leaves).
struct Moment {
    const char* name;
    TutorialStep step;
    bool (*reached)(Hunter&);
    void (*then)(Hunter&) = nullptr;
};

// A way out of what a lesson expects; each does nothing where it cannot be done.
struct WayOut {
    const char* name;
    void (*take)(Hunter&);
};

bool Battling(Hunter& h) { return h.scene().battleManager->isBattling; }
bool BattleShown(Hunter& h) { return h.scene().uiManager->battleCanvas->enabled; }
bool InGym(Hunter& h) { return !h.menu().IsShown() && !BattleShown(h) && !h.scene().gameplayManager->isEggActive; }
bool HoleShown(Hunter& h) { return h.Shown("tutorialManager.cutout"); }

const Moment kMoments[] = {
    {"the welcome", TutorialStep::Welcome, [](Hunter&) { return true; }},
    {"the upgrade lesson's hole", TutorialStep::UpgradeGym,
     [](Hunter& h) { return h.step() == TutorialStep::UpgradeGym && HoleShown(h); }},
    {"the wait for the first level-up", TutorialStep::LevelUp,
     [](Hunter& h) { return h.step() == TutorialStep::LevelUp && h.Shown("tutorialManager.tutorialTapGO"); }},
    {"the quiet before the menu lesson", TutorialStep::DinoMenu,
     [](Hunter& h) { return h.step() == TutorialStep::DinoMenu && !h.CanvasShown(); }},
    {"the menu lesson's dialogue", TutorialStep::DinoMenu,
     [](Hunter& h) { return h.step() == TutorialStep::DinoMenu && h.dialogue().isReading; }},
    {"DINOSAURS highlighted", TutorialStep::DinoMenu,
     [](Hunter& h) { return h.step() == TutorialStep::DinoMenu && HoleShown(h); }},
    {"the egg lesson's first line", TutorialStep::UnlockEggs,
     [](Hunter& h) { return h.step() == TutorialStep::UnlockEggs && h.menu().IsFullyOpen(); }},
    {"the eggs circled", TutorialStep::UnlockEggs,
     [](Hunter& h) { return h.step() == TutorialStep::UnlockEggs && HoleShown(h); }},
    {"the battle button highlighted", TutorialStep::StartBattle,
     [](Hunter& h) { return h.step() == TutorialStep::StartBattle && h.DialogueSettled(); }},
    {"the first lesson battle", TutorialStep::HowToBattle,
     [](Hunter& h) { return h.step() == TutorialStep::HowToBattle && Battling(h); }},
    {"the fossil lesson", TutorialStep::EarnFossils,
     [](Hunter& h) { return h.step() == TutorialStep::EarnFossils && h.CanvasShown(); }},
    {"the reward card", TutorialStep::EarnFossils,
     [](Hunter& h) { return h.Shown("battleUI.battleCompleteUI.menuContent") &&
                          h.step() == TutorialStep::EarnFossils; }},
    {"the energy lesson, back in the gym", TutorialStep::UseEnergy,
     [](Hunter& h) { return h.step() == TutorialStep::UseEnergy && InGym(h); }},
    {"the energy lesson's battle", TutorialStep::UseEnergy,
     [](Hunter& h) { return h.step() == TutorialStep::UseEnergy && Battling(h); }},
    {"prestige not yet reached", TutorialStep::Prestige,
     [](Hunter& h) { return h.step() == TutorialStep::Prestige && InGym(h); }},
    {"the menu open before the maximum", TutorialStep::Prestige,
     [](Hunter& h) { return h.step() == TutorialStep::Prestige && InGym(h); },
     [](Hunter& h) {
         h.game.Tap("dinoUI.dinoButton");
         h.game.RunSeconds(0.4f);
     }},
    {"the prestige lesson's first line", TutorialStep::Prestige,
     [](Hunter& h) { return h.tutorial().prestigeStarted && h.dialogue().dialogueIndex == 0 &&
                          h.step() == TutorialStep::Prestige; }},
    {"the prestige button highlighted", TutorialStep::Prestige,
     [](Hunter& h) { return h.step() == TutorialStep::Prestige && HoleShown(h) &&
                          h.DialogueSettled(); }},
    {"the prestige screen in the lesson", TutorialStep::Prestige,
     [](Hunter& h) { return h.step() == TutorialStep::Prestige &&
                          h.Shown("dinoUI.prestigeUI.prestigeContentGO"); }},
    {"goodbye, still in the menu", TutorialStep::Goodbye,
     [](Hunter& h) { return h.step() == TutorialStep::Goodbye && h.menu().IsFullyOpen(); }},
    {"the goodbye", TutorialStep::Goodbye,
     [](Hunter& h) { return h.step() == TutorialStep::Goodbye && InGym(h) && h.CanvasShown(); }},
};

const WayOut kWaysOut[] = {
    {"nothing but the taps", [](Hunter&) {}},
    {"a Hatch button",
     [](Hunter& hunt) {
         Hunter& h = hunt;
         h.OpenMenuIfPressable();
         for (std::size_t i = 0; i < h.EntryCount(); ++i) h.TapIfShown(h.Entry(i, "hatchButton"));
         h.game.RunSeconds(0.5f);
     }},
    {"Back",
     [](Hunter& hunt) {
         hunt.TapIfShown("dinoUI.backButton");
         hunt.game.RunSeconds(0.5f);
     }},
    {"Info, and training while it is open",
     [](Hunter& hunt) {
         Hunter& h = hunt;
         h.OpenMenuIfPressable();
         h.TapIfShown(h.Entry(0, "infoButton"));
         h.Train();
     }},
    {"training in the open menu, then Back",
     [](Hunter& h) {
         h.OpenMenuIfPressable();
         h.Train();
         h.TapIfShown("dinoUI.backButton");
         h.game.RunSeconds(0.5f);
     }},
    {"a prestige screen cancelled",
     [](Hunter& hunt) {
         Hunter& h = hunt;
         for (std::size_t i = 0; i < h.EntryCount(); ++i) h.TapIfShown(h.Entry(i, "prestigeButton"));
         h.TapIfShown("dinoUI.prestigeUI.cancelButton");
     }},
    {"the settings gear",
     [](Hunter& hunt) {
         Hunter& h = hunt;
         h.TapIfShown("headerCanvas.optionsButton");
         h.TapIfShown("options.musicToggle");
         h.TapIfShown("options.musicToggle");
         h.TapIfShown("options.closeButton");
     }},
    {"a drag over the floor and the list",
     [](Hunter& hunt) {
         hunt.Drag(glm::vec2(540.0f, 1400.0f), glm::vec2(540.0f, 500.0f), 20);
         hunt.Drag(glm::vec2(100.0f, 900.0f), glm::vec2(1000.0f, 950.0f), 12);
     }},
    // The mouse's back button is Escape by the time the game hears it (KeyFromMouseButton).
    {"Escape", [](Hunter& hunt) { hunt.game.PressKey(engine::Key::Escape); }},
    {"Escape held", [](Hunter& hunt) {
         for (int press = 0; press < 4; ++press) hunt.game.PressKey(engine::Key::Escape);
     }},
    {"a controller's B",
     [](Hunter& hunt) {
         PadFrame back;
         back.back = true;
         hunt.game.Pad(back);
     }},
    {"a controller's A wherever its focus goes",
     [](Hunter& hunt) {
         // The focus shown, then round the four ways three times, pressing A at every stop.
         const PadFrame steps[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
         PadFrame press;
         press.pressDown = true;
         PadFrame release;
         release.pressUp = true;
         hunt.game.Pad(steps[0]);
         for (int stop = 0; stop < 12; ++stop) {
             hunt.game.Pad(steps[stop % 4]);
             hunt.game.Pad(press);
             hunt.game.Pad(release);
             hunt.game.RunFrames(3);
         }
     }},
    {"a focus loss and a pause",
     [](Hunter& hunt) {
         Hunter& h = hunt;
         h.scene().OnApplicationFocus(false);
         h.scene().OnApplicationPause(true);
         h.game.RunFrames(30);
         h.scene().OnApplicationPause(false);
         h.scene().OnApplicationFocus(true);
         h.game.RunFrames(2);
     }},
    {"a lost battle",
     [](Hunter& hunt) {
         Hunter& h = hunt;
         if (!Battling(h)) return;
         Roster(h.game, 0).currentHealth = 1.0;
         for (int frame = 0; frame < 60 * 60 && Battling(h); ++frame) h.game.RunFrame();
     }},
    {"the maximum during the closing slide",
     [](Hunter& hunt) {
         Hunter& h = hunt;
         if (h.step() != TutorialStep::Prestige || !h.menu().IsFullyOpen() || !h.Shown("dinoUI.backButton")) return;
         if (!h.WaitUntilALevelShort(6.0f)) return;
         h.game.Tap("dinoUI.backButton");
         while (h.menu().IsShown() && !Roster(h.game, 0).CanPrestige()) h.game.PressKey(engine::Key::E);
     }},
    {"a kill and a restart", [](Hunter& hunt) { hunt.game.Start(); }},
};

TEST(Hunt, NormalPlayAloneLeadsANewGameToTheEnd) {
    Hunter hunt;
    hunt.StartHuntedGame();
    hunt.PlayBeyond(TutorialStep::Goodbye, 4000);
    hunt.ExpectStep(TutorialStep::Finished);
}

TEST(Hunt, EveryWayOutAtEveryMomentLeavesTheStepFinishable) {
    for (const Moment& moment : kMoments) {
        for (const WayOut& way : kWaysOut) {
            SCOPED_TRACE(std::string(moment.name) + ", then " + way.name);
            Hunter hunt;
            hunt.StartHuntedGame();
            for (int action = 0; action < 4000 && !moment.reached(hunt); ++action) hunt.PlayOn();
            ASSERT_TRUE(moment.reached(hunt)) << "normal play never came to " << moment.name;
            if (moment.then != nullptr) moment.then(hunt);
            way.take(hunt);
            hunt.TapGrid();
            hunt.PlayBeyond(moment.step);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace tarvokan
