#pragma once

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "engine/SceneObject.h"

namespace tarvokan {

namespace engine {
class Animator;
class WorldParticles;
}  // namespace engine

class Scene;
class Dinosaur;

// A piece of gym equipment a dinosaur uses while it trains. Starting to use it turns the dinosaur
// towards it and then runs the steps its flags ask for: the equipment animates, its particles play,
// an object shows, the dinosaur plays an animation, takes a pooled item in its item slot, or a
// behaviour switches on. Stopping undoes each step.
class GymInteractable final : public engine::Component {
public:
    // Which steps run; each step tests its own bit.
    struct InteractType {
        static constexpr std::uint32_t objectAnimation = 1;
        static constexpr std::uint32_t particle = 2;
        static constexpr std::uint32_t gameObjectToggle = 4;
        static constexpr std::uint32_t dinoAnimation = 8;
        static constexpr std::uint32_t spawnItemForDino = 16;
        static constexpr std::uint32_t scriptToToggle = 32;
        // A flag of its own: no step tests it, so alone it runs none.
        static constexpr std::uint32_t everything = 64;
    };
    // Seconds of the turn towards posAndRotTransform.
    static constexpr float kTurnSeconds = 0.5f;

    GymInteractable(engine::SceneObject& owner, Scene& scene);

    // The orientation the dinosaur's model turns to when it starts.
    engine::SceneObject* posAndRotTransform = nullptr;
    // Where a dinosaur goes to use it; null: it is used wherever the dinosaur stands.
    engine::SceneObject* useSpot = nullptr;
    std::uint32_t interactTypes = 0;  // InteractType bits: the steps a use runs
    engine::Animator* objectAnim = nullptr;
    engine::WorldParticles* particleToPlay = nullptr;
    engine::SceneObject* gameObjectToToggle = nullptr;
    std::string dinoAnimTriggerName;
    // The pooled item handed to the dinosaur.
    std::string itemToSpawn;
    engine::Component* scriptToToggle = nullptr;
    // Declared by the equipment's design; nothing reads or writes it.
    bool isBeingUsed = false;

    void StartInteract(Dinosaur& dino);
    void StopInteract(Dinosaur& dino);

    bool Has(std::uint32_t flag) const { return (interactTypes & flag) != 0; }

private:
    Scene& scene_;
};

// The Euler angles `to` expressed as the nearest turn from `from`: each axis moves at most half a turn.
glm::vec3 ShortestEulerTarget(glm::vec3 from, glm::vec3 to);

}  // namespace tarvokan
