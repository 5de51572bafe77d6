/*
 * Shows one ability slot and turns a press on it into a special. SetupAbilityUI fills the slot
 * from the dinosaur's ability data and leaves it dark; from then on the battle manager's energy
 * events light and darken it. A press goes back to the manager, which spends the energy and so
 * raises the event that darkens the slot again. The subscriptions last from OnEnable to OnDisable,
 * and the scene must have its battle manager before the first of these.
 */
#include "battles/AbilityUI.h"

#include "battles/BattleManager.h"
#include "core/Scene.h"
#include "dinosaurs/Dinosaur.h"
#include "ui/TextWriters.h"

namespace tarvokan {

AbilityUI::AbilityUI(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void AbilityUI::OnEnable() {
    BattleManager& battle = *scene_.battleManager;
    energyGainedSubscription_ = battle.OnEnergyGained.Subscribe([this](int energy) { EnergyGained(energy); });
    energySpentSubscription_ = battle.OnEnergySpent.Subscribe([this] { EnergySpent(); });
    if (abilityButton != nullptr)
        clickSubscription_ = abilityButton->onClick.Subscribe([this] { OnAbilityButtonPressed(); });
}

void AbilityUI::OnDisable() {
    energyGainedSubscription_.Reset();
    energySpentSubscription_.Reset();
    clickSubscription_.Reset();
}

void AbilityUI::SetupAbilityUI(Dinosaur& passedDinosaur, int passedAbilityNum) {
    activeDinosaur = &passedDinosaur;
    abilityCharged = false;
    abilityNum = passedAbilityNum;
    SetPressable(false);
    const std::vector<AbilityInfo>& abilities = passedDinosaur.dinoInfo.abilities;
    if (passedAbilityNum < 0 || static_cast<std::size_t>(passedAbilityNum) >= abilities.size()) {
        // A kind with fewer abilities than slots: the slot stays locked, with nothing to unlock.
        if (lockedGO != nullptr) lockedGO->SetActive(true);
        if (unlockedGO != nullptr) unlockedGO->SetActive(false);
        if (lockLevelTMP != nullptr) lockLevelTMP->text.clear();
        return;
    }
    const AbilityInfo& ability = abilities[static_cast<std::size_t>(passedAbilityNum)];
    // The image list sets the number of rounds; backgrounds and borders may be shorter lists, but
    // no entry may be null.
    for (std::size_t i = 0; i < abilityImages.size(); ++i) {
        abilityImages[i]->shape = ability.sprite;
        if (i < abilityBackgrounds.size()) abilityBackgrounds[i]->color = ability.backgroundColor;
        if (i < abilityBorders.size()) abilityBorders[i]->color = ability.borderColor;
    }
    // The unlock level itself is enough: with unlockLevel 5, level 4 is locked and level 5 is
    // open.
    const bool isLocked = passedDinosaur.currentLevel < ability.unlockLevel;
    if (lockedGO != nullptr) lockedGO->SetActive(isLocked);
    if (unlockedGO != nullptr) unlockedGO->SetActive(!isLocked);
    if (isLocked) {
        WriteLockLevel(ability.unlockLevel);
    } else {
        energyRequired = ability.energyRequired;
    }
}

void AbilityUI::WriteLockLevel(int unlockLevel) {
    if (lockLevelTMP != nullptr) WriteLevelText(lockLevelTMP->text, unlockLevel);
}

void AbilityUI::EnergyGained(int passedEnergyValue) {
    // Energy of a hit that landed after the outcome (the killing one) lights nothing.
    if (scene_.battleManager->IsBattleDecided()) return;
    // The event carries the running total, not the gain: with 10 required, a total of 9 returns
    // here and 10 lights the button.
    if (energyRequired > static_cast<float>(passedEnergyValue)) return;
    isOnCooldown = false;
    SetPressable(true);
    // Further gains above the requirement also get this far; the flag keeps the shine to the first
    // one until the energy is spent or the slot is set up again.
    if (abilityCharged) return;
    abilityCharged = true;
    PlayShine();
}

void AbilityUI::EnergySpent() {
    abilityCharged = false;
    SetPressable(false);
    isOnCooldown = true;
}

void AbilityUI::OnAbilityButtonPressed() {
    // A button lit before the outcome fires nothing after it.
    if (scene_.battleManager->IsBattleDecided()) return;
    if (!isOnCooldown) scene_.battleManager->UseSpecialAbility(abilityNum);
}

void AbilityUI::SetPressable(bool isPressable) {
    if (abilityButton != nullptr) abilityButton->interactable = isPressable;
    if (chargeShade != nullptr) chargeShade->SetActive(!isPressable);
}

void AbilityUI::PlayShine() {
    if (shineObject == nullptr) return;
    // The highlight sweeps out and fades by itself; nothing has to hide it later.
    engine::TweenManager& tweens = scene_.tweens;
    // Tweens left from an earlier shine would go on changing the alpha and scale that are reset
    // below.
    tweens.Kill(shineFade_);
    tweens.Kill(shineGrow_);
    shineObject->SetActive(true);
    shineObject->color.a = kShineAlpha;
    shineObject->localScale = glm::vec3(1.0f);
    shineFade_ = tweens.Fade(*shineObject, 0.0f, kShineSeconds, engine::Ease::InQuad);
    shineGrow_ = tweens.Scale(*shineObject, glm::vec3(kShineGrowth), kShineSeconds, engine::Ease::OutQuad);
}

}  // namespace tarvokan
