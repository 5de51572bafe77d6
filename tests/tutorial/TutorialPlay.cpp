/*
 * Plays the tutorial one action at a time through screen taps, a debug key and waiting frames.
 * PlayOn keeps no plan between calls: it reads the scene afresh, does one thing and returns a
 * short text saying what it did. PlayPast calls it until the tutorial leaves a given step, and
 * keeps the latest texts so that a stall can be explained.
 */
#include "tutorial/TutorialPlay.h"

#include "core/GameplayManager.h"
#include "core/Options.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/InfoScreen.h"
#include "services/ReviewPrompt.h"
#include "ui/AwayCardUI.h"

namespace tarvokan::testing {

namespace {

// Only the bare pointer is passed on, so the text behind it must outlive this call and end in a
// null character.
const char* StepName(TutorialStep step) { return TutorialManager::GetTutorialStepString(step).data(); }

}  // namespace

// The first check that matches acts and returns, so the order is the priority: overlays, then
// battle, menu panels, dialogue, and last the control the step awaits.
const char* TutorialPlayer::PlayOn() {
    Scene& s = scene();
    // What is open over everything is closed first, each by its own control.
    if (s.reviewPrompt != nullptr && s.reviewPrompt->IsShowing()) {
        return TapAndSettle("reviewPrompt.notNowButton", "not now on the review prompt");
    }
    if (s.options->IsOpen()) return TapAndSettle("options.closeButton", "close the settings");
    if (s.awayCardUI != nullptr && s.awayCardUI->IsOpen()) return TapAndSettle("awayCard.closeButton", "close the away card");
    if (s.gameplayManager->isEggActive) {
        if (Shown("eggHatching.continueButton")) return TapAndSettle("eggHatching.continueButton", "continue after the egg");
        game.TapAt(kEggPoint);
        game.RunFrames(6);
        return "tap the egg";
    }

    BattleManager& battle = *s.battleManager;
    // Asked before isBattling, so the result screen gets its button pressed even if the battle
    // flag is still set.
    if (Shown("battleUI.battleCompleteUI.menuContent")) {
        return TapAndSettle("battleUI.battleCompleteUI.continueButton", "continue after the battle");
    }
    if (battle.isBattling) {
        // Shown comes first, so the button's state is read only while it is on screen. Until it is
        // interactable, the arena is tapped instead.
        if (step() == TutorialStep::UseEnergy && Shown("battleUI.ability0.abilityButton") &&
            ButtonAt("battleUI.ability0.abilityButton").interactable) {
            return TapAndSettle("battleUI.ability0.abilityButton", "use the lit ability");
        }
        return TapAndSettle(kArena, "tap the arena");
    }

    DinoUI& dinoMenu = menu();
    // Past this check a shown menu is fully open, so the taps below never aim at controls that are
    // still sliding.
    if (dinoMenu.IsShown() && !dinoMenu.IsFullyOpen()) {
        game.RunFrames(5);
        return "wait for the menu's slide";
    }
    if (dinoMenu.IsShown()) {
        if (Shown("dinoUI.infoScreen.infoContent")) return TapAndSettle("dinoUI.infoScreen.cancelButton", "close the info");
        if (Shown("dinoUI.prestigeUI.prestigeContentGO")) {
            if (step() == TutorialStep::Prestige && Shown("dinoUI.prestigeUI.confirmOneButton")) {
                return TapAndSettle("dinoUI.prestigeUI.confirmOneButton", "confirm the prestige");
            }
            return TapAndSettle("dinoUI.prestigeUI.cancelButton", "cancel the prestige");
        }
    }

    // The guide speaks: a tap reads on (or ends a dialogue that waits for it).
    const bool battleShown = s.uiManager->battleCanvas->enabled;
    const glm::vec2 quiet = battleShown ? kArena : dinoMenu.IsShown() ? kMenuTitle : kFloor;
    // When none of the three holds, taps would not move the dialogue on, and control falls through
    // to the step's own control.
    if (CanvasShown() && (dialogue().isReading || dialogue().nextDialogue || dialogue().canExit)) {
        return TapAndSettle(quiet, "read on");
    }
    if (battleShown) {
        game.RunFrames(10);
        return "wait for the battle's end";
    }

    // The roster must not be empty here, as front() on an empty container is undefined.
    const Dinosaur* first = s.dinoManager->availableDinosaurs.front();
    switch (step()) {
        case TutorialStep::UpgradeGym:
            return TapAndSettle("incomeGymUI.gymButton", "upgrade the income gym");
        case TutorialStep::DinoMenu:
            if (dinoMenu.IsShown()) return TapAndSettle("dinoUI.backButton", "back to the gym");
            if (first->currentLevel < 2) {
                game.RunFrames(60);
                return "wait for the second level";
            }
            if (Shown("dinoUI.dinoButton")) return TapAndSettle("dinoUI.dinoButton", "open the menu");
            return TapAndSettle(kFloor, "tap the floor");
        case TutorialStep::StartBattle:
        case TutorialStep::HowToBattle:
        case TutorialStep::UseEnergy:
            if (!dinoMenu.IsShown()) return TapAndSettle("dinoUI.dinoButton", "open the menu");
            return TapAndSettle("dinoUI.dinoSelectUIs.0.battleButton", "start a battle");
        case TutorialStep::Prestige:
            // One key press per call: PlayOn comes back here until the first dinosaur can
            // prestige.
            if (!first->CanPrestige()) {
                game.PressKey(engine::Key::E);
                return "experience key";
            }
            if (!dinoMenu.IsShown()) return TapAndSettle("dinoUI.dinoButton", "open the menu");
            if (tutorial().prestigeStarted) {
                return TapAndSettle("dinoUI.dinoSelectUIs.0.prestigeButton", "press the lesson's prestige button");
            }
            // The lesson has not begun in this open menu, so it is closed and a later call opens
            // it again, which can start the lesson.
            return TapAndSettle("dinoUI.backButton", "back to the gym");
        case TutorialStep::Goodbye:
            if (dinoMenu.IsShown()) return TapAndSettle("dinoUI.backButton", "back to the gym");
            return TapAndSettle(kFloor, "tap the floor");
        default:
            return TapAndSettle(quiet, "tap somewhere quiet");
    }
}

// If the step already differs from `from`, nothing is played and the check passes.
void TutorialPlayer::PlayPast(TutorialStep from, int maxActions) {
    std::vector<std::string> recent;
    for (int action = 0; action < maxActions && step() == from; ++action) {
        recent.emplace_back(PlayOn());
        // Keeps the last eight actions: a stall after 600 lists numbers 593 to 600.
        if (recent.size() > 8) recent.erase(recent.begin());
    }
    std::string last;
    for (const std::string& what : recent) last += "\n  " + what;
    ASSERT_NE(step(), from) << "normal play did not finish " << StepName(from) << " in " << maxActions
                            << " actions; the last ones:" << last;
}

}  // namespace tarvokan::testing
