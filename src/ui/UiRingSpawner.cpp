/*
 * SpawnRing takes a ring from the pool and OnSpawned runs one pulse on it, handing it back when
 * the growth completes.
 */
#include "ui/UiRingSpawner.h"

#include "core/Scene.h"

namespace tarvokan {

void UiRingSpawner::SpawnRing() {
    scene_.pool.Spawn(isRectangle ? "RingRectangle" : "Ring", Owner().WorldPosition(), glm::vec3(0.0f), &Owner());
}

void RingPulse::OnSpawned() {
    engine::SceneObject& item = Owner();
    // Tweens left from an earlier pulse would keep overwriting the starting scale and alpha set
    // below.
    scene_.tweens.KillTarget(item.Id());
    scene_.tweens.KillTarget(ring_.Id());
    item.localScale = glm::vec3(kStartScale);
    ring_.color.a = startAlpha_;
    // A ring takes the size of what it came out of.
    const engine::Widget* spawner = item.Parent() != nullptr ? item.Parent()->AsWidget() : nullptr;
    if (spawner != nullptr) ring_.size = spawner->size;
    scene_.tweens.Fade(ring_, 0.0f, kSeconds, engine::Ease::OutQuad);
    const engine::TweenHandle grow = scene_.tweens.Scale(item, glm::vec3(kEndScale), kSeconds, engine::Ease::OutQuad);
    // The fade lasts kSeconds too, so the ring is despawned as it becomes transparent.
    scene_.tweens.OnComplete(grow, [this] { scene_.pool.Despawn(Owner()); });
}

}  // namespace tarvokan
