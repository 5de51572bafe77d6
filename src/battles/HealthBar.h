#pragma once

#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;

// A dinosaur's health bar in the gym. Drawing arrives with the health-bar overlay.
class HealthBar final : public engine::Component {
public:
    HealthBar(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

    float healthPercentage = 1.0f;
    void SetHealth(float newHealthPercentage) { healthPercentage = newHealthPercentage; }

private:
    [[maybe_unused]] Scene& scene_;
};

}  // namespace tarvokan
