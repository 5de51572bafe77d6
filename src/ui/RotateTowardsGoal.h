#pragma once

#include "engine/Behaviour.h"

namespace tarvokan {

// Turns its object about its parent's up axis towards a goal, after everything else of the frame
// has moved: at turnSpeed degrees a second while far off, slowing inside fallOffAngle degrees of the
// goal and stopping exactly on it. A goal straight above or below gives no direction and no turn.
class RotateTowardsGoal final : public engine::Behaviour {
public:
    explicit RotateTowardsGoal(engine::SceneObject& owner) : Behaviour(owner) {}

    engine::SceneObject* goalTransform = nullptr;
    float turnSpeed = 500.0f;    // degrees a second
    float fallOffAngle = 90.0f;  // degrees from the goal where the turn starts to slow
    float currentYRotation = 0.0f;  // degrees, kept within -360..360

    void SetGoalTransform(engine::SceneObject* passedTransform) { goalTransform = passedTransform; }
    void LateUpdate(float deltaTime) override;

protected:
    void OnEnable() override;
};

}  // namespace tarvokan
