#include "dinosaurs/Dinosaur.h"

#include <array>

#include "core/SaveLoadManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/DinosaurSaveKeys.h"
#include "dinosaurs/ProgressionRules.h"
#include "gyms/Gym.h"
#include "gyms/GymManager.h"
#include "ui/UIManager.h"

// A dinosaur's life: made with its keys, wired to the gyms' events while enabled, hatched, and shown
// in the roster.
namespace tarvokan {

Dinosaur::Dinosaur(engine::SceneObject& owner, Scene& scene, const DinoInfo& info, bool enemy)
    : Component(owner), dinoInfo(info), isEnemy(enemy), scene_(scene) {
    const std::string prefix(DinoTypeName(info.dinoType));
    for (std::size_t i = 0; i < keys_.size(); ++i) keys_[i] = prefix + kDinosaurKeySuffixes[i];
}

void Dinosaur::OnEnable() {
    if (isEnemy) return;
    GymManager& gyms = *scene_.gymManager;
    // The callbacks capture this, so the subscriptions are kept in members and last only until
    // OnDisable resets them.
    experienceSubscription_ = gyms.OnExperienceGained.Subscribe([this](double xp) { GainExperience(xp); });
    healSubscription_ = gyms.OnHeal.Subscribe([this](double amount) { Heal(amount); });
    const std::array<Gym*, 4> allGyms = {gyms.healthGym, gyms.attackGym, gyms.specialGym, gyms.incomeGym};
    for (std::size_t i = 0; i < allGyms.size(); ++i) {
        // A gym that is not there leaves its subscription slot empty.
        if (allGyms[i] != nullptr) {
            gymSubscriptions_[i] = allGyms[i]->OnGymUpgraded.Subscribe([this](Gym& gym) { GymUpgraded(gym); });
        }
    }
    saveSubscription_ = scene_.saveLoadManager->OnGameSaved.Subscribe([this] { ESave(); });
}

void Dinosaur::OnDisable() {
    experienceSubscription_.Reset();
    healSubscription_.Reset();
    for (engine::Subscription& subscription : gymSubscriptions_) subscription.Reset();
    saveSubscription_.Reset();
}

// Hatches the egg. Saving comes last so that the store receives the unlocked flag and full health
// together, with nothing missing.
void Dinosaur::SpawnDinosaur() {
    isReadyToHatch = false;
    Owner().SetActive(true);
    SetupInitialDinosaurActivity();
    isUnlocked = true;
    SetStatScaling(currentStatScaling, 0);
    currentStats = FreshStats();
    currentHealth = currentStats.healthStat;
    SetRequiredXP();
    maxLevel = MaxLevelFor(numPrestiges);
    RefreshInWorldLevel();
    if (dinoSelectUI != nullptr) dinoSelectUI->UnlockDinosaur(currentLevel);
    scene_.dinoManager->CalculateCurrentIncome();
    ToggleInWorldHealthBar(false);
    ESave();
}

// Must run before the first SetupInitialDinosaurActivity, which returns the dinosaur to this place
// and pose; otherwise it would go to the world origin.
void Dinosaur::SetInitialValues() {
    initialPosition = Owner().WorldPosition();
    if (dinoAnim != nullptr) {
        // The roster's nodes are not rotated, so the model's own angles are its world angles.
        initialRotation = dinoAnim->localEulerAngles;
        initialScale = dinoAnim->localScale;
    }
}

// Starts the dinosaur at full health instead of working out time away.
void Dinosaur::LoadTutorialValues() {
    currentHealth = currentStats.healthStat;
    if (currentLevel >= maxLevel) ShowReadyToPrestige();
}

void Dinosaur::CheckHatchStatus(int passedValue) {
    // Once it is unlocked or flagged, later calls do nothing, so the egg notice is switched on
    // once. Exactly reaching unlockValue is enough.
    if (isUnlocked || isReadyToHatch || passedValue < dinoInfo.unlockValue) return;
    isReadyToHatch = true;
    DinoUI* menu = scene_.uiManager->dinoUI;
    if (menu != nullptr && menu->eggReadyGO != nullptr) menu->eggReadyGO->SetActive(true);
}

void Dinosaur::RefreshDinoUI() {
    if (dinoSelectUI == nullptr) return;
    if (isUnlocked) {
        // At the maximum the experience left over from the last level is no progress (it can pass the
        // requirement many times over): the entry shows a full bar until the prestige.
        const double shownXP = currentLevel >= maxLevel ? requiredXP : currentXP;
        dinoSelectUI->RefreshDinoSelectUI(currentStats, shownXP, requiredXP, currentHealth);
    } else {
        dinoSelectUI->RefreshDinoSelectUI();
    }
}

}  // namespace tarvokan
