/*
 * Drives a confirmation panel with two views, one for a single dinosaur and one for the whole
 * roster, inside one shared content widget. SetupPrestigeOneMenu fills the single view and keeps
 * its dinosaur in activeDinosaur until a confirm or cancel clears it. Both confirm handlers
 * compare prestige counts from before and after the call, and play the flourish only when the
 * number rose. In the tutorial the single view locks the cancel button and reports its steps to
 * the tutorial manager.
 */
#include "dinosaurs/PrestigeUI.h"

#include <charconv>
#include <cmath>

#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoInfo.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/PrestigeFlourish.h"
#include "dinosaurs/Dinosaur.h"
#include "tutorial/TutorialManager.h"
#include "ui/ShortScale.h"
#include "ui/TextWriters.h"

namespace tarvokan {

PrestigeUI::PrestigeUI(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

// The handlers capture this, so their subscriptions are held in members and last only until
// OnDisable resets them.
void PrestigeUI::OnEnable() {
    if (cancelButton != nullptr)
        cancelSubscription_ = cancelButton->onClick.Subscribe([this] { OnCancelButtonPressed(); });
    if (confirmOneButton != nullptr) {
        confirmOneSubscription_ = confirmOneButton->onClick.Subscribe([this] { OnConfirmPrestigeOneButtonPressed(); });
    }
    if (confirmAllButton != nullptr) {
        confirmAllSubscription_ = confirmAllButton->onClick.Subscribe([this] { OnConfirmPrestigeAllButtonPressed(); });
    }
}

void PrestigeUI::OnDisable() {
    cancelSubscription_.Reset();
    confirmOneSubscription_.Reset();
    confirmAllSubscription_.Reset();
}

// The name label may be absent, but the portrait, the other texts and the three panel widgets must
// be set before this is called.
void PrestigeUI::SetupPrestigeOneMenu(Dinosaur& passedDinosaur) {
    activeDinosaur = &passedDinosaur;
    const int level = passedDinosaur.currentLevel;
    const StatScaling gains = passedDinosaur.GetNextStatScalingDiff();

    DinoSelectUI::ShowPortrait(*dinoImage, passedDinosaur.dinoInfo);
    if (dinoNameTMP != nullptr) dinoNameTMP->SetText(passedDinosaur.dinoInfo.dinoName);
    // Levels count from 0 and are shown from 1, so a stored 9 reads 10.
    WritePlainInt(currentLevelTMP->text, level + 1);
    // The screen opens only at the maximum level, so the present maximum is the level itself.
    WritePlainInt(currentMaxLevelTMP->text, level + 1);
    // One prestige raises the cap by ten, and one more makes it the shown number: from a stored 9
    // the next cap is 19, which reads 20.
    WritePlainInt(nextMaxLevelTMP->text, level + 11);
    WriteGain(*healthValueDiffTMP, gains.healthScaling);
    WriteGain(*attackValueDiffTMP, gains.attackScaling);
    WriteGain(*specialValueDiffTMP, gains.specialScaling);
    WriteGain(*incomeValueDiffTMP, gains.incomeScaling);

    prestigeOneGO->SetActive(true);
    prestigeAllGO->SetActive(false);
    prestigeContentGO->SetActive(true);
    if (isTutorialActive) {
        // Stays locked until ToggleTutorialActive(false) frees it; closing the panel does not.
        cancelButton->interactable = false;
        scene_.tutorialManager->PrestigeAttempted();
    }
}

int PrestigeUI::RosterStars() const {
    int stars = 0;
    for (const Dinosaur* dino : scene_.dinoManager->availableDinosaurs) {
        if (dino != nullptr && dino->isUnlocked) stars += dino->numPrestiges;
    }
    return stars;
}

void PrestigeUI::OnPrestigeAllButtonPressed() {
    scene_.audio.PlaySound("MiscUI", "Popup", 1.0f);
    prestigeAllGO->SetActive(true);
    prestigeOneGO->SetActive(false);
    prestigeContentGO->SetActive(true);
    scene_.gameplayManager->Vibrate(0);
}

void PrestigeUI::OnConfirmPrestigeOneButtonPressed() {
    scene_.audio.PlaySound("MiscUI", "Prestige", 1.0f);
    if (activeDinosaur != nullptr) {
        // Read before the call, which may change numPrestiges; the flourish needs the old number
        // to count up from.
        const int before = activeDinosaur->numPrestiges;
        activeDinosaur->PrestigeDinosaur();
        if (flourish != nullptr && activeDinosaur->numPrestiges > before) flourish->Play(before, activeDinosaur->numPrestiges);
    }
    // With the pointer cleared, another press before the next setup finds no dinosaur to prestige.
    activeDinosaur = nullptr;
    prestigeContentGO->SetActive(false);
    scene_.gameplayManager->Vibrate(0);
    if (isTutorialActive) scene_.tutorialManager->ConfirmPrestige();
}

void PrestigeUI::OnConfirmPrestigeAllButtonPressed() {
    scene_.audio.PlaySound("MiscUI", "Prestige", 1.0f);
    // The flourish counts the roster's total: owned dinosaurs with 2, 0 and 1 prestiges, of which
    // two gain one each, make it run from 3 to 5.
    const int before = RosterStars();
    scene_.dinoManager->PrestigeAllDinosaurs();
    const int after = RosterStars();
    if (flourish != nullptr && after > before) flourish->Play(before, after);
    prestigeContentGO->SetActive(false);
    scene_.gameplayManager->Vibrate(0);
}

void PrestigeUI::OnCancelButtonPressed() {
    activeDinosaur = nullptr;
    prestigeContentGO->SetActive(false);
    scene_.gameplayManager->Vibrate(0);
    scene_.tutorialManager->MenuScreenClosed();
}

void PrestigeUI::SetPrestigeAllButtonText(int numToPrestige) {
    std::string& label = prestigeAllButtonTMP->text;
    // A 32-bit int takes at most 11 characters, sign included, so the conversion cannot run out of
    // room.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, numToPrestige);
    label.assign("Prestige ");
    label.append(digits, written.ptr);
}

// Switching the tutorial on does not lock the cancel button by itself; the next
// SetupPrestigeOneMenu does that.
void PrestigeUI::ToggleTutorialActive(bool isEnabled) {
    isTutorialActive = isEnabled;
    if (!isEnabled) cancelButton->interactable = true;
}

// Shows whichever view was set last; neither the view nor activeDinosaur is changed.
void PrestigeUI::ShowPrestigeMenuAfterTutorial() { prestigeContentGO->SetActive(true); }

// A tie such as 0.125 gives 12.5 and is shown from 12, not 13.
void PrestigeUI::WriteGain(engine::Text& text, float gain) {
    // Rounded to a whole percent, ties to even, so a gain of 0.2 reads +20%.
    const float percent = std::nearbyint(gain * 100.0f);
    text.text.assign("+");
    ShortScale::WriteFloat(scratch_, percent, 1, 1000.0f, true);
    text.text.append(scratch_);
    text.text.push_back('%');
}

}  // namespace tarvokan
