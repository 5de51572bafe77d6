#pragma once

#include "engine/ObjectPool.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// The tap marker: grows from nothing while its ring fades, then goes back to the pool.
class Clicker final : public engine::Component, public engine::PoolListener {
public:
    Clicker(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

    engine::Image* child = nullptr;

    void OnSpawned() override;

private:
    Scene& scene_;
};

}  // namespace tarvokan
