#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/SceneObject.h"

namespace tarvokan::engine {

class FixedStepWorld;

// A body that its world moves by its velocity at every fixed step: no gravity, no collisions, only
// velocity integration, which is all the game's moving effects ask of physics.
class RigidBody final : public Component {
public:
    RigidBody(SceneObject& owner, FixedStepWorld& world);
    ~RigidBody() override;

    glm::vec3 velocity{0.0f};  // world units a second

private:
    FixedStepWorld& world_;
};

// Work done once per fixed step, after the bodies have moved (ground following, say).
class FixedStepListener {
public:
    virtual ~FixedStepListener() = default;
    virtual void FixedUpdate(float step) = 0;
};

// The fixed-step clock of one scene: frame time piles up in an accumulator and is spent in whole
// steps of kStep seconds, so a body moves the same at 30 or 144 frames a second. Bodies and listeners
// register for their lifetime; the world must outlive them.
class FixedStepWorld {
public:
    static constexpr float kStep = 0.02f;  // seconds: 50 steps a second
    // A frame that took longer than this spends only this much (a stalled frame does not spiral).
    static constexpr float kMaxFrameTime = 0.25f;  // seconds

    FixedStepWorld() = default;
    FixedStepWorld(const FixedStepWorld&) = delete;
    FixedStepWorld& operator=(const FixedStepWorld&) = delete;

    // Runs as many whole steps as the accumulated time allows; returns how many it ran. Each step moves
    // every body whose object is active in the hierarchy, then calls the listeners in order.
    int Update(float deltaTime);
    // Seconds waiting for the next step, 0 to kStep.
    float Accumulated() const { return accumulator_; }

    void AddListener(FixedStepListener* listener) { listeners_.push_back(listener); }
    void RemoveListener(FixedStepListener* listener);

private:
    friend class RigidBody;
    void Add(RigidBody* body) { bodies_.push_back(body); }
    void Remove(RigidBody* body);

    std::vector<RigidBody*> bodies_;
    std::vector<FixedStepListener*> listeners_;
    float accumulator_ = 0.0f;
};

}  // namespace tarvokan::engine
