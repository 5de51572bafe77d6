/*
 * Runs the slide as one world-space tween started on enable; its completion deactivates the owner,
 * so the next activation can start it again.
 */
#include "ui/ActivateTween.h"

#include "core/Scene.h"

namespace tarvokan {

void ActivateTween::OnEnable() {
    if (objectToMove == nullptr || startPoint == nullptr || endPoint == nullptr) return;
    objectToMove->SetWorldPosition(startPoint->WorldPosition());
    const engine::TweenHandle move = scene_.tweens.MoveWorld(*objectToMove, endPoint->WorldPosition(), kSeconds);
    scene_.tweens.OnComplete(move, [this] { Owner().SetActive(false); });
}

}  // namespace tarvokan
