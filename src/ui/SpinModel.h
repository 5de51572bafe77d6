#pragma once

#include "engine/Behaviour.h"
#include "engine/WorldShape.h"

namespace tarvokan {

class Scene;

// Turns its object about the vertical axis at a steady rate, while its shape is visible to the live
// camera: off screen it stops, and it goes on from the same angle when seen again.
class SpinModel final : public engine::Behaviour {
public:
    SpinModel(engine::SceneObject& owner, Scene& scene) : Behaviour(owner), scene_(scene) {}

    float speed = 20.0f;  // degrees a second
    // True: about the object's own vertical axis; false: about the world's.
    bool localSpace = false;
    const engine::WorldShape* mr = nullptr;

    void Update(float deltaTime) override;

private:
    Scene& scene_;
};

}  // namespace tarvokan
