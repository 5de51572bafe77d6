#include "ui/RotateTowardsGoal.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace tarvokan {

void RotateTowardsGoal::OnEnable() { currentYRotation = Owner().localEulerAngles.y; }

void RotateTowardsGoal::LateUpdate(float deltaTime) {
    if (goalTransform == nullptr) return;
    engine::SceneObject& self = Owner();
    const glm::quat parentRotation =
        self.Parent() != nullptr ? self.Parent()->WorldRotation() : glm::quat{1.0f, 0.0f, 0.0f, 0.0f};
    const glm::vec3 up = parentRotation * glm::vec3{0.0f, 1.0f, 0.0f};
    glm::vec3 d = goalTransform->WorldPosition() - self.WorldPosition();
    d -= up * glm::dot(d, up);
    const float length = glm::length(d);
    if (length < 0.001f) return;
    d /= length;
    const glm::vec3 forward = glm::normalize(self.WorldRotation() * glm::vec3{0.0f, 0.0f, 1.0f});
    // From the sine and the cosine together: an arc cosine alone cannot tell the last hundredth of a
    // degree from none, and the turn would stop short of the goal.
    const glm::vec3 across = glm::cross(forward, d);
    const float unsignedAngle = glm::degrees(std::atan2(glm::length(across), glm::dot(forward, d)));
    // The turn's direction about the up axis, in the scene's left-handed sense (a positive y angle
    // turns +z towards +x); a goal straight behind counts as to the right.
    const float side = glm::dot(across, up);
    const float a = side < 0.0f ? -unsignedAngle : unsignedAngle;
    const float sign = a < 0.0f ? -1.0f : 1.0f;
    const float falloff = fallOffAngle > 0.0f ? std::clamp(std::fabs(a) / fallOffAngle, 0.0f, 1.0f) : 1.0f;
    float step = falloff * sign * deltaTime * turnSpeed;
    if (a < 0.0f && step < a) step = a;
    if (a > 0.0f && step > a) step = a;
    currentYRotation += step;
    if (currentYRotation > 360.0f) currentYRotation -= 360.0f;
    if (currentYRotation < -360.0f) currentYRotation += 360.0f;
    self.localEulerAngles = glm::vec3{0.0f, currentYRotation, 0.0f};
}

}  // namespace tarvokan
