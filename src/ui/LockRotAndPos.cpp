/*
 * Reads the world pose the object was spawned with, replaces the locked axes and writes the result
 * back, keeping the effect off meanwhile so that it is activated at its final pose.
 */
#include "ui/LockRotAndPos.h"

#include "engine/EulerAngles.h"

namespace tarvokan {

void LockRotAndPos::OnSpawned() {
    if (effect != nullptr) effect->SetActive(false);
    engine::SceneObject& self = Owner();
    const glm::vec3 position = self.WorldPosition();
    const glm::vec3 euler = engine::EulerFromRotation(self.WorldRotation());
    const glm::vec3 finalPosition{lockPosX ? posX : position.x, lockPosY ? posY : position.y,
                                  lockPosZ ? posZ : position.z};
    const glm::vec3 finalEuler{lockRotX ? rotX : euler.x, lockRotY ? rotY : euler.y, lockRotZ ? rotZ : euler.z};
    self.SetWorldPosition(finalPosition);
    // As a world rotation: what the parents turn is taken back off the local angles.
    const glm::quat parent = self.Parent() != nullptr ? self.Parent()->WorldRotation() : glm::quat{1, 0, 0, 0};
    // The rightmost factor applies first: the turn is about z, then x, then y.
    const glm::quat wanted = glm::angleAxis(glm::radians(finalEuler.y), glm::vec3{0, 1, 0}) *
                             glm::angleAxis(glm::radians(finalEuler.x), glm::vec3{1, 0, 0}) *
                             glm::angleAxis(glm::radians(finalEuler.z), glm::vec3{0, 0, 1});
    // Under an unturned parent the angles are stored directly, which avoids a round trip through a
    // quaternion that could return different angles for the same rotation.
    self.localEulerAngles = parent == glm::quat{1, 0, 0, 0} ? finalEuler
                                                             : engine::EulerFromRotation(glm::inverse(parent) * wanted);
    if (effect != nullptr) effect->SetActive(true);
}

}  // namespace tarvokan
