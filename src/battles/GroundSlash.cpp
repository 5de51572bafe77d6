#include "battles/GroundSlash.h"

#include <algorithm>

#include "core/Scene.h"

namespace tarvokan {

GroundSlash::GroundSlash(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

GroundSlash::~GroundSlash() {
    // The fixed step holds a pointer to this object, so it must be withdrawn if the slash is
    // destroyed while still spawned.
    if (listening_) scene_.fixedStep.RemoveListener(this);
}

void GroundSlash::OnSpawned() {
    engine::SceneObject& self = Owner();
    glm::vec3 position = self.WorldPosition();
    position.y = 0.0f;
    self.SetWorldPosition(position);
    stopped = false;
    t_ = 1.0f;
    lastFactor_ = 1.0f;
    if (!listening_) {
        scene_.fixedStep.AddListener(this);
        listening_ = true;
    }
    rb = self.GetComponent<engine::RigidBody>();
    if (rb != nullptr) {
        // The first step multiplies by 1, so the launch velocity is kept whole until the next one.
        SlowDownStep();
    } else {
        scene_.log.Write("No Rigidbody");
    }
    scene_.sequences.Begin(self).Wait(destroyDelay).Call([this] { scene_.pool.Despawn(Owner()); }).Start();
}

void GroundSlash::OnDespawned() {
    if (listening_) scene_.fixedStep.RemoveListener(this);
    listening_ = false;
}

// One step of the slow-down: the velocity shrinks by the current factor, which falls each time.
void GroundSlash::SlowDownStep() {
    if (t_ <= 0.0f) {
        stopped = true;
        return;
    }
    lastFactor_ = std::clamp(t_, 0.0f, 1.0f);
    if (rb != nullptr) rb->velocity *= lastFactor_;
    // With a rate of 0.25 the factors are 1, 0.75, 0.5 and 0.25, leaving about 0.09 of the speed,
    // and the fifth call sets stopped. The rate must be positive for the chain to end.
    t_ -= slowDownRate;
    scene_.sequences.Begin(Owner()).Wait(kSlowDownWait).Call([this] { SlowDownStep(); }).Start();
}

float GroundSlash::DistanceAtUnitSpeed(float seconds) const {
    // The steps multiply in at 0, kSlowDownWait, 2 kSlowDownWait, ...: the speed between two steps
    // is the product of the factors so far.
    float distance = 0.0f;
    float speedNow = 1.0f;
    float t = 1.0f;
    for (float start = 0.0f; start < seconds && t > 0.0f; start += kSlowDownWait) {
        speedNow *= std::clamp(t, 0.0f, 1.0f);
        t -= slowDownRate;
        distance += speedNow * std::min(kSlowDownWait, seconds - start);
    }
    return distance;
}

void GroundSlash::FixedUpdate(float) {
    engine::SceneObject& self = Owner();
    if (stopped || !self.ActiveInHierarchy()) return;
    glm::vec3 position = self.WorldPosition();
    engine::Ray ray;
    // Starting one unit up lets the ray find ground slightly above the slash; that unit counts
    // towards detectingDistance.
    ray.origin = position + glm::vec3(0.0f, 1.0f, 0.0f);
    ray.direction = self.WorldRotation() * glm::vec3(0.0f, -1.0f, 0.0f);
    engine::RaycastHit hit;
    // The layers a ray tests by default: every one.
    position.y = scene_.physics.Raycast(ray, detectingDistance, ~0u, &hit) ? hit.point.y : 0.0f;
    self.SetWorldPosition(position);
}

}  // namespace tarvokan
