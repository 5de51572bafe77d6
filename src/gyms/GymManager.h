#pragma once

#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;

// The training loop: the experience bar's period, double speed and the overall gym level. The loop
// itself arrives with the gym screen; for now it holds its authored periods and its set-up hook.
class GymManager final : public engine::Component {
public:
    GymManager(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

    float maxGymTime = 5.0f;
    float maxDoubleSpeedTime = 1.0f;
    int totalGymLevel = 0;

    // Empty until the training loop is built.
    void SetupGymManager() {}

private:
    [[maybe_unused]] Scene& scene_;
};

}  // namespace tarvokan
