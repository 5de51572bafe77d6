/*
 * Opens and closes the roster menu in two steps: one part runs at the press, the rest when the
 * panel's slide ends. The canvas is enabled from the opening press until the closing slide is
 * over, while isFullyOpen_ holds only between the two slides. SetupDinoUI ties each entry to its
 * dinosaur beforehand. A running count of dinosaurs ready to prestige decides which badge and
 * button show, and Update turns the scroll offset into the content's position while the canvas is
 * enabled.
 */
#include "dinosaurs/DinoUI.h"

#include <algorithm>

#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/InfoScreen.h"
#include "dinosaurs/PrestigeUI.h"
#include "services/AdManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace tarvokan {

DinoUI::DinoUI(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void DinoUI::OnEnable() {
    if (dinoButton != nullptr) menuButtonSubscription_ = dinoButton->onClick.Subscribe([this] { ShowDinoMenu(); });
    if (backButton != nullptr)
        backButtonSubscription_ = backButton->onClick.Subscribe([this] { OnBackButtonPressed(); });
    // The handler uses prestigeUI at the press, so both pointers must be set before subscribing.
    if (prestigeAllGO != nullptr && prestigeUI != nullptr) {
        prestigeAllSubscription_ =
            prestigeAllGO->onClick.Subscribe([this] { prestigeUI->OnPrestigeAllButtonPressed(); });
    }
}

void DinoUI::OnDisable() {
    menuButtonSubscription_.Reset();
    backButtonSubscription_.Reset();
    prestigeAllSubscription_.Reset();
}

void DinoUI::SetupDinoUI(const std::vector<Dinosaur*>& availableDinosaurs) {
    // Entries and dinosaurs pair up by index, so on unequal counts none is wired and the list is
    // not positioned.
    if (dinoSelectUIs.size() != availableDinosaurs.size()) {
        scene_.log.Write("Dino Select UIs do not equal the number of passedDinosaurs");
        return;
    }
    for (std::size_t i = 0; i < dinoSelectUIs.size(); ++i) {
        availableDinosaurs[i]->SetDinoSelectUI(*dinoSelectUIs[i]);
        dinoSelectUIs[i]->SetupAssociatedVariables(*availableDinosaurs[i], *this);
    }
    // The list starts at the top.
    ScrollToFirstEntries();
    // Placed directly because Update skips a disabled canvas. Offset 0 corresponds to contentTop.
    scrollRectContentTrans->localPosition.y = contentTop;
}

bool DinoUI::IsShown() const { return dinoCanvas->enabled; }

bool DinoUI::HasScreenOpen() const {
    return (infoScreen != nullptr && infoScreen->infoContent->ActiveSelf()) ||
           (prestigeUI != nullptr && prestigeUI->prestigeContentGO->ActiveSelf());
}

bool DinoUI::CanLeave() const { return !scene_.tutorialManager->HoldsDinoMenu(); }

void DinoUI::ShowDinoMenu() {
    scene_.audio.PlaySound("MiscUI", "ClickPop2", 1.0f);
    scene_.audio.PlaySound("MiscUI", "Paper", 1.0f);
    dinoCanvas->enabled = true;
    scene_.dinoManager->RefreshDinoUI();
    dinoButton->interactable = false;
    scene_.gameplayManager->isDinoMenuActive = true;
    // The activity changes: the dinosaurs leave their equipment while the menu covers the gym.
    scene_.dinoManager->PutDownEquipment();
    scene_.gameplayManager->Vibrate(0);
    scene_.tutorialManager->DinoMenuPressed();

    engine::SceneObject& panel = Owner();
    // Drops a slide still moving the panel, so opening and closing do not pull it two ways.
    scene_.tweens.KillTarget(panel.Id());
    const engine::TweenHandle slide = scene_.tweens.MoveLocal(panel, glm::vec3(0.0f), kSlideSeconds);
    scene_.tweens.OnComplete(slide, [this] { FinishOpening(); });
}

void DinoUI::FinishOpening() {
    isFullyOpen_ = true;
    // The gym stays visible around the sliding panel, so its camera goes off only now, and stays
    // on while filming.
    if (!scene_.gameplayManager->filmingForAd) scene_.gameplayManager->ToggleMainCam(false);
    scene_.tutorialManager->DinoMenuOpened();
}

// When a lesson holds the menu this returns with nothing changed, so a caller cannot assume it
// closed. With showMainCam false the camera and equipment are left as they are.
void DinoUI::HideDinoMenu(bool showMainCam) {
    // Every way out comes here (Back, Hatch, a battle, keys): a lesson's darkening must not outlive the menu.
    if (!CanLeave()) return;
    isFullyOpen_ = false;
    scene_.audio.PlaySound("MiscUI", "PopupClose", 1.0f);
    if (showMainCam) {
        // The gym shows again at once, so the dinosaurs go back to their equipment now, not after the slide.
        scene_.gameplayManager->ToggleMainCam(true);
        scene_.dinoManager->TakeUpEquipment();
    }
    scene_.gameplayManager->Vibrate(0);

    engine::SceneObject& panel = Owner();
    scene_.tweens.KillTarget(panel.Id());
    const engine::TweenHandle slide = scene_.tweens.MoveLocal(panel, dinoUIStartPoint->localPosition, kSlideSeconds);
    // showMainCam is captured by value, since the callback runs after this call has returned.
    scene_.tweens.OnComplete(slide, [this, showMainCam] { FinishClosing(showMainCam); });
}

void DinoUI::FinishClosing(bool showMainCam) {
    dinoCanvas->enabled = false;
    scene_.gameplayManager->isDinoMenuActive = false;
    // The button stays off through the closing slide too, so it cannot reopen the menu midway.
    dinoButton->interactable = true;
    if (!showMainCam) return;
    // Closing toward a battle or an egg does not re-enter the gym.
    scene_.tutorialManager->EnterGym();
    scene_.adManager->EnterGym();
}

void DinoUI::AddPrestige() {
    // Not during a slide: a lesson begun while the menu closes would darken the gym.
    if (isFullyOpen_) scene_.tutorialManager->PrestigeAvailable();
    ++numPrestigesReady;
    prestigeReadyGO->SetActive(true);
    // The button needs at least two ready dinosaurs and no tutorial; the count rises either way.
    if (numPrestigesReady > 1 && !isTutorialActive) {
        prestigeAllGO->SetActive(true);
        prestigeUI->SetPrestigeAllButtonText(numPrestigesReady);
    }
}

void DinoUI::RemovePrestige() {
    --numPrestigesReady;
    prestigeUI->SetPrestigeAllButtonText(numPrestigesReady);
    // Going from 2 to 1 hides the prestige-all button but keeps the badge; from 1 to 0 hides both.
    if (numPrestigesReady > 1) return;
    prestigeAllGO->SetActive(false);
    if (numPrestigesReady <= 0) prestigeReadyGO->SetActive(false);
}

void DinoUI::ToggleEggIcon(bool isReady) { eggReadyGO->SetActive(isReady); }

void DinoUI::RefreshTutorialCompleteUI() {
    for (DinoSelectUI* entry : dinoSelectUIs) entry->RefreshTutorialCompleteUI();
}

void DinoUI::ToggleScrollRect(bool isEnabled) { dinoScrollRect->scrollEnabled = isEnabled; }

void DinoUI::ScrollToFirstEntries() { dinoScrollRect->scrollOffset = 0.0f; }

void DinoUI::ToggleDinoSelectInteractivity(bool isEnabled) {
    for (DinoSelectUI* entry : dinoSelectUIs) entry->ToggleInteractionStatus(isEnabled);
}

void DinoUI::Update() {
    if (!dinoCanvas->enabled) return;
    // The scroll view only clips: the content follows its offset, which stays inside the list.
    const float maxOffset = std::max(0.0f, dinoScrollRect->contentHeight - dinoScrollRect->size.y);
    // With content 1000 high in a view of 600, an offset of 450 becomes 400. A list shorter than
    // the view gives a maximum of 0, which keeps the clamp's bounds in order.
    dinoScrollRect->scrollOffset = std::clamp(dinoScrollRect->scrollOffset, 0.0f, maxOffset);
    scrollRectContentTrans->localPosition.y = contentTop - dinoScrollRect->scrollOffset;
}

}  // namespace tarvokan
