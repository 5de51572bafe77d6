#pragma once

#include <string>

#include "engine/SceneObject.h"
#include "engine/Tweens.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;
class Dinosaur;

// A combatant's health bar in battle: a pending hit or heal is shown first as the gap between the front
// and the back bar, then confirmed once it has landed, when the number counts to the new health.
class PreviewHealthBar final : public engine::Component {
public:
    static constexpr float kBarSeconds = 0.2f;
    static constexpr float kCountSeconds = 0.2f;
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kShakeStrength = 1.0f;  // canvas units, the most the number moves on each axis
    static constexpr int kShakeVibrato = 10;  // the shake's offsets a second
    static constexpr float kShakeRandomness = 90.0f;  // degrees an offset may turn off reversing the last

    PreviewHealthBar(engine::SceneObject& owner, Scene& scene);

    engine::Slider* backSlider = nullptr;
    engine::Slider* frontSlider = nullptr;
    engine::Text* healthTMP = nullptr;
    // The health shown before the pending change; the number animation starts from it.
    double originalValue = 0.0;
    Dinosaur* associatedDino = nullptr;
    double overallHealth = 0.0;  // the full bar's health: the combatant's health stat

    void SetInitialHealth(double passedHealthStat);
    void PreviewDamage(double damage);
    void ConfirmDamage();
    void PreviewHeal(double health);
    void ConfirmHeal();

private:
    double CurrentHealth() const;
    // Health as a share of the maximum, kept inside the bar.
    float Fraction(double health) const;
    void SetBar(engine::Slider& bar, engine::TweenHandle& tween, float value);
    void TweenBar(engine::Slider& bar, engine::TweenHandle& tween, float value);
    void CountToCurrentHealth();
    void ShakeHealthText();

    Scene& scene_;
    // " / " and the maximum, written once per battle.
    std::string suffix_;
    std::string scratch_;
    engine::TweenHandle frontTween_{};
    engine::TweenHandle backTween_{};
    engine::TweenHandle countTween_{};
    engine::TweenHandle shakeTween_{};
};

}  // namespace tarvokan
