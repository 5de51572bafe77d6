#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/SceneObject.h"

namespace tarvokan::engine {

// A world-space ray; direction is normalised.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// The named collision layers of one scene, numbered in the order they are first asked for.
class LayerNames {
public:
    static constexpr int kMaxLayers = 32;

    // Adds the name if it is new; -1 once all layers are taken.
    int IndexOf(std::string_view name);
    // The layer's bit; 0 if it could not be added.
    std::uint32_t Mask(std::string_view name);
    // -1 for a name never added.
    int Find(std::string_view name) const;
    int Count() const { return count_; }

private:
    std::array<std::string, kMaxLayers> names_{};
    int count_ = 0;
};

class PhysicsWorld;

// An axis-aligned box around its object: centred at the world position plus center scaled by the world
// scale, extending size times the world scale. Registers with the world for its whole lifetime.
class BoxCollider final : public Component {
public:
    BoxCollider(SceneObject& owner, PhysicsWorld& world, int layer);
    ~BoxCollider() override;

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    int layer;
    bool enabled = true;

private:
    PhysicsWorld& world_;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

// The colliders of one scene. Must outlive them.
class PhysicsWorld {
public:
    PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The nearest hit within maxDistance (which may be infinity) among enabled colliders whose object is
    // active in the hierarchy and whose layer bit is in the mask. As on the platform, a box the ray starts
    // inside is not hit. `hit` may be null.
    bool Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit* hit) const;
    int ColliderCount() const { return static_cast<int>(colliders_.size()); }

private:
    friend class BoxCollider;
    void Add(BoxCollider* collider) { colliders_.push_back(collider); }
    void Remove(BoxCollider* collider);

    std::vector<BoxCollider*> colliders_;
};

}  // namespace tarvokan::engine
