/*
 * Spends frame time in fixed steps, each moving the active bodies first and then calling the
 * listeners, which therefore see the new positions.
 */
#include "engine/RigidBody.h"

#include <algorithm>

namespace tarvokan::engine {

RigidBody::RigidBody(SceneObject& owner, FixedStepWorld& world) : Component(owner), world_(world) { world_.Add(this); }

RigidBody::~RigidBody() { world_.Remove(this); }

void FixedStepWorld::Remove(RigidBody* body) { std::erase(bodies_, body); }

void FixedStepWorld::RemoveListener(FixedStepListener* listener) { std::erase(listeners_, listener); }

int FixedStepWorld::Update(float deltaTime) {
    // Negative time adds nothing. With less than one step left over from before, a frame runs at
    // most 13 steps.
    accumulator_ += std::clamp(deltaTime, 0.0f, kMaxFrameTime);
    int steps = 0;
    // A 0.05 s frame on an empty accumulator runs two steps and leaves about 0.01 s for the next.
    while (accumulator_ >= kStep) {
        accumulator_ -= kStep;
        ++steps;
        for (RigidBody* body : bodies_) {
            SceneObject& object = body->Owner();
            if (!object.ActiveInHierarchy()) continue;
            object.SetWorldPosition(object.WorldPosition() + body->velocity * kStep);
        }
        // By index: a listener may remove itself (its object returned to a pool) while the step runs.
        for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->FixedUpdate(kStep);
    }
    return steps;
}

}  // namespace tarvokan::engine
