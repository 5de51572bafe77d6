/*
 * Drives two overlaid sliders and a health number through a two-step change. A preview snaps one
 * slider to the current health, slides the other to the predicted health and stores the current
 * health in originalValue. The matching confirm slides the lagging slider to the dinosaur's health
 * as it then stands and counts the number there from originalValue. So the preview must run before
 * the dinosaur's health changes and the confirm after it; SetInitialHealth comes before both,
 * since it sets the maximum they divide by.
 */
#include "battles/PreviewHealthBar.h"

#include <algorithm>
#include <cmath>

#include "core/Scene.h"
#include "dinosaurs/Dinosaur.h"
#include "ui/ShortScale.h"
#include "ui/UIManager.h"

namespace tarvokan {

namespace {

// Room for any amount and its suffix, so rewriting the texts never allocates.
constexpr std::size_t kTextCapacity = 48;

}  // namespace

PreviewHealthBar::PreviewHealthBar(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {
    suffix_.reserve(kTextCapacity);
    scratch_.reserve(kTextCapacity);
}

double PreviewHealthBar::CurrentHealth() const {
    return associatedDino != nullptr ? associatedDino->currentHealth : 0.0;
}

// A maximum of zero or less gives an empty bar instead of a division by zero. Overshoot is cut
// off: with a maximum of 200, a hit of 50 at 30 health gives -0.1, held at 0.
float PreviewHealthBar::Fraction(double health) const {
    if (overallHealth <= 0.0) return 0.0f;
    return std::clamp(static_cast<float>(health / overallHealth), 0.0f, 1.0f);
}

void PreviewHealthBar::SetBar(engine::Slider& bar, engine::TweenHandle& tween, float value) {
    // A tween still running on this bar would otherwise go on overwriting the value set here.
    scene_.tweens.Kill(tween);
    bar.value = value;
}

void PreviewHealthBar::TweenBar(engine::Slider& bar, engine::TweenHandle& tween, float value) {
    scene_.tweens.Kill(tween);
    // Only `bar` is captured, so the callback fits its inline storage and the tween allocates nothing.
    engine::Slider* target = &bar;
    // Starts from the drawn value, so a bar interrupted halfway moves on without a jump.
    tween = scene_.tweens.Value(&bar, bar.value, value, kBarSeconds,
                                [target](double current) { target->value = static_cast<float>(current); });
}

void PreviewHealthBar::SetInitialHealth(double passedHealthStat) {
    overallHealth = passedHealthStat;
    const double current = CurrentHealth();
    originalValue = current;
    ShortScale::WriteDouble(scratch_, std::ceil(overallHealth), 1, 1000.0, true);
    suffix_.assign(" / ");
    suffix_.append(scratch_);
    if (backSlider != nullptr) SetBar(*backSlider, backTween_, Fraction(current));
    if (frontSlider != nullptr) SetBar(*frontSlider, frontTween_, Fraction(current));
    if (healthTMP != nullptr) {
        scene_.tweens.Kill(countTween_);
        UIManager::RefreshTextNoTween(*healthTMP, std::ceil(current), suffix_);
    }
}

// At 150 of 200 health, a hit of 40 holds the back bar at 0.75 while the front slides to 0.55.
void PreviewHealthBar::PreviewDamage(double damage) {
    const double current = CurrentHealth();
    if (backSlider != nullptr) SetBar(*backSlider, backTween_, Fraction(current));
    if (frontSlider != nullptr) TweenBar(*frontSlider, frontTween_, Fraction(current - damage));
    originalValue = current;
}

void PreviewHealthBar::ConfirmDamage() {
    // The front bar got its target from the preview, so only the back bar has to close the gap.
    if (backSlider != nullptr) TweenBar(*backSlider, backTween_, Fraction(CurrentHealth()));
    ShakeHealthText();
    CountToCurrentHealth();
}

void PreviewHealthBar::PreviewHeal(double health) {
    const double current = CurrentHealth();
    if (frontSlider != nullptr) SetBar(*frontSlider, frontTween_, Fraction(current));
    originalValue = current;
    if (backSlider != nullptr) TweenBar(*backSlider, backTween_, Fraction(current + health));
}

void PreviewHealthBar::ConfirmHeal() {
    if (frontSlider != nullptr) TweenBar(*frontSlider, frontTween_, Fraction(CurrentHealth()));
    CountToCurrentHealth();
}

void PreviewHealthBar::CountToCurrentHealth() {
    if (healthTMP == nullptr) return;
    scene_.tweens.Kill(countTween_);
    // The suffix stays in this bar, so the callback holds only `this` and the count allocates nothing.
    countTween_ = scene_.tweens.Value(healthTMP, originalValue, CurrentHealth(), kCountSeconds, [this](double current) {
        // Rounded up, so 0.4 health left counts as 1 rather than 0.
        UIManager::RefreshTextNoTween(*healthTMP, std::ceil(current), suffix_);
    });
}

void PreviewHealthBar::ShakeHealthText() {
    if (healthTMP == nullptr) return;
    // A shake still running is finished first, so the new one starts from the text's resting place.
    scene_.tweens.Complete(shakeTween_);
    shakeTween_ = scene_.tweens.ShakePosition(
        *healthTMP, kShakeSeconds, glm::vec3(kShakeStrength, kShakeStrength, 0.0f), kShakeVibrato, kShakeRandomness);
}

}  // namespace tarvokan
