/*
 * Advances the owner's rotation by speed times deltaTime, with plain angle arithmetic while it
 * stands upright and with quaternions once it is tilted.
 */
#include "ui/SpinModel.h"

#include <cmath>

#include "core/Scene.h"
#include "engine/EulerAngles.h"

namespace tarvokan {

void SpinModel::Update(float deltaTime) {
    if (mr == nullptr || !scene_.IsShapeSeen(*mr)) return;
    engine::SceneObject& object = Owner();
    const float step = speed * deltaTime;
    const glm::vec3 angles = object.localEulerAngles;
    const bool worldTurn = !localSpace && object.Parent() != nullptr;
    const glm::quat parent = worldTurn ? object.Parent()->WorldRotation() : glm::quat{1, 0, 0, 0};
    // Upright objects keep exact angles: the turn is the y angle alone, kept within one turn.
    if (angles.x == 0.0f && angles.z == 0.0f && (!worldTurn || parent == glm::quat{1, 0, 0, 0})) {
        // The remainder keeps its sign: 350 plus 20 gives 10, while a negative speed runs from 0
        // down towards -360.
        object.localEulerAngles.y = std::fmod(angles.y + step, 360.0f);
        return;
    }
    const glm::quat turn = glm::angleAxis(glm::radians(step), glm::vec3{0.0f, 1.0f, 0.0f});
    const glm::quat local = object.LocalRotation();
    // A turn multiplied on the right is about the object's own axis; the world's turn is first
    // carried into the parent's frame.
    const glm::quat turned = localSpace ? local * turn : glm::inverse(parent) * turn * parent * local;
    object.localEulerAngles = engine::EulerFromRotation(turned);
}

}  // namespace tarvokan
