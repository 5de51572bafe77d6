#include "dinosaurs/Dinosaur.h"

#include <algorithm>
#include <cmath>

#include "core/ProgressionFormula.h"
#include "core/SaveKeys.h"
#include "core/Scene.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/DinosaurSaveKeys.h"
#include "dinosaurs/ProgressionRules.h"

// A dinosaur's six save keys, read at the start and written on every save.
namespace tarvokan {

void Dinosaur::ELoad() {
    const engine::SaveStore& store = scene_.store;
    isUnlocked = store.GetBool(keys_[kIsUnlocked], false);
    currentXP = store.GetDouble(keys_[kCurrentXP], 0.0);
    // Experience past the last level-up is kept; only a value no sum can use is dropped.
    if (!std::isfinite(currentXP) || currentXP < 0.0) currentXP = 0.0;
    numPrestiges = ClampLoaded(store.GetInt(keys_[kNumPrestiges], 0), kMaxPrestiges);
    // A level above what the prestiges allow is brought down to the maximum, not reset.
    currentLevel = std::clamp(store.GetInt(keys_[kCurrentLevel], 0), 0, MaxLevelFor(numPrestiges));
    campaignBattlesCompleted = ClampLoaded(store.GetInt(keys_[kCampaignBattles], 0), kMaxCount);
    if (!isUnlocked) {
        Owner().SetActive(false);
        return;
    }
    Owner().SetActive(true);
    SetupInitialDinosaurActivity();
    SetStatScaling(currentStatScaling, 0);
    currentStats = FreshStats();
    currentStats.MultiplyStatGroup(currentLevel + 1);
    SetRequiredXP();
    maxLevel = MaxLevelFor(numPrestiges);
    RefreshInWorldLevel();
    if (dinoSelectUI != nullptr) dinoSelectUI->UnlockDinosaur(currentLevel);
}

void Dinosaur::ESave() {
    if (isEnemy) return;
    engine::SaveStore& store = scene_.store;
    store.SetBool(keys_[kIsUnlocked], isUnlocked);
    store.SetDouble(keys_[kMissingHealth], currentStats.healthStat - currentHealth);
    store.SetDouble(keys_[kCurrentXP], currentXP);
    store.SetInt(keys_[kCurrentLevel], currentLevel);
    store.SetInt(keys_[kNumPrestiges], numPrestiges);
    store.SetInt(keys_[kCampaignBattles], campaignBattlesCompleted);
}

}  // namespace tarvokan
