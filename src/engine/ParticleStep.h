#pragma once

namespace tarvokan::engine {

// The step every particle takes, on the canvas (glm::vec2) or in the world (glm::vec3): it ages by
// `deltaTime` seconds and has died once its age reaches its life; while it lives `gravity` (units a
// second squared) is taken off its velocity's y and it moves. False once it has died, unmoved.
template <class Vector>
bool StepParticle(float& age, float life, Vector& position, Vector& velocity, float gravity, float deltaTime) {
    age += deltaTime;
    if (age >= life) return false;
    velocity.y -= gravity * deltaTime;
    position += velocity * deltaTime;
    return true;
}

}  // namespace tarvokan::engine
