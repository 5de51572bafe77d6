/*
 * Runs the dinosaur roster from start-up through hatching, income, prestige and the use of
 * equipment. Setup loads the roster, credits the time away, then shows the gym or starts the first
 * dinosaur, and finishes with the income total and the hatch conditions. SpawnEgg builds an egg
 * scene that UpdateEggs steps and later destroys, while SpawnDinosaur unlocks the dinosaur's place
 * in the count, saves and reports it. The methods share availableDinosaurs, whose order matters:
 * the first entry is the starter, and positions pick the review moments and the cheat keys.
 */
#include "dinosaurs/DinoManager.h"

#include "battles/BattleManager.h"
#include "core/GameplayManager.h"
#include "core/SaveKeys.h"
#include "core/Scene.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/EggHatching.h"
#include "economy/ResourceUI.h"
#include "gyms/ExperienceUI.h"
#include "gyms/GymManager.h"
#include "services/AnalyticsManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace tarvokan {

namespace {

constexpr float kReviewDelay = 3.5f;

// The third, sixth and ninth roster entries are moments of success worth a review prompt.
bool AsksForReview(std::size_t rosterIndex) { return rosterIndex == 2 || rosterIndex == 5 || rosterIndex == 8; }

}  // namespace

DinoManager::DinoManager(engine::SceneObject& owner, Scene& scene)
    : Component(owner),
      keyCodes{engine::Key::Num1, engine::Key::Num2, engine::Key::Num3, engine::Key::Num4, engine::Key::Num5,
               engine::Key::Num6, engine::Key::Num7, engine::Key::Num8, engine::Key::Num9},
      scene_(scene) {}

void DinoManager::ESave() { scene_.store.SetInt("numEggsHatched", numEggsHatched); }

void DinoManager::ELoad() { numEggsHatched = ClampLoaded(scene_.store.GetInt("numEggsHatched", 0), kMaxCount); }

void DinoManager::SetupDinoManager(double passedOfflineTicks) {
    ELoad();
    UIManager& ui = *scene_.uiManager;
    if (ui.dinoUI != nullptr) ui.dinoUI->SetupDinoUI(availableDinosaurs);

    for (Dinosaur* dinosaur : availableDinosaurs) {
        dinosaur->SetInitialValues();
        dinosaur->ELoad();
    }
    // Comes after the whole roster has loaded, because it chooses by each dinosaur's isUnlocked.
    ApplyOfflineProduction(passedOfflineTicks);

    scene_.tutorialManager->RosterLoaded();

    GameplayManager& gameplay = *scene_.gameplayManager;
    // The first entry being unlocked stands for a game already under way. Otherwise that entry is
    // the starter, spawned at once when eggs are skipped, or else shown in a tutorial egg.
    if (AreDinosSpawned()) {
        ReturnToGym();
        scene_.tutorialManager->EnterGym();
    } else if (!availableDinosaurs.empty()) {
        const DinoType starter = availableDinosaurs.front()->dinoInfo.dinoType;
        if (gameplay.isSkippingEgg) {
            ReturnToGym();
            SpawnDinosaur(starter);
        } else {
            SpawnEgg(starter, true);
        }
    }

    // Summed only here, since both the offline pass and a starter spawned above may change what
    // the unlocked dinosaurs earn.
    CalculateCurrentIncome();
    // The counters may already stand at a dinosaur's unlock value when the game starts, so each is
    // put to the roster once without waiting for its next change.
    CheckDinosaurHatchStatuses(UnlockType::BattlesWon, scene_.battleManager->battlesWon);
    CheckDinosaurHatchStatuses(UnlockType::PlayTime, gameplay.numMinutesPlayed);
    CheckDinosaurHatchStatuses(UnlockType::GymLevel, scene_.gymManager->totalGymLevel);
}

