#include "dinosaurs/Dinosaur.h"

#include <string_view>

#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "engine/Animator.h"
#include "gyms/GymInteractable.h"

// What a dinosaur does in the gym: its activity, the equipment it uses, its model's animation.
namespace tarvokan {

namespace {

// Seconds a dinosaur takes to walk from its home place to the equipment it uses.
constexpr float kWalkToEquipmentSeconds = 0.45f;

struct ActivityByName {
    std::string_view dinoName;
    std::string_view activity;
};
constexpr ActivityByName kInitialActivities[] = {
    {"Iguanodon", "idle"},   {"Pteranodon", "run"},          {"Tyrannosaurus Rex", "sleep"},
    {"Triceratops", "run"},  {"Brachiosaurus", "punchingBag"},
};

}  // namespace

void Dinosaur::SetupInitialDinosaurActivity() {
    if (scene_.dinoManager != nullptr) {
        engine::SceneObject& roster = scene_.dinoManager->Owner();
        if (Owner().Parent() != &roster) Owner().SetParent(roster);
    }
    Owner().SetWorldPosition(initialPosition);
    Owner().localEulerAngles = glm::vec3(0.0f);
    // A new activity: whatever equipment was in use is put down first, so its item goes back.
    StopUsingEquipment();
    if (dinoAnim != nullptr) {
        dinoAnim->localEulerAngles = initialRotation;
        dinoAnim->localScale = initialScale;
    }
    std::string_view trigger;
    for (const ActivityByName& entry : kInitialActivities) {
        if (entry.dinoName == dinoInfo.dinoName) trigger = entry.activity;
    }
    // Away from the gym (the menu covers it) the activity starts without its equipment.
    const bool away = scene_.dinoManager != nullptr && scene_.dinoManager->IsAwayFromEquipment();
    currentInteractable = away ? nullptr : assignedInteractable;
    if (animator != nullptr) {
        // Back to the resting state, then the activity: every start is a new entry, so the moment of
        // use comes once more.
        animator->Play("");
        if (!trigger.empty()) animator->SetTrigger(trigger);
        currentActivity = animator->State();
    } else {
        currentActivity = trigger;
    }
    if (currentInteractable != nullptr && currentInteractable->useSpot != nullptr) {
        scene_.tweens.MoveWorld(Owner(), currentInteractable->useSpot->WorldPosition(), kWalkToEquipmentSeconds);
    }
}

void Dinosaur::TriggerInteractableAnimEvent() {
    if (currentInteractable != nullptr) currentInteractable->StartInteract(*this);
}

void Dinosaur::ChangeAnimationBool(std::string_view passedParameter) {
    activeAnimationBool.assign(passedParameter);
    if (animator != nullptr) animator->SetOnlyBool(passedParameter);
}

void Dinosaur::FireModelTrigger(std::string_view trigger) {
    if (animator == nullptr) return;
    animator->SetTrigger(trigger);
    currentActivity = animator->State();
}

void Dinosaur::StopUsingEquipment() {
    if (currentInteractable == nullptr) return;
    GymInteractable& equipment = *currentInteractable;
    currentInteractable = nullptr;
    // A walk to the equipment still under way must not pull the dinosaur back there.
    if (equipment.useSpot != nullptr) scene_.tweens.KillTarget(Owner().Id());
    equipment.StopInteract(*this);
}

}  // namespace tarvokan
