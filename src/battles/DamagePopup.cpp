/*
 * Launches a pooled damage number by running three tweens side by side: a fade, a sideways drift
 * and a rise and fall. The drift moves the anchor and the rise moves the text, so the two never
 * write the same position. The fade also ends the popup, as its completion returns the object to
 * the pool.
 */
#include "battles/DamagePopup.h"

#include "core/Scene.h"
#include "ui/ShortScale.h"

namespace tarvokan {

DamagePopup::DamagePopup(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {
    scratch_.reserve(32);
}

void DamagePopup::KillTweens() {
    if (damageTMP != nullptr) scene_.tweens.KillTarget(damageTMP->Id());
    if (driftAnchor != nullptr) scene_.tweens.KillTarget(driftAnchor->Id());
}

void DamagePopup::OnDespawned() { KillTweens(); }

void DamagePopup::UpdateAndLaunch(double damage) {
    if (damageTMP == nullptr || driftAnchor == nullptr) return;
    engine::TweenManager& tweens = scene_.tweens;
    // The object is reused, and a fade left from its last showing could despawn it in the middle
    // of this one.
    KillTweens();

    damageTMP->color.a = 1.0f;
    driftAnchor->localPosition = glm::vec3(0.0f);
    damageTMP->localPosition = startPoint != nullptr ? startPoint->localPosition : glm::vec3(0.0f);

    ShortScale::WriteDouble(scratch_, damage, 1, 1000.0, true);
    damageTMP->text.clear();
    damageTMP->text.push_back('-');
    damageTMP->text.append(scratch_);

    // Easing in keeps the number readable while it rises; it is mostly gone as it falls back.
    const engine::TweenHandle fade = tweens.Fade(*damageTMP, 0.0f, kLifetime, engine::Ease::InQuad);
    // With InQuad the opacity is still 0.75 after one second and about 0.44 after one and a half.
    tweens.OnComplete(fade, [this] { scene_.pool.Despawn(Owner()); });

    const float drift = static_cast<float>(scene_.random.RangeInt(kDriftMin, kDriftEnd));
    const engine::TweenHandle sideways = tweens.MoveLocal(*driftAnchor, glm::vec3(drift, 0.0f, 0.0f), kLifetime);
    tweens.SetRelative(sideways);

    // Up is towards the top of the canvas, where y is smaller.
    const float rise = static_cast<float>(scene_.random.RangeInt(kRiseMin, kRiseEnd));
    const engine::TweenHandle upAndDown = tweens.MoveLocal(*damageTMP, glm::vec3(0.0f, -rise, 0.0f), kRiseSeconds);
    tweens.SetRelative(upAndDown);
    // Two loops of one second, up and back, fill the two seconds of the fade. A rise of 170 starts
    // and ends at the start point.
    tweens.SetLoops(upAndDown, 2, engine::LoopType::Yoyo);
}

}  // namespace tarvokan
