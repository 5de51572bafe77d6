#include "battles/BattleUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battles/AbilityUI.h"
#include "battles/BattleManager.h"
#include "battles/PotionUI.h"
#include "battles/PreviewHealthBar.h"
#include "core/Scene.h"
#include "dinosaurs/Dinosaur.h"
#include "ui/ShortScale.h"
#include "ui/TextWriters.h"

namespace tarvokan {

namespace {

// The counter's growth per tap: small steps up to five taps, one jump into each of the two higher bands,
// then bigger steps within them.
constexpr int kFirstBandTaps = 5;
constexpr int kSecondBandTaps = 15;
constexpr float kFirstBandStep = 0.02f;
constexpr float kSecondBandJump = 0.2f;
constexpr float kSecondBandStep = 0.05f;
constexpr float kThirdBandJump = 0.4f;
constexpr float kThirdBandStep = 0.1f;
constexpr int kChargingAbility = 2;
// Canvas units from the point the hits on the player rise from down to the pending-damage counter.
constexpr glm::vec2 kCounterBelowHits{0.0f, 130.0f};

}  // namespace

BattleUI::BattleUI(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) { scratch_.reserve(32); }

void BattleUI::OnEnable() {
    // The battle manager must exist before this component is enabled, as it is used here without a
    // check.
    BattleManager& battle = *scene_.battleManager;
    energyGainedSubscription_ = battle.OnEnergyGained.Subscribe([this](int energy) { EnergyGained(energy); });
    energySpentSubscription_ = battle.OnEnergySpent.Subscribe([this] { EnergySpent(); });
}

void BattleUI::OnDisable() {
    energyGainedSubscription_.Reset();
    energySpentSubscription_.Reset();
}

void BattleUI::SetupBattleUI(Dinosaur& passedPlayerDinosaur, Dinosaur* passedEnemyDinosaur) {
    playerDinosaur = &passedPlayerDinosaur;
    enemyDinosaur = passedEnemyDinosaur;
    if (playerLevelTMP != nullptr) WriteLevelText(playerLevelTMP->text, passedPlayerDinosaur.currentLevel);
    if (playerNameTMP != nullptr) playerNameTMP->SetText(passedPlayerDinosaur.dinoInfo.dinoName);
    playerStats = &passedPlayerDinosaur.battleStats;

    for (PotionUI* potion : {healthPotion, damagePotion, energyPotion}) {
        if (potion != nullptr) potion->SetupPotionValues();
    }

    // The bar fills towards the strongest ability, the third.
    const std::vector<AbilityInfo>& abilities = passedPlayerDinosaur.dinoInfo.abilities;
    // Falls back to the last ability when there are fewer than three: with two abilities the index
    // is min(2, 1) = 1. The empty case is tested first because size() - 1 would wrap around.
    const std::size_t charging = std::min<std::size_t>(kChargingAbility, abilities.empty() ? 0 : abilities.size() - 1);
    energySlidermax = abilities.empty() ? 0.0f : abilities[charging].energyRequired;
    if (energySlider != nullptr) {
        // A tween left from the battle before would go on writing its old value over the reset
        // below.
        scene_.tweens.Kill(energyTween_);
        energySlider->maxValue = energySlidermax;
        energySlider->value = 0.0f;
    }

    // Without an enemy, enemyStats keeps its old value, but RefreshEnemyHealth stops at the null
    // enemyDinosaur before reading it.
    if (passedEnemyDinosaur != nullptr) {
        if (enemyLevelTMP != nullptr) WriteLevelText(enemyLevelTMP->text, passedEnemyDinosaur->currentLevel);
        if (enemyNameTMP != nullptr) enemyNameTMP->SetText(passedEnemyDinosaur->dinoInfo.dinoName);
        enemyStats = &passedEnemyDinosaur->battleStats;
    }

    for (std::size_t i = 0; i < abilityUIs.size(); ++i) {
        // The position in the list is the ability index, so the order of abilityUIs matters, and
        // its entries must not be null.
        abilityUIs[i]->SetupAbilityUI(passedPlayerDinosaur, static_cast<int>(i));
    }
}

// The energy bar

void BattleUI::EnergyGained(int passedEnergyValue) {
    // The killing hit's energy comes after the outcome: the bar stays as the battle ended.
    if (scene_.battleManager->IsBattleDecided()) return;
    // The event's number is used as the new level of the bar, not as an amount to add to it.
    TweenEnergyBar(static_cast<float>(passedEnergyValue), kEnergyGainSeconds);
}

void BattleUI::EnergySpent() { TweenEnergyBar(0.0f, kEnergySpentSeconds); }

void BattleUI::TweenEnergyBar(float value, float seconds) {
    if (energySlider == nullptr) return;
    // Energy has no upper bound; the bar stops at full.
    const float target = std::clamp(value, energySlider->minValue, energySlider->maxValue);
    // Only one tween may write the bar at a time. The new one starts from the value now shown, so
    // a gain that interrupts another carries on without a jump.
    scene_.tweens.Kill(energyTween_);
    // The callback holds the slider itself, so a running tween stays with the bar it began on even
    // if energySlider is set to another.
    engine::Slider* bar = energySlider;
    energyTween_ = scene_.tweens.Value(bar, bar->value, target, seconds,
                                       [bar](double current) { bar->value = static_cast<float>(current); });
}

// The pending-damage counter

void BattleUI::RefreshPlayerDamage(double passedDamageValue) {
    if (playerDamageGO == nullptr || playerDamageTMP == nullptr) return;
    // Zero, negative and NaN all fail this test and take the hiding path below.
    if (passedDamageValue > 0.0) {
        playerDamageGO->SetActive(true);
        ShortScale::WriteDouble(playerDamageTMP->text, passedDamageValue, 1, 1000.0, true);
        return;
    }
    playerDamageTMP->text.clear();
    playerDamageGO->SetActive(false);
    // Puts size, colour and both flags back, so the next run of taps starts small and white.
    AnimateDamageReset();
}

void BattleUI::AnimateDamage(int taps) {
    if (playerDamageTMP == nullptr) return;
    engine::TweenManager& tweens = scene_.tweens;
    tweens.RewindTarget(playerDamageTMP->Id());
    // Written after the rewind, so that the new tween grows from the size the earlier taps
    // reached, whatever scale the rewind left behind.
    playerDamageTMP->localScale = glm::vec3(damageScale);

    if (taps <= kFirstBandTaps) {
        damageScale += kFirstBandStep;
    } else if (taps <= kSecondBandTaps) {
        // The flag, not the tap number, decides on the jump: the first call in this band gets 0.2
        // even if it comes at tap 8, and later ones get 0.05.
        damageScale += damageScaleBoost1 ? kSecondBandStep : kSecondBandJump;
        damageScaleBoost1 = true;
        playerDamageTMP->color = kCounterYellow;
    } else {
        // Works like the band below with its own flag. A count that goes straight from 5 to 16
        // gets this jump alone, without the second band's.
        damageScale += damageScaleBoost2 ? kThirdBandStep : kThirdBandJump;
        damageScaleBoost2 = true;
        playerDamageTMP->color = kCounterRed;
    }

    tweens.Scale(*playerDamageTMP, glm::vec3(damageScale), kCounterScaleSeconds);
    if (damageAnim != nullptr) {
        // A shake begun during the last one starts from the resting place, so the counter never wanders.
        tweens.RewindTarget(damageAnim->Id());
        tweens.ShakePosition(*damageAnim, kCounterShakeSeconds,
                             glm::vec3(kCounterShakeStrength, kCounterShakeStrength, 0.0f), kCounterShakeVibrato);
    }
}

void BattleUI::AnimateDamageReset() {
    damageScale = 1.0f;
    damageScaleBoost1 = false;
    damageScaleBoost2 = false;
    if (playerDamageTMP == nullptr) return;
    // The rewind comes before the writes, so that the plain scale and colour are what remains.
    scene_.tweens.RewindTarget(playerDamageTMP->Id());
    playerDamageTMP->localScale = glm::vec3(1.0f);
    playerDamageTMP->color = kCounterWhite;
}

void BattleUI::FollowPlayerDinosaur() {
    if (!updateDamagePositions || playerDinosaur == nullptr || playerDamageGO == nullptr) return;
    const engine::Camera* camera = scene_.battleManager->battleCam;
    if (camera == nullptr) return;
    // Under the point the hits on the player float up from: the counter keeps its own lane.
    const glm::vec2 screen = camera->WorldToScreen(playerDinosaur->DamageFollowPosition()) + kCounterBelowHits;
    playerDamageGO->SetWorldPosition(glm::vec3(screen, 0.0f));
}

void BattleUI::Update(float deltaTime) {
    FollowPlayerDinosaur();
    for (PotionUI* potion : {healthPotion, energyPotion, damagePotion}) {
        if (potion != nullptr && potion->IsEnabled()) potion->Update(deltaTime);
    }
}

// Overlays

void BattleUI::ToggleFightStartOverlay(bool isShown) {
    if (fightStartOverlay == nullptr) return;
    fightStartOverlay->SetActive(isShown);
    // Ends a slam still running before the scale is set, or it would overwrite it. The scale
    // returns to 1 on hiding too.
    scene_.tweens.KillTarget(fightStartOverlay->Id());
    fightStartOverlay->localScale = glm::vec3(1.0f);
    if (!isShown) return;
    // The word slams in from larger than life.
    fightStartOverlay->localScale = glm::vec3(kFightStartFromScale);
    // OutBack overshoots its target, so the word shrinks from 1.6 to slightly below 1 before it
    // settles.
    scene_.tweens.Scale(*fightStartOverlay, glm::vec3(1.0f), kFightStartSeconds, engine::Ease::OutBack);
}

void BattleUI::ToggleTutorialFight(bool isTutorialFight) {
    // Both groups are set on every call, so passing false brings the potions and the energy
    // display back.
    if (potionsGO != nullptr) potionsGO->SetActive(!isTutorialFight);
    if (energyParentGO != nullptr) energyParentGO->SetActive(!isTutorialFight);
}

// The plain health display

void BattleUI::RefreshPlayerHealth() {
    if (playerHealthBar == nullptr || playerHealthBar->frontSlider == nullptr || playerHealthTMP == nullptr) return;
    if (playerDinosaur == nullptr || playerStats == nullptr) return;
    RefreshHealthBar(*playerHealthBar->frontSlider, *playerHealthTMP, playerDinosaur->currentHealth,
                     playerStats->healthStat);
}

void BattleUI::RefreshEnemyHealth() {
    if (enemyHealthBar == nullptr || enemyHealthBar->frontSlider == nullptr || enemyHealthTMP == nullptr) return;
    if (enemyDinosaur == nullptr || enemyStats == nullptr) return;
    RefreshHealthBar(*enemyHealthBar->frontSlider, *enemyHealthTMP, enemyDinosaur->currentHealth,
                     enemyStats->healthStat);
}

void BattleUI::RefreshHealthBar(engine::Slider& bar, engine::Text& text, double currentHealth, double maxHealth) {
    bar.value = maxHealth != 0.0 ? static_cast<float>(currentHealth / maxHealth) : 0.0f;
    // Health reads as every amount does, in whole points: a fraction a special leaves counts as the next
    // point up, so a fighter still standing never reads 0. The short maximum fits a string's own buffer.
    ShortScale::WriteDouble(text.text, std::ceil(currentHealth), 1, 1000.0, true);
    text.text.append(" / ");
    std::string maximum;
    ShortScale::WriteDouble(maximum, std::ceil(maxHealth), 1, 1000.0, true);
    text.text.append(maximum);
}

}  // namespace tarvokan
