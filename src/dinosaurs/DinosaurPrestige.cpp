#include "dinosaurs/Dinosaur.h"

#include "core/ProgressionFormula.h"
#include "core/SaveKeys.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/DinoSelectUI.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/ProgressionRules.h"
#include "services/AnalyticsManager.h"
#include "ui/UIManager.h"

// Prestige: back to the first level with the stats scaled up, ten levels more to reach.
namespace tarvokan {

void Dinosaur::SetStatScaling(StatScaling& passedStatScaling, int additionalLevels) const {
    passedStatScaling = PrestigeStatScaling(dinoInfo.baseStatScaling, numPrestiges, additionalLevels);
}

StatScaling Dinosaur::GetNextStatScalingDiff() const {
    StatScaling next(0.0f, 0.0f, 0.0f, 0.0f);
    SetStatScaling(next, 1);
    next.SubtractStatScaling(currentStatScaling);
    return next;
}

void Dinosaur::ShowReadyToPrestige() {
    if (dinoSelectUI != nullptr) dinoSelectUI->LevelUpDinosaur(currentLevel, true);
    if (DinoUI* menu = scene_.uiManager->dinoUI) menu->AddPrestige();
}

void Dinosaur::PrestigeDinosaur() {
    // At the last prestige count a prestige would only take the levels away.
    if (currentLevel < maxLevel || numPrestiges >= kMaxPrestiges) return;
    numPrestiges = SaturatingIncrement(numPrestiges, kMaxPrestiges);
    scene_.analyticsManager->DinosaurPrestiged(dinoInfo.dinoType, numPrestiges);
    currentXP = 0.0;
    currentLevel = 0;
    maxLevel = MaxLevelFor(numPrestiges);
    SetStatScaling(currentStatScaling, 0);
    currentStats = FreshStats();
    currentHealth = currentStats.healthStat;
    SetRequiredXP();
    if (dinoSelectUI != nullptr) {
        dinoSelectUI->ResetDinosaurLevel(currentLevel);
        dinoSelectUI->RefreshDinoSelectUI(currentStats, currentXP, requiredXP, currentHealth);
    }
    if (DinoUI* menu = scene_.uiManager->dinoUI) menu->RemovePrestige();
    // Back to level 1 and to its activity afresh.
    if (Owner().ActiveInHierarchy() && !isBattling) SetupInitialDinosaurActivity();
    RefreshInWorldLevel();
    scene_.dinoManager->CalculateCurrentIncome();
    ESave();
}

}  // namespace tarvokan
