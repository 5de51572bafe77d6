#pragma once

#include <string_view>

#include "engine/ObjectPool.h"
#include "engine/RigidBody.h"
#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;

// A slash wave that travels along the ground: pinned to the ground under it at every physics step,
// its body slowed step by step, and back in the pool a fixed time after it appeared. Whatever spawns
// it gives the body its launch velocity.
class GroundSlash final : public engine::Component, public engine::PoolListener, public engine::FixedStepListener {
public:
    static constexpr float kSlowDownWait = 0.1f;  // seconds between two slow-down steps
    // The pool item of the raptor's first special: launched from the striker, not burst on the target.
    static constexpr std::string_view kPoolItem = "VelociraptorHit1";

    GroundSlash(engine::SceneObject& owner, Scene& scene);
    ~GroundSlash() override;

    float speed = 30.0f;               // world units a second; kept from the design, not read
    float slowDownRate = 0.01f;        // what the velocity factor loses at each step
    float detectingDistance = 0.1f;    // world units of the ground ray
    float destroyDelay = 5.0f;         // seconds until it goes back to the pool
    engine::RigidBody* rb = nullptr;   // found when it appears; may be none
    bool stopped = false;              // the slow-down has run out: it stops following the ground

    // Starts it: on the ground, slowing, its removal scheduled.
    void OnSpawned() override;
    void OnDespawned() override;
    void FixedUpdate(float step) override;
    // World units a slash launched at one unit a second covers in `seconds` as it slows down, so that
    // whoever launches it can time its arrival.
    float DistanceAtUnitSpeed(float seconds) const;
    // The factor the slow-down multiplied in last; 1 before the first step.
    float LastFactor() const { return lastFactor_; }

private:
    void SlowDownStep();

    Scene& scene_;
    float t_ = 1.0f;  // the next factor, before clamping
    float lastFactor_ = 1.0f;  // the velocity's factor last applied, 0..1
    bool listening_ = false;
};

}  // namespace tarvokan
