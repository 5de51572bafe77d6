#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tarvokan::engine {

// The Euler angles in degrees, in the scene's order (Z, then X, then Y), of a rotation: the inverse of
// SceneObject::LocalRotation, x within -90..90. Near x = +-90 the turn about z is folded into y.
glm::vec3 EulerFromRotation(const glm::quat& rotation);

}  // namespace tarvokan::engine
