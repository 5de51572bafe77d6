#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "battles/BattleManager.h"
#include "battles/BattleUI.h"
#include "core/GameplayManager.h"
#include "core/SaveLoadManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/PrestigeUI.h"
#include "economy/ResourceManager.h"
#include "engine/CutoutMaskUI.h"
#include "gyms/ExperienceUI.h"
#include "gyms/Gym.h"
#include "gyms/GymManager.h"
#include "gyms/GymUI.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "tutorial/DialogueManager.h"
#include "tutorial/TutorialDino.h"
#include "ui/UIManager.h"

namespace tarvokan {

namespace {

constexpr double kTutorialGold = 3.0;
constexpr double kUseEnergyHeal = 500.0;
constexpr int kBattleTapsBeforeHiding = 5;
// The first dinosaur's level from which the dinosaur-menu lesson plays.
constexpr int kDinoMenuLevel = 2;
// Canvas units kept between the tap marker or a moved bubble and the window's edge.
constexpr float kEdgeRoom = 8.0f;
// The tap marker's reach from its middle as it beats (a 96-unit ring grown to 1.3 times); its middle
// stands this far from the target's corner on each axis, so that it only touches the target.
constexpr float kPulseReach = 64.0f;
constexpr float kPulseOffset = kPulseReach;
// Canvas units between the hole and the bubble moved out of its way.
constexpr float kBubbleGap = 24.0f;

}  // namespace

TutorialManager::TutorialManager(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void TutorialManager::OnEnable() {
    saveSubscription_ = scene_.saveLoadManager->OnGameSaved.Subscribe([this] { ESave(); });
}

void TutorialManager::OnDisable() { saveSubscription_.Reset(); }

// Started and Completed send these strings to analytics. The switch has no default, so a value
// outside the enumeration, which ELoad can keep from a damaged save, falls through to the last
// return.
std::string_view TutorialManager::GetTutorialStepString(TutorialStep step) {
    switch (step) {
        case TutorialStep::Welcome: return "01Welcome";
        case TutorialStep::ExplainGym: return "02ExplainGym";
        case TutorialStep::UpgradeGym: return "02UpgradeGym";
        case TutorialStep::LevelUp: return "03LevelUp";
        case TutorialStep::DinoMenu: return "04DinoMenu";
        case TutorialStep::UnlockEggs: return "05UnlockEggs";
        case TutorialStep::StartBattle: return "06StartBattle";
        case TutorialStep::HowToBattle: return "07HowToBattle";
        case TutorialStep::EarnFossils: return "08EarnFossils";
        case TutorialStep::UseEnergy: return "09UseEnergy";
        case TutorialStep::Prestige: return "10Prestige";
        case TutorialStep::Goodbye: return "11Goodbye";
        case TutorialStep::Finished: return "12Finished";
    }
    return "00ErrorEvent";
}

// Set-up and saving

void TutorialManager::SetupTutorialManager() {
    if (speechBubbleTransform != nullptr) bubbleHome_ = speechBubbleTransform->localPosition;
    // A skipped tutorial leaves its step unread and unwritten by itself.
    if (skipTutorial) {
        scene_.adManager->TutorialComplete();
        return;
    }
    ELoad();
}

bool TutorialManager::HasOlderProgress() const {
    const GymManager& gyms = *scene_.gymManager;
    for (const Gym* gym : {gyms.healthGym, gyms.attackGym, gyms.specialGym, gyms.incomeGym}) {
        if (gym != nullptr && gym->GetGymLevel() > 0) return true;
    }
    return scene_.battleManager->battlesWon > 0;
}

void TutorialManager::ELoad() {
    int stored = scene_.store.GetEnum("activeTutorialStep", static_cast<int>(TutorialStep::Welcome));
    // Saves from before the tutorial existed hold step 0 whatever the player did: a game with progress
    // in it is past any lesson.
    if (scene_.store.FormatVersionFound() < kFirstFormatWithTutorial && HasOlderProgress()) {
        stored = static_cast<int>(TutorialStep::Finished);
        scene_.store.SetEnum("activeTutorialStep", stored);
    }
    // Steps inside the battle lesson cannot resume in a battle: they restart from the menu lesson.
    if (stored >= static_cast<int>(TutorialStep::UnlockEggs) && stored <= static_cast<int>(TutorialStep::EarnFossils)) {
        stored = static_cast<int>(TutorialStep::DinoMenu);
    }
    // A step outside the table (a damaged save) is kept as it is: nothing advances from it.
    activeTutorialStep = static_cast<TutorialStep>(stored);

    ApplyResumeRow();
    scene_.uiManager->experienceUI->ToggleExperienceBar(isGivingExperience);

    if (activeTutorialStep == TutorialStep::Finished) {
        scene_.gameplayManager->isCountingPlayTime = true;
        scene_.uiManager->dinoUI->isTutorialActive = false;
        scene_.adManager->TutorialComplete();
    } else {
        scene_.gameplayManager->isCountingPlayTime = false;
        scene_.uiManager->dinoUI->isTutorialActive = true;
    }
}

void TutorialManager::ApplyResumeRow() {
    bool showDinoButton = true;
    switch (activeTutorialStep) {
        case TutorialStep::Welcome:
        case TutorialStep::UpgradeGym:
            showDinoButton = false;
            SetGivingExperience(false);
            SetGivingMoney(false);
            break;
        case TutorialStep::LevelUp:
            showDinoButton = false;
            SetGivingExperience(false);
            SetGivingMoney(true);
            break;
        case TutorialStep::DinoMenu: {
            const Dinosaur* first = FirstDinosaur();
            showDinoButton = first != nullptr && first->currentLevel >= kDinoMenuLevel;
            SetGivingExperience(true);
            SetGivingMoney(true);
            break;
        }
        default:
            SetGivingExperience(true);
            SetGivingMoney(true);
            break;
    }
    if (dinoButtonGO != nullptr) dinoButtonGO->SetActive(showDinoButton);
}

void TutorialManager::RosterLoaded() {
    if (skipTutorial) return;
    // Read before the roster loaded, the first dinosaur's level was not known yet.
    if (activeTutorialStep == TutorialStep::DinoMenu) ApplyResumeRow();
}

void TutorialManager::ESave() {
    if (skipTutorial) return;  // a skipped tutorial never read the step, so it keeps it as it was
    scene_.store.SetEnum("activeTutorialStep", static_cast<int>(activeTutorialStep));
}

// Advancing

void TutorialManager::StartNextTutorialStep(TutorialStep nextStep) {
    // The step is set first because BeginTutorialStep switches on it, and saved last, so it
    // reaches the store from here only after its opening has run.
    activeTutorialStep = nextStep;
    Started(nextStep);
    BeginTutorialStep();
    ESave();
}

// The old step is read before StartNextTutorialStep overwrites it, and analytics hears the new
// step start before the old one completes. Callers hide the canvas and drop the hole before this
// call, since the new step's opening may switch them on again.
void TutorialManager::AdvanceTo(TutorialStep nextStep) {
    const TutorialStep old = activeTutorialStep;
    StartNextTutorialStep(nextStep);
    Completed(old);
}

void TutorialManager::BeginTutorialStep() {
    if (skipTutorial) return;
    UIManager& ui = *scene_.uiManager;
    switch (activeTutorialStep) {
        case TutorialStep::Welcome:
            Started(TutorialStep::Welcome);
            ui.ToggleGymCanvases(false, false);
            ShowDialogue(welcomeData, true);
            break;
        case TutorialStep::ExplainGym:
            if (fadeGO != nullptr) fadeGO->SetActive(false);
            tutorialCanvas->enabled = true;
            ui.gymCanvas->enabled = true;
            PlayDialogue(explainGymData, false);
            EnableFadeCutout(gymButtonsTransform, false, true, false, glm::vec2(680.0f, 460.0f));
            break;
        case TutorialStep::UpgradeGym:
            SetGivingMoney(false);
            ui.ToggleGymCanvases(true, true);
            ShowDialogue(upgradeGymData, false);
            break;
        case TutorialStep::LevelUp:
            if (fadeGO != nullptr) fadeGO->SetActive(true);
            tutorialCanvas->enabled = true;
            SetGivingExperience(false);
            PlayDialogue(levelUpData, false);
            ui.experienceUI->ToggleExperienceBar(true);
            EnableFadeCutout(experienceBarTransform, false, true, false, glm::vec2(280.0f, 80.0f));
            scene_.gymManager->ResetGymTimer();
            break;
        case TutorialStep::DinoMenu: {
            const Dinosaur* first = FirstDinosaur();
            if (first == nullptr || first->currentLevel < kDinoMenuLevel) break;
            HoldMenu(true);
            ShowDialogue(dinoMenuData, false);
            break;
        }
        case TutorialStep::UnlockEggs:
            if (dinoVisualGO != nullptr) dinoVisualGO->SetActive(false);
            if (fadeGO != nullptr) fadeGO->SetActive(false);
            BubbleTo(dinoMenuBubbleTransform);
            ShowDialogue(unlockEggsData, true);
            // The first line is about all the eggs: they are lit together, and the bubble moves off them
            // (below them it would cover the next entry).
            if (eggEntriesTransform != nullptr) {
                EnableFadeCutout(eggEntriesTransform, false, true, false, glm::vec2(0.0f));
            } else {
                DisableFadeCutout();
            }
            break;
        case TutorialStep::StartBattle:
            ShowDialogue(startBattleData, false);
            DisableFadeCutout();
            if (tutorialDinoSelectUI != nullptr) {
                EnableFadeCutout(tutorialDinoSelectUI->battleButton, true, false, false, glm::vec2(340.0f, 110.0f));
                tutorialDinoSelectUI->battleButton->interactable = true;
            }
            break;
        case TutorialStep::HowToBattle:
            scene_.battleManager->ToggleIsBattleTutorial(true);
            ShowDialogue(howToBattleData, false);
            break;
        case TutorialStep::EarnFossils:
            if (dinoVisualGO != nullptr) dinoVisualGO->SetActive(true);
            if (fadeGO != nullptr) fadeGO->SetActive(true);
            break;
        case TutorialStep::UseEnergy:
        case TutorialStep::Prestige:
            break;
        case TutorialStep::Goodbye:
            DisableFadeCutout();
            break;
        case TutorialStep::Finished:
            scene_.gameplayManager->isCountingPlayTime = true;
            ui.dinoUI->isTutorialActive = false;
            ui.dinoUI->RefreshTutorialCompleteUI();
            scene_.adManager->TutorialComplete();
            break;
    }
}

// Common actions

void TutorialManager::PlayDialogue(const DialogueData* dialogue, bool canExit) {
    // Set before playing, since the dialogue manager plays whatever dialogue its guide holds.
    if (tutorialDino != nullptr) tutorialDino->dialogue = dialogue;
    if (dialogueManager != nullptr) dialogueManager->PlayCurrentTutorialText(canExit);
}

void TutorialManager::ShowDialogue(const DialogueData* dialogue, bool canExit) {
    tutorialCanvas->enabled = true;
    PlayDialogue(dialogue, canExit);
}

void TutorialManager::HideCanvas() { tutorialCanvas->enabled = false; }

void TutorialManager::BubbleTo(const engine::SceneObject* anchor) {
    if (anchor == nullptr || speechBubbleTransform == nullptr) return;
    bubbleHome_ = anchor->localPosition;
    speechBubbleTransform->localPosition = bubbleHome_;
}

void TutorialManager::SetGivingExperience(bool isOn) {
    isGivingExperience = isOn;
    scene_.gymManager->SetIsGivingExperience(isOn);
}

void TutorialManager::SetGivingMoney(bool isOn) {
    isGivingMoney = isOn;
    scene_.gymManager->SetIsGivingMoney(isOn);
}

void TutorialManager::LockMenu(bool isLocked) { scene_.uiManager->dinoUI->ToggleDinoSelectInteractivity(!isLocked); }

void TutorialManager::HoldMenu(bool isHeld) {
    if (backButtonGO != nullptr) backButtonGO->SetActive(!isHeld);
    LockMenu(isHeld);
}

bool TutorialManager::HoldsDinoMenu() const {
    if (skipTutorial) return false;
    switch (activeTutorialStep) {
        case TutorialStep::UnlockEggs:
        case TutorialStep::StartBattle: return true;
        // Until the prestige is confirmed: its screen and the lesson's hole live in the menu.
        case TutorialStep::Prestige: return prestigeStarted;
        default: return false;
    }
}

void TutorialManager::ScrollOff() {
    DinoUI& menu = *scene_.uiManager->dinoUI;
    menu.ToggleScrollRect(false);
    // The list cannot be moved while locked, so it must show its first entries: the lessons point there.
    menu.ScrollToFirstEntries();
}

void TutorialManager::ScrollOn() { scene_.uiManager->dinoUI->ToggleScrollRect(true); }

void TutorialManager::Started(TutorialStep step) {
    scene_.analyticsManager->TutorialStepStarted(GetTutorialStepString(step));
}

void TutorialManager::Completed(TutorialStep step) {
    scene_.analyticsManager->TutorialStepCompleted(GetTutorialStepString(step));
}

Dinosaur* TutorialManager::FirstDinosaur() const {
    const std::vector<Dinosaur*>& roster = scene_.dinoManager->availableDinosaurs;
    return roster.empty() ? nullptr : roster.front();
}

bool TutorialManager::FirstDinosaurCanPrestige() const {
    const Dinosaur* first = FirstDinosaur();
    return first != nullptr && first->CanPrestige();
}

// The highlight hole

void TutorialManager::EnableFadeCutout(engine::Widget* pos, bool showPulse, bool isFullScreen, bool isCircle,
                                       glm::vec2 rectSize) {
    cutoutTarget_ = pos;
    cutoutFallbackSize_ = rectSize;
    cutoutIsCircle_ = isCircle;
    SetHoleShape(isCircle);
    LateUpdate();
    cutout->SetActive(true);
    if (isFullScreen) {
        fullScreenFade->SetParent(*cutout);
    } else {
        for (engine::CutoutMaskUI* fade : cutableFades) fade->SetParent(*cutout);
    }
    fadeHolder->SetActive(false);
    if (tappingPulse != nullptr) tappingPulse->SetActive(showPulse);
}

// Puts both kinds of fade back, so callers need not know which one was in use and may call it with
// no hole open. Clearing the target stops LateUpdate from moving the hole.
void TutorialManager::DisableFadeCutout() {
    for (engine::CutoutMaskUI* fade : cutableFades) fade->SetParent(*disabledFadeHolder);
    fullScreenFade->SetParent(*disabledFadeHolder);
    cutout->SetActive(false);
    fadeHolder->SetActive(true);
    cutoutTarget_ = nullptr;
}

void TutorialManager::LateUpdate() {
    if (bubbleTail != nullptr && dinoVisualGO != nullptr) bubbleTail->SetActive(dinoVisualGO->ActiveSelf());
    if (cutoutTarget_ != nullptr && cutout != nullptr) PlaceCutout();
    PlaceBubble();
}

void TutorialManager::PlaceCutout() {
    const engine::Rect rect = cutoutTarget_->CanvasRect();
    glm::vec2 targetSize(rect.w, rect.h);
    if (targetSize.x <= 0.0f || targetSize.y <= 0.0f) targetSize = cutoutFallbackSize_;
    const glm::vec2 targetCenter = rect.Center();
    const glm::vec2 targetLow = targetCenter - targetSize * 0.5f;
    const glm::vec2 targetHigh = targetCenter + targetSize * 0.5f;
    const glm::vec2 window(engine::kCanvasWidth, engine::kCanvasHeight);

    glm::vec2 size = targetSize + glm::vec2(2.0f * kCutoutMargin);
    // An ellipse that holds the whole rectangle is sqrt(2) times its size; near the window's edge it
    // would run off it, and a rounded rectangle around the target takes its place.
    bool isCircle = cutoutIsCircle_;
    if (isCircle) {
        const glm::vec2 round = size * std::sqrt(2.0f);
        const glm::vec2 low = targetCenter - round * 0.5f;
        const glm::vec2 high = targetCenter + round * 0.5f;
        if (low.x >= 0.0f && low.y >= 0.0f && high.x <= window.x && high.y <= window.y) {
            size = round;
        } else {
            isCircle = false;
        }
    }
    SetHoleShape(isCircle);
    // The margin gives way at the window's edge: the whole hole stays on screen.
    const glm::vec2 low = glm::max(targetCenter - size * 0.5f, glm::vec2(0.0f));
    const glm::vec2 high = glm::min(targetCenter + size * 0.5f, window);
    const glm::vec2 center = (low + high) * 0.5f;
    holeRect_ = engine::Rect{low.x, low.y, high.x - low.x, high.y - low.y};
    cutout->localPosition = glm::vec3(center - tutorialCanvas->CanvasPivotPoint(), 0.0f);
    cutout->size = high - low;

    // The tap marker sits just outside the target's lower right corner, like a finger beside the
    // control, so it covers none of its label; at the window's edge it moves to the other side.
    if (tappingPulse != nullptr) {
        glm::vec2 spot = targetHigh + glm::vec2(kPulseOffset);
        if (spot.x + kPulseReach > window.x - kEdgeRoom) spot.x = targetLow.x - kPulseOffset;
        if (spot.y + kPulseReach > window.y - kEdgeRoom) spot.y = targetLow.y - kPulseOffset;
        tappingPulse->localPosition = glm::vec3(spot - center, 0.0f);
    }
}

void TutorialManager::SetHoleShape(bool isCircle) {
    if (cutoutImage != nullptr) cutoutImage->shape = isCircle ? engine::Shape::Circle : engine::Shape::RoundedRectangle;
    fullScreenFade->holeIsCircle = isCircle;
    for (engine::CutoutMaskUI* fade : cutableFades) fade->holeIsCircle = isCircle;
}

void TutorialManager::PlaceBubble() {
    if (speechBubbleTransform == nullptr) return;
    speechBubbleTransform->localPosition = bubbleHome_;
    if (cutoutTarget_ == nullptr || cutout == nullptr || !cutout->ActiveSelf()) return;
    auto* bubble = dynamic_cast<engine::Widget*>(speechBubbleTransform);
    if (bubble == nullptr) return;
    // The bubble with the name plate over it.
    engine::Rect box = bubble->CanvasRect();
    if (dialogueManager != nullptr && dialogueManager->nameBubble != nullptr) {
        const engine::Rect plate = dialogueManager->nameBubble->CanvasRect();
        const float top = std::min(box.y, plate.y);
        box.h += box.y - top;
        box.y = top;
    }
    const engine::Rect& hole = holeRect_;
    const bool overlaps = box.x < hole.x + hole.w && hole.x < box.x + box.w && box.y < hole.y + hole.h && hole.y < box.y + box.h;
    if (!overlaps) return;
    // The hole shows what the lesson is about: the bubble moves above it, or else below it.
    const float up = hole.y - kBubbleGap - (box.y + box.h);
    const float down = hole.y + hole.h + kBubbleGap - box.y;
    if (box.y + up >= kEdgeRoom) {
        speechBubbleTransform->localPosition.y += up;
    } else if (box.y + box.h + down <= engine::kCanvasHeight - kEdgeRoom) {
        speechBubbleTransform->localPosition.y += down;
    }
}

// Reactions

void TutorialManager::EnterGym() {
    if (skipTutorial) return;
    switch (activeTutorialStep) {
        case TutorialStep::Goodbye:
            Started(TutorialStep::Goodbye);
            if (dinoVisualGO != nullptr) dinoVisualGO->SetActive(true);
            if (fadeGO != nullptr) fadeGO->SetActive(false);
            ShowDialogue(goodbyeData, true);
            return;
        case TutorialStep::UseEnergy:
            // Runs at each return to the gym while the lesson lasts, so a dinosaur hurt in a lost
            // UseEnergy battle is healed before the next try.
            if (Dinosaur* first = FirstDinosaur()) first->Heal(kUseEnergyHeal);
            return;
        case TutorialStep::Welcome:
            BeginTutorialStep();
            isTutorialActive = true;
            return;
        default:
            break;
    }
    // From here on, a step opens just once: after a load at LevelUp the first entry runs its
    // opening and later entries stop here. In a tutorial played from Welcome the flag is already
    // set, and AdvanceTo opens each step.
    if (isTutorialActive) return;
    isTutorialActive = true;
    switch (activeTutorialStep) {
        case TutorialStep::ExplainGym:
        case TutorialStep::UpgradeGym:
        case TutorialStep::LevelUp:
        case TutorialStep::DinoMenu: BeginTutorialStep(); break;
        default: break;
    }
}

void TutorialManager::GymUpgraded() {
    if (activeTutorialStep != TutorialStep::UpgradeGym) return;
    DisableFadeCutout();
    HideCanvas();
    // LevelUp's opening leaves money alone, so it has to be switched on here.
    SetGivingMoney(true);
    AdvanceTo(TutorialStep::LevelUp);
}

void TutorialManager::GymExplanationHidden() {
    if (activeTutorialStep != TutorialStep::ExplainGym) return;
    AdvanceTo(TutorialStep::UpgradeGym);
}

void TutorialManager::DinoLeveledUp(int passedLevel) {
    if (activeTutorialStep == TutorialStep::LevelUp) {
        HideCanvas();
        if (tutorialTapGO != nullptr) tutorialTapGO->SetActive(false);
        // A level-up before the lesson's dialogue ended (the experience key, a restart) would leave the
        // dialogue's end, which turns experience on, never run.
        SetGivingExperience(true);
        AdvanceTo(TutorialStep::DinoMenu);
        return;
    }
    if (activeTutorialStep == TutorialStep::DinoMenu && passedLevel == kDinoMenuLevel) {
        HoldMenu(true);
        ShowDialogue(dinoMenuData, false);
    }
}

void TutorialManager::DinoMenuPressed() {
    if (activeTutorialStep == TutorialStep::DinoMenu) {
        HideCanvas();
    } else if (activeTutorialStep == TutorialStep::Prestige && FirstDinosaurCanPrestige()) {
        // Uses the same test as DinoMenuOpened: the back button goes only if the prestige lesson
        // applies, because ConfirmPrestige is what brings it back.
        if (backButtonGO != nullptr) backButtonGO->SetActive(false);
    }
}

void TutorialManager::DinoMenuOpened() {
    if (activeTutorialStep == TutorialStep::DinoMenu) {
        // This scroll lock lasts through the egg and battle-button lessons until EnterBattle calls
        // ScrollOn.
        ScrollOff();
        DisableFadeCutout();
        AdvanceTo(TutorialStep::UnlockEggs);
    } else if (activeTutorialStep == TutorialStep::Prestige && FirstDinosaurCanPrestige()) {
        PrestigeAvailable();
    }
}

void TutorialManager::PrestigeAvailable() {
    // Only the first dinosaur's prestige is taught: the lesson unlocks that one button, and locking the
    // menu for another dinosaur would leave the player stuck behind a hidden back button.
    if (activeTutorialStep != TutorialStep::Prestige || prestigeStarted || !FirstDinosaurCanPrestige()) return;
    // The lesson darkens the whole menu: it begins in a menu fully open, with no screen over it whose
    // close button the darkness would hide (that screen's closing brings the lesson).
    const DinoUI& menu = *scene_.uiManager->dinoUI;
    if (!menu.IsFullyOpen() || menu.HasScreenOpen()) return;
    prestigeStarted = true;
    scene_.uiManager->dinoUI->prestigeUI->ToggleTutorialActive(true);
    ScrollOff();
    HoldMenu(true);
    if (fadeGO != nullptr) fadeGO->SetActive(false);
    if (dinoVisualGO != nullptr) dinoVisualGO->SetActive(true);
    ShowDialogue(prestigeData, false);
    // The first line praises the dinosaur: its entry is lit, the guide and its bubble stand over the
    // darkened entries below it.
    if (tutorialDinoSelectUI != nullptr && tutorialDinoSelectUI->unlockedGO != nullptr) {
        EnableFadeCutout(tutorialDinoSelectUI->unlockedGO, false, true, false, glm::vec2(0.0f));
    }
}

void TutorialManager::MenuScreenClosed() { PrestigeAvailable(); }

void TutorialManager::PrestigeAttempted() {
    if (activeTutorialStep == TutorialStep::Prestige) HideCanvas();
}

void TutorialManager::ConfirmPrestige() {
    if (activeTutorialStep != TutorialStep::Prestige) return;
    HoldMenu(false);
    ScrollOn();
    scene_.uiManager->dinoUI->prestigeUI->ToggleTutorialActive(false);
    AdvanceTo(TutorialStep::Goodbye);
}

void TutorialManager::EnterBattle() {
    if (activeTutorialStep == TutorialStep::StartBattle) {
        if (dinoVisualGO != nullptr) dinoVisualGO->SetActive(false);
        if (fadeGO != nullptr) fadeGO->SetActive(false);
        BubbleTo(battleBubbleTransform);
        DisableFadeCutout();
        scene_.uiManager->battleUI->ToggleTutorialFight(true);
        HoldMenu(false);
        if (tutorialDinoSelectUI != nullptr) tutorialDinoSelectUI->infoButton->interactable = true;
        ScrollOn();
        HideCanvas();
        AdvanceTo(TutorialStep::HowToBattle);
    } else if (activeTutorialStep == TutorialStep::UseEnergy) {
        if (dinoVisualGO != nullptr) dinoVisualGO->SetActive(false);
        if (fadeGO != nullptr) fadeGO->SetActive(false);
        BubbleTo(battleBubbleTransform);
        scene_.battleManager->ToggleIsBattleTutorial(true);
        scene_.uiManager->battleUI->ToggleTutorialFight(false);
        ShowDialogue(useEnergyData, false);
    }
}

void TutorialManager::BattleTap() {
    if (activeTutorialStep != TutorialStep::HowToBattle) return;
    ++battleTaps;
    // Taps 1 to 4 leave the dialogue up and the fifth hides it; later taps only repeat the hiding.
    if (battleTaps >= kBattleTapsBeforeHiding) HideCanvas();
}

void TutorialManager::UseSpecialAbility() {
    if (activeTutorialStep != TutorialStep::UseEnergy) return;
    scene_.battleManager->ToggleIsBattleTutorial(false);
    HideCanvas();
    BubbleTo(gymBubbleTransform);
    AdvanceTo(TutorialStep::Prestige);
}

void TutorialManager::BattleCompleted() {
    if (activeTutorialStep == TutorialStep::HowToBattle) {
        const TutorialStep old = activeTutorialStep;
        StartNextTutorialStep(TutorialStep::EarnFossils);
        BubbleTo(gymBubbleTransform);
        Completed(old);
    } else if (activeTutorialStep == TutorialStep::UseEnergy) {
        // A battle completed without the ability ends the lesson in the same way. If the ability
        // was used, the step is already Prestige and this branch is not reached.
        UseSpecialAbility();
    }
}

void TutorialManager::BattleMenuReady() {
    if (activeTutorialStep == TutorialStep::EarnFossils) {
        ShowDialogue(earnFossilsData, true);
    } else if (activeTutorialStep == TutorialStep::HowToBattle || activeTutorialStep == TutorialStep::UseEnergy) {
        // Still in a battle lesson when the menu is due: the battle was lost. The defeat menu takes the
        // player back, and the lesson's dialogue must not stay over the gym.
        HideCanvas();
    }
}

void TutorialManager::BattleRewardsClaimed() {
    if (activeTutorialStep == TutorialStep::EarnFossils) AdvanceTo(TutorialStep::UseEnergy);
}

// The dialogue's callbacks

void TutorialManager::BeginNextDialogueStep(int stepNum) {
    switch (activeTutorialStep) {
        case TutorialStep::UpgradeGym:
            if (stepNum == 1) {
                scene_.resourceManager->AddResources(ResourceGroup(kTutorialGold, 0.0));
                EnableFadeCutout(scene_.uiManager->incomeGymUI->gymButton, true, true, false, glm::vec2(350.0f, 175.0f));
            }
            break;
        case TutorialStep::UnlockEggs:
            if (stepNum == 1) EnableFadeCutout(gymEggTransform, false, true, true, glm::vec2(120.0f, 120.0f));
            if (stepNum == 3) EnableFadeCutout(battleEggTransform, false, true, true, glm::vec2(150.0f, 150.0f));
            if (stepNum == 4) EnableFadeCutout(mysteryEggTransform, false, true, true, glm::vec2(120.0f, 120.0f));
            break;
        case TutorialStep::Prestige:
            if (stepNum == 1 && tutorialDinoSelectUI != nullptr) {
                tutorialDinoSelectUI->prestigeButton->interactable = true;
                EnableFadeCutout(prestigeTransform, true, true, false, glm::vec2(340.0f, 110.0f));
            }
            break;
        default: break;
    }
}

void TutorialManager::DialogueComplete() {
    switch (activeTutorialStep) {
        case TutorialStep::Welcome:
            HideCanvas();
            AdvanceTo(TutorialStep::UpgradeGym);
            break;
        case TutorialStep::LevelUp:
            if (tutorialTapGO != nullptr) tutorialTapGO->SetActive(true);
            SetGivingExperience(true);
            if (Dinosaur* first = FirstDinosaur()) first->SetTutorialXP();
            break;
        case TutorialStep::DinoMenu:
            EnableFadeCutout(dinoButtonGO->AsWidget(), true, false, true,
                             glm::vec2(150.0f, 150.0f));
            dinoButtonGO->SetActive(true);
            break;
        case TutorialStep::UnlockEggs:
            HideCanvas();
            AdvanceTo(TutorialStep::StartBattle);
            break;
        case TutorialStep::EarnFossils:
            HideCanvas();
            scene_.battleManager->ShowTutorialRewardMenu();
            scene_.battleManager->ToggleIsBattleTutorial(false);
            break;
        case TutorialStep::Goodbye:
            HideCanvas();
            AdvanceTo(TutorialStep::Finished);
            break;
        default: break;
    }
}

}  // namespace tarvokan
