/*
 * Turns a dinosaur to a gym object's pose and switches on the effects chosen by the object's
 * flags; stopping switches the same effects off. An effect runs only if its flag is set and its
 * target is present. StopInteract repeats the checks of StartInteract, so flags and targets should
 * stay unchanged between the two calls. The turn itself is not undone.
 */
#include "gyms/GymInteractable.h"

#include <cmath>

#include "core/Scene.h"
#include "dinosaurs/Dinosaur.h"
#include "engine/Animator.h"
#include "engine/WorldParticles.h"

namespace tarvokan {

// Turns each axis by at most half a circle. From 350 to 10, fmod gives -340, which becomes 20, so
// the target is 370 rather than 10; results may thus lie outside 0 to 360. Since fmod keeps the
// difference within one circle, a single correction is enough.
glm::vec3 ShortestEulerTarget(glm::vec3 from, glm::vec3 to) {
    glm::vec3 target = from;
    for (int axis = 0; axis < 3; ++axis) {
        float delta = std::fmod(to[axis] - from[axis], 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        if (delta < -180.0f) delta += 360.0f;
        target[axis] = from[axis] + delta;
    }
    return target;
}

GymInteractable::GymInteractable(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void GymInteractable::StartInteract(Dinosaur& dino) {
    if (posAndRotTransform != nullptr && dino.dinoAnim != nullptr) {
        const glm::vec3 target = ShortestEulerTarget(dino.dinoAnim->localEulerAngles, posAndRotTransform->localEulerAngles);
        scene_.tweens.Rotate(*dino.dinoAnim, target, kTurnSeconds);
    }
    if (Has(InteractType::objectAnimation) && objectAnim != nullptr) objectAnim->SetTrigger("interact");
    if (Has(InteractType::particle) && particleToPlay != nullptr) particleToPlay->Play();
    if (Has(InteractType::gameObjectToggle) && gameObjectToToggle != nullptr) gameObjectToToggle->SetActive(true);
    if (Has(InteractType::dinoAnimation) && !dinoAnimTriggerName.empty()) dino.FireModelTrigger(dinoAnimTriggerName);
    if (Has(InteractType::spawnItemForDino) && !itemToSpawn.empty() && dino.itemSpawnSlot != nullptr) {
        // The slot is passed along because StopInteract looks for the item among its children.
        scene_.pool.Spawn(itemToSpawn, dino.itemSpawnSlot->WorldPosition(), glm::vec3(0.0f), dino.itemSpawnSlot);
    }
    if (Has(InteractType::scriptToToggle) && scriptToToggle != nullptr) scriptToToggle->SetEnabled(true);
}

void GymInteractable::StopInteract(Dinosaur& dino) {
    if (Has(InteractType::objectAnimation) && objectAnim != nullptr) objectAnim->SetTrigger("stopInteract");
    if (Has(InteractType::particle) && particleToPlay != nullptr) particleToPlay->Stop();
    if (Has(InteractType::gameObjectToggle) && gameObjectToToggle != nullptr) gameObjectToToggle->SetActive(false);
    // Always this trigger, whatever the one that started the use.
    if (Has(InteractType::dinoAnimation) && !dinoAnimTriggerName.empty()) dino.FireModelTrigger("stopInteract");
    if (Has(InteractType::spawnItemForDino) && !itemToSpawn.empty() && dino.itemSpawnSlot != nullptr) {
        // The pool leaves a returned item where it was, inactive: the first child still in use is the
        // one handed over.
        for (const auto& child : dino.itemSpawnSlot->Children()) {
            if (!child->ActiveSelf()) continue;
            scene_.pool.Despawn(*child);
            // One item is returned per stop, matching the single spawn in StartInteract.
            break;
        }
    }
    if (Has(InteractType::scriptToToggle) && scriptToToggle != nullptr) scriptToToggle->SetEnabled(false);
}

}  // namespace tarvokan
