#pragma once

#include "engine/ObjectPool.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// Sends an expanding ring out of its widget: "Ring", or "RingRectangle" for rectangular controls.
class UiRingSpawner final : public engine::Component {
public:
    UiRingSpawner(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

    bool isRectangle = false;

    void SpawnRing();

private:
    Scene& scene_;
};

// The pooled ring itself (the ring image is the item): grows out from its spawner, taking its size,
// while it fades, then goes back to the pool.
class RingPulse final : public engine::Component, public engine::PoolListener {
public:
    static constexpr float kSeconds = 0.6f;
    static constexpr float kStartScale = 0.9f;
    static constexpr float kEndScale = 1.5f;

    // The ring starts each pulse at the opacity it was built with.
    RingPulse(engine::SceneObject& owner, Scene& scene, engine::Image& ring)
        : Component(owner), scene_(scene), ring_(ring), startAlpha_(ring.color.a) {}

    void OnSpawned() override;

private:
    Scene& scene_;
    engine::Image& ring_;
    float startAlpha_;  // 0 to 1
};

}  // namespace tarvokan