// The gym's rates are read once before the loop, so all dinosaurs are credited on the same terms.
// Until the tutorial is complete nothing is added to the away summary, and unlocked dinosaurs take
// their tutorial values instead.
void DinoManager::ApplyOfflineProduction(double passedOfflineTicks) {
    const GymManager& gyms = *scene_.gymManager;
    const double xpPerTick = gyms.GetCurrentExperienceReward();
    const double healPerTick = gyms.GetHealAmount();
    const StatGroup gymStats = gyms.GetGymStats();
    const bool tutorialComplete = scene_.tutorialManager->IsTutorialComplete();
    for (Dinosaur* dinosaur : availableDinosaurs) {
        if (!dinosaur->isUnlocked) continue;
        if (tutorialComplete) {
            scene_.awaySummary.dinosaurs.push_back(
                dinosaur->CalculateOfflineProduction(passedOfflineTicks, xpPerTick, healPerTick, gymStats));
        } else {
            dinosaur->LoadTutorialValues();
        }
    }
}

void DinoManager::ReturnToGym() {
    scene_.uiManager->ToggleGymCanvases(true, true);
    scene_.gameplayManager->ToggleMainCam(true);
    scene_.gameplayManager->isEggActive = false;
}

bool DinoManager::AreDinosSpawned() const {
    // The empty check must come first, as front() on an empty vector is undefined.
    return !availableDinosaurs.empty() && availableDinosaurs.front()->isUnlocked;
}

void DinoManager::CheckDinosaurHatchStatuses(UnlockType passedUnlockType, int passedValue) {
    for (Dinosaur* dinosaur : availableDinosaurs) {
        if (dinosaur->dinoInfo.unlockType == passedUnlockType) dinosaur->CheckHatchStatus(passedValue);
    }
}

bool DinoManager::CheckEggHatchStatus() const {
    for (const Dinosaur* dinosaur : availableDinosaurs) {
        if (dinosaur->isReadyToHatch) return true;
    }
    return false;
}

// Does nothing without an eggHatching factory or when no locked dinosaur has this type. The first
// match ends the search, so one call builds at most one egg.
void DinoManager::SpawnEgg(DinoType passedDinoType, bool isTutorialEgg) {
    if (!eggHatching) return;
    for (Dinosaur* dinosaur : availableDinosaurs) {
        if (dinosaur->isUnlocked || dinosaur->dinoInfo.dinoType != passedDinoType) continue;
        EggHatching& egg = eggHatching(Owner());
        eggs_.push_back(&egg);
        egg.SetupEgg(*dinosaur, isTutorialEgg);
        scene_.gameplayManager->isEggActive = true;
        return;
    }
}

void DinoManager::UpdateEggs(float deltaTime) {
    // The index moves on only past an egg that is kept. With a finished egg at 0 and a running one
    // at 1, erasing the first moves the second to 0, where it is still updated this frame.
    for (std::size_t i = 0; i < eggs_.size();) {
        EggHatching& egg = *eggs_[i];
        if (!egg.IsFinished()) {
            if (egg.IsEnabled()) egg.Update(deltaTime);
            ++i;
            continue;
        }
        // The egg scene is the one object destroyed during a run. Its node is switched off first, so the
        // egg unsubscribes from its buttons while they still exist; then its canvas with its widgets
        // and the node go. Their tweens, sequences and presses name them by id and end quietly.
        engine::SceneObject& node = egg.Owner();
        node.SetActive(false);
        if (engine::Canvas* canvas = egg.eggCanvas; canvas != nullptr && canvas->Parent() != nullptr) {
            canvas->Parent()->DestroyChild(*canvas);
        }
        // The pointer leaves the list before the node is destroyed, because the egg is a component
        // of that node and neither may be used afterwards.
        eggs_.erase(eggs_.begin() + static_cast<std::ptrdiff_t>(i));
        if (node.Parent() != nullptr) node.Parent()->DestroyChild(node);
    }
}

