#pragma once

#include <string>
#include <vector>

#include "dinosaurs/StatGroup.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "engine/Tweens.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;
class Dinosaur;
class AbilityUI;
class PotionUI;
class BattleCompleteUI;
class PreviewHealthBar;

// The battle screen: both combatants' names, levels and health bars, the energy bar, the ability and
// potion buttons, the counter of the damage the player's next hit will deal (it grows with each tap and
// follows the player's dinosaur), the fight-start overlay and the battle-complete menu.
class BattleUI final : public engine::Component {
public:
    static constexpr float kEnergyGainSeconds = 0.1f;
    static constexpr float kEnergySpentSeconds = 0.25f;
    static constexpr float kCounterScaleSeconds = 0.1f;
    static constexpr float kCounterShakeSeconds = 0.15f;
    static constexpr float kCounterShakeStrength = 10.0f;  // canvas units, the most the counter moves on each axis
    static constexpr int kCounterShakeVibrato = 30;  // the shake's offsets a second
    static constexpr float kFightStartSeconds = 0.25f;
    static constexpr float kFightStartFromScale = 1.6f;  // the overlay's scale as it starts to shrink to 1
    static constexpr engine::Color kCounterWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color kCounterYellow{1.0f, 0.92f, 0.016f, 1.0f};
    static constexpr engine::Color kCounterRed{1.0f, 0.0f, 0.0f, 1.0f};

    BattleUI(engine::SceneObject& owner, Scene& scene);

    // Root of the battle screen; damage popups are placed under it.
    engine::Widget* battleContent = nullptr;
    // Slot i shows ability i.
    std::vector<AbilityUI*> abilityUIs;
    engine::Text* playerLevelTMP = nullptr;
    engine::Text* playerNameTMP = nullptr;
    engine::Slider* playerHealthSlider = nullptr;
    engine::Text* playerHealthTMP = nullptr;
    engine::Text* enemyLevelTMP = nullptr;
    engine::Text* enemyNameTMP = nullptr;
    engine::Slider* enemyHealthSlider = nullptr;
    engine::Text* enemyHealthTMP = nullptr;
    PotionUI* healthPotion = nullptr;
    PotionUI* energyPotion = nullptr;
    PotionUI* damagePotion = nullptr;
    engine::Widget* fightStartOverlay = nullptr;
    BattleCompleteUI* battleCompleteUI = nullptr;
    // Between the counter and its number: the counter's "shake" moves this holder.
    engine::Widget* damageAnim = nullptr;
    engine::Widget* playerDamageGO = nullptr;
    engine::Text* playerDamageTMP = nullptr;
    Dinosaur* playerDinosaur = nullptr;
    Dinosaur* enemyDinosaur = nullptr;
    const StatGroup* playerStats = nullptr;
    const StatGroup* enemyStats = nullptr;
    engine::Slider* energySlider = nullptr;
    float energySlidermax = 0.0f;  // the energy bar's full value: the strongest ability's cost
    PreviewHealthBar* playerHealthBar = nullptr;
    PreviewHealthBar* enemyHealthBar = nullptr;
    // Set and cleared by the battle flow; the counter follows the player's dinosaur while set.
    bool updateDamagePositions = false;
    engine::Widget* potionsGO = nullptr;
    engine::Widget* energyParentGO = nullptr;
    float damageScale = 1.0f;  // the counter's scale, grown by each tap
    bool damageScaleBoost1 = false;
    bool damageScaleBoost2 = false;

    // An enemy may be missing: its labels then keep what they showed.
    void SetupBattleUI(Dinosaur& passedPlayerDinosaur, Dinosaur* passedEnemyDinosaur);
    // A positive damage shows the counter with it; anything else hides and resets it.
    void RefreshPlayerDamage(double passedDamageValue);
    void AnimateDamage(int taps);
    void AnimateDamageReset();
    void ToggleFightStartOverlay(bool isShown);
    void ToggleTutorialFight(bool isTutorialFight);
    void EnergyGained(int passedEnergyValue);
    void EnergySpent();
    void RefreshPlayerHealth();
    void RefreshEnemyHealth();
    static void RefreshHealthBar(engine::Slider& bar, engine::Text& text, double currentHealth, double maxHealth);

    // Each frame: the counter follows the player's dinosaur, the potions count their cooldowns down.
    void Update(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void TweenEnergyBar(float value, float seconds);
    void FollowPlayerDinosaur();

    Scene& scene_;
    std::string scratch_;
    engine::TweenHandle energyTween_{};
    engine::Subscription energyGainedSubscription_;
    engine::Subscription energySpentSubscription_;
};

}  // namespace tarvokan
