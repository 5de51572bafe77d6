/*
 * Launches a pooled text that fades while it drifts, then returns itself to the pool.
 * UpdateAndLaunch resets the text and both anchors, then starts three tweens: a fade, a sideways
 * move and a rise. The tweens move only the anchors; LateUpdate projects textAnchor through the
 * gym camera to place the label.
 */
#include "dinosaurs/XPPopup.h"

#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "dinosaurs/LevelUpPopup.h"
#include "ui/ShortScale.h"

namespace tarvokan {

void XPPopup::OnSpawned() {
    if (damageTMP != nullptr) damageTMP->SetActive(true);
}

// Ends only the text's tween; moves still running on the anchors are stopped by the next
// UpdateAndLaunch.
void XPPopup::OnDespawned() {
    if (damageTMP == nullptr) return;
    scene_.tweens.KillTarget(damageTMP->Id());
    damageTMP->SetActive(false);
}

void XPPopup::UpdateAndLaunch(double xp, bool isLevelUp) {
    if (damageTMP == nullptr || startPoint == nullptr || sideAnchor == nullptr || textAnchor == nullptr) return;
    engine::TweenManager& tweens = scene_.tweens;
    // A popup taken again before its fade ended starts clean.
    tweens.KillTarget(damageTMP->Id());
    tweens.KillTarget(sideAnchor->Id());
    tweens.KillTarget(textAnchor->Id());

    damageTMP->color = isLevelUp ? levelUpColor : xpColor;
    damageTMP->fontSize = isLevelUp ? levelUpFontSize : xpFontSize;
    // Fully shown at once: the fade below reads its start when it first runs.
    damageTMP->color.a = 1.0f;

    // The moves below are relative, so without this reset a reused popup would start where its
    // last drift left it.
    sideAnchor->localPosition = startPoint->localPosition;
    textAnchor->localPosition = glm::vec3(0.0f);

    if (isLevelUp) {
        damageTMP->SetText("Level Up!");
    } else {
        ShortScale::WriteDouble(scratch_, xp, 1, 1000.0, true);
        damageTMP->text.clear();
        damageTMP->text.push_back('+');
        damageTMP->text.append(scratch_);
        damageTMP->text.append(" xp");
    }

    const engine::TweenHandle fade = tweens.Fade(*damageTMP, 0.0f, lifetime);
    tweens.OnComplete(fade, [this] { scene_.pool.Despawn(Owner()); });

    const float sideways = static_cast<float>(scene_.random.RangeInt(-2, 2));
    const engine::TweenHandle drift = tweens.MoveLocal(*sideAnchor, glm::vec3(sideways, 0.0f, 0.0f), 2.0f);
    tweens.SetRelative(drift);

    const float rise = scene_.random.Range(1.5f, 2.0f);
    const engine::TweenHandle bounce = tweens.MoveLocal(*textAnchor, glm::vec3(0.0f, rise, 0.0f), 1.0f);
    tweens.SetRelative(bounce);
    // Two one-second passes: a rise of 1.8 is reached after one second and undone by the next, as
    // the sideways move ends.
    tweens.SetLoops(bounce, 2, engine::LoopType::Yoyo);
    LateUpdate();
}

void XPPopup::LateUpdate() {
    if (damageTMP == nullptr || textAnchor == nullptr) return;
    const engine::Camera* camera = scene_.gameplayManager != nullptr ? scene_.gameplayManager->mainCam : nullptr;
    if (camera == nullptr) return;
    const glm::vec2 screen = camera->WorldToScreen(textAnchor->WorldPosition());
    // Placed before measuring, because the correction is worked out from the label's rectangle at
    // this spot.
    damageTMP->SetWorldPosition(glm::vec3(screen, 0.0f));
    // "Level Up!" of a dinosaur by the edge or at the back of the room is read whole, off the clock.
    const glm::vec2 inside = MoveToPopupLane(damageTMP->CanvasRect(), scene_);
    if (inside != glm::vec2(0.0f)) damageTMP->SetWorldPosition(glm::vec3(screen + inside, 0.0f));
}

}  // namespace tarvokan
