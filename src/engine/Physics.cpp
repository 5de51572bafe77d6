/*
 * Answers ray queries against a flat list of axis-aligned boxes and numbers the layers used to
 * mask them. Colliders join the list in their constructor and leave it in their destructor. Each
 * query walks the list, drops colliders by enabled state and layer, then builds each remaining box
 * from its owner's current world position and scale, so a moved object needs no update here. The
 * owner's rotation plays no part.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

namespace tarvokan::engine {
namespace {

// Slab test: the distance at which the ray enters the box, or false if it misses it, starts inside it
// or has it behind.
bool RayEntersBox(const Ray& ray, const glm::vec3& boxMin, const glm::vec3& boxMax, float& entry) {
    float nearest = -std::numeric_limits<float>::infinity();
    float farthest = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        // A parallel ray is between the two faces for its whole length or not at all; dividing
        // would give NaN for an origin exactly on a face.
        if (direction == 0.0f) {
            if (origin < boxMin[axis] || origin > boxMax[axis]) return false;
            continue;
        }
        // From origin 0 along -1, a slab from -5 to -2 gives 5 and 2, hence the swap to keep the
        // nearer face first.
        float t1 = (boxMin[axis] - origin) / direction;
        float t2 = (boxMax[axis] - origin) / direction;
        if (t1 > t2) std::swap(t1, t2);
        nearest = std::max(nearest, t1);
        farthest = std::min(farthest, t2);
        if (nearest > farthest) return false;
    }
    if (nearest < 0.0f) return false;
    entry = nearest;
    return true;
}

}  // namespace

int LayerNames::Find(std::string_view name) const {
    for (int i = 0; i < count_; ++i) {
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

int LayerNames::IndexOf(std::string_view name) {
    const int existing = Find(name);
    if (existing >= 0) return existing;
    // A full table stores nothing, while names already in it still resolve above.
    if (count_ >= kMaxLayers) return -1;
    names_[static_cast<std::size_t>(count_)] = std::string(name);
    return count_++;
}

std::uint32_t LayerNames::Mask(std::string_view name) {
    const int index = IndexOf(name);
    return index < 0 ? 0u : 1u << static_cast<unsigned>(index);
}

BoxCollider::BoxCollider(SceneObject& owner, PhysicsWorld& world, int layerIndex)
    : Component(owner), layer(layerIndex), world_(world) {
    world_.Add(this);
}

BoxCollider::~BoxCollider() { world_.Remove(this); }

void PhysicsWorld::Remove(BoxCollider* collider) { std::erase(colliders_, collider); }

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit* hit) const {
    BoxCollider* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (BoxCollider* collider : colliders_) {
        if (!collider->enabled || !collider->EnabledSelf() || !collider->Owner().ActiveInHierarchy()) continue;
        // Must precede the shift, which is undefined for a negative count or one of 32 and up.
        if (collider->layer < 0 || collider->layer >= LayerNames::kMaxLayers) continue;
        if ((layerMask & (1u << static_cast<unsigned>(collider->layer))) == 0) continue;
        const SceneObject& owner = collider->Owner();
        const glm::vec3 scale = owner.WorldScale();
        const glm::vec3 boxCenter = owner.WorldPosition() + collider->center * scale;
        // A mirrored scale would otherwise put boxMin above boxMax, and the parallel case would
        // reject every origin. Size 2 at scale -3 gives a half extent of 3.
        const glm::vec3 halfExtents = collider->size * glm::abs(scale) * 0.5f;
        float distance = 0.0f;
        if (!RayEntersBox(ray, boxCenter - halfExtents, boxCenter + halfExtents, distance)) continue;
        // Ties go to the collider made first.
        if (distance > maxDistance || distance >= nearestDistance) continue;
        nearest = collider;
        nearestDistance = distance;
    }
    if (nearest == nullptr) return false;
    if (hit != nullptr) *hit = RaycastHit{nearest, ray.origin + ray.direction * nearestDistance, nearestDistance};
    return true;
}

}  // namespace tarvokan::engine