void DinoManager::SpawnDinosaur(DinoType passedDinoType) {
    for (std::size_t i = 0; i < availableDinosaurs.size(); ++i) {
        Dinosaur& dinosaur = *availableDinosaurs[i];
        if (dinosaur.dinoInfo.dinoType != passedDinoType || dinosaur.isUnlocked) continue;
        dinosaur.SpawnDinosaur();
        numEggsHatched = SaturatingIncrement(numEggsHatched, kMaxCount);
        ESave();
        scene_.analyticsManager->EggHatched(passedDinoType, numEggsHatched);
        // The roster position decides, not the number hatched: hatching the third entry (i = 2)
        // first asks for a review even though numEggsHatched is only 1.
        if (AsksForReview(i)) scene_.gameplayManager->RequestReview(kReviewDelay);
        DinoUI* menu = scene_.uiManager->dinoUI;
        // Asked again after the spawn, since another dinosaur's egg may still be ready and should
        // keep the sign lit.
        if (menu != nullptr && menu->eggReadyGO != nullptr) menu->eggReadyGO->SetActive(CheckEggHatchStatus());
    }
}

void DinoManager::CalculateCurrentIncome() {
    // Rebuilt from zero on each call, so repeated calls cannot count a dinosaur twice. Unlocked
    // incomes of 2 and 3 beside a locked 10 give 5.
    currentIncome = 0.0;
    for (const Dinosaur* dinosaur : availableDinosaurs) {
        if (dinosaur->isUnlocked) currentIncome += dinosaur->currentStats.incomeStat;
    }
    UIManager& ui = *scene_.uiManager;
    if (ui.resourceUI != nullptr) ui.resourceUI->RefreshCurrentIncomeUI(currentIncome);
    if (ui.experienceUI != nullptr) ui.experienceUI->RefreshIncomeLevel(currentIncome);
}

void DinoManager::RefreshDinoUI() {
    const engine::Canvas* canvas = scene_.uiManager->dinoCanvas;
    if (canvas == nullptr || !canvas->enabled) return;
    for (Dinosaur* dinosaur : availableDinosaurs) dinosaur->RefreshDinoUI();
}

// One unlocked dinosaur at its top level is enough, yet PrestigeAllDinosaurs then applies to all
// unlocked ones, whatever their level. That method does not ask this one, so the caller has to.
bool DinoManager::CanPrestige() const {
    for (const Dinosaur* dinosaur : availableDinosaurs) {
        if (dinosaur->isUnlocked && dinosaur->currentLevel >= dinosaur->maxLevel) return true;
    }
    return false;
}

void DinoManager::PrestigeAllDinosaurs() {
    for (Dinosaur* dinosaur : availableDinosaurs) {
        if (dinosaur->isUnlocked) dinosaur->PrestigeDinosaur();
    }
}

void DinoManager::PutDownEquipment() {
    awayFromEquipment_ = true;
    for (Dinosaur* dinosaur : availableDinosaurs) dinosaur->StopUsingEquipment();
}

void DinoManager::TakeUpEquipment() {
    // Acts only after PutDownEquipment, and once per call of it; a second call in a row returns
    // here.
    if (!awayFromEquipment_) return;
    awayFromEquipment_ = false;
    for (Dinosaur* dinosaur : availableDinosaurs) {
        // One still holding its piece (it never left, or a battle's end gave it back) keeps its item.
        if (!dinosaur->isUnlocked || dinosaur->isBattling || !dinosaur->Owner().ActiveInHierarchy()) continue;
        if (dinosaur->assignedInteractable == nullptr || dinosaur->currentInteractable != nullptr) continue;
        dinosaur->SetupInitialDinosaurActivity();
    }
}

void DinoManager::Update() {
    if (!allowEggCheat) return;
    for (std::size_t k = 0; k < keyCodes.size(); ++k) {
        // Key 1 stands for roster index 0. With four dinosaurs, keys 5 to 9 are passed over by the
        // size check, which keeps the access below in range.
        if (!scene_.input.GetKeyDown(keyCodes[k]) || k >= availableDinosaurs.size()) continue;
        const Dinosaur& dinosaur = *availableDinosaurs[k];
        if (!dinosaur.isUnlocked) SpawnEgg(dinosaur.dinoInfo.dinoType, false);
    }
}

}  // namespace tarvokan
