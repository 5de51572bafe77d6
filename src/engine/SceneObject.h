#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/SlotMap.h"

namespace tarvokan::engine {

class SceneObject;
class Component;
class Widget;

// Names an object without owning it; the generation makes a stale id find nothing once the object
// is destroyed and its slot reused.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool IsValid() const { return generation != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

// Every object and component of one scene registers here. Holds the start flag: until the scene has
// started, activity changes fire no enable or disable callbacks (the start enables all in build order).
class ObjectRegistry {
public:
    ObjectId Register(SceneObject* object);
    void Unregister(ObjectId id);
    SceneObject* Find(ObjectId id) const;

    void RegisterComponent(Component* component);
    void UnregisterComponent(Component* component);

    // Calls OnEnable, in creation order, on every component whose object is active in the hierarchy.
    void EnableAll();
    // Calls OnDisable on every enabled component, in reverse creation order, before teardown.
    void DisableAll();
    bool IsStarted() const { return started_; }

    // Counts changes that may change which widgets the pointer can reach or their order: a pointer
    // target (a widget that catches the pointer or clips it) made, destroyed, moved in the tree,
    // activated or deactivated. The UI hit test keeps its flat list of targets until this moves.
    std::uint64_t PointerTargetChanges() const { return pointerTargetChanges_; }
    void NotePointerTargetChange() { ++pointerTargetChanges_; }

private:
    SlotMap<SceneObject*> objects_;
    std::vector<Component*> components_;
    bool started_ = false;
    std::uint64_t pointerTargetChanges_ = 0;
};

// A node of the scene: name, transform, activity, children. Owns its children; fields elsewhere that
// point at objects are non-owning.
class SceneObject {
public:
    SceneObject(ObjectRegistry& registry, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    virtual ~SceneObject();

    // The widget this object is, or null: a plain virtual call where the pointer and drawing walks
    // would otherwise pay for a dynamic_cast on every child of every frame.
    virtual Widget* AsWidget() { return nullptr; }
    virtual const Widget* AsWidget() const { return nullptr; }

    const std::string& Name() const { return name_; }
    ObjectId Id() const { return id_; }
    ObjectRegistry& Registry() const { return registry_; }

    // Creates a child of type T (a SceneObject or a subclass) and returns it; the parent owns it.
    template <class T, class... Args>
    T& AddChild(std::string name, Args&&... args) {
        auto child = std::make_unique<T>(registry_, std::move(name), std::forward<Args>(args)...);
        T& ref = *child;
        AttachChild(std::move(child));
        return ref;
    }
    void DestroyChild(SceneObject& child);
    // Moves this object under another parent, keeping its local transform.
    void SetParent(SceneObject& newParent);

    SceneObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    SceneObject* FindChild(std::string_view name) const;

    // Transform, relative to the parent. Positions of widgets are canvas units, y down. A child's world
    // position is its parent's plus the parent's rotation of (the parent's scale times the local
    // position). A widget's angles turn only its own drawing: its children keep their canvas places.
    glm::vec3 localPosition{0.0f};
    glm::vec3 localEulerAngles{0.0f};  // degrees, applied Z, then X, then Y (as the camera's)
    glm::vec3 localScale{1.0f};

    // Each walks up the parents once, without recursion: a deep tree costs its depth, not its square.
    glm::vec3 WorldPosition() const;
    // Keeps the old local value on an axis the parents scale to zero.
    void SetWorldPosition(const glm::vec3& position);
    // The product of the scales down the chain (rotations do not mix the axes into it).
    glm::vec3 WorldScale() const;
    glm::quat WorldRotation() const;
    // The rotation of localEulerAngles alone.
    glm::quat LocalRotation() const;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Counts deactivations; a timed sequence started under one epoch dies when it changes.
    std::uint32_t ActivationEpoch() const { return activationEpoch_; }

    // Creates a component of type T on this object; the object owns it. T's constructor takes the
    // owner first.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *component;
        ownedComponents_.push_back(std::move(component));
        return ref;
    }
    void AttachComponent(Component* component);
    void DetachComponent(Component* component);
    const std::vector<Component*>& Components() const { return components_; }
    template <class T>
    T* GetComponent() const {
        for (Component* component : components_) {
            if (auto* typed = dynamic_cast<T*>(component)) return typed;
        }
        return nullptr;
    }

protected:
    // False for widgets: see the transform above.
    bool turnsChildren_ = true;
    // A widget that catches the pointer or clips it: where it is in the tree and whether it is active
    // decide what the UI hit test can find (see ObjectRegistry::PointerTargetChanges).
    bool pointerTarget_ = false;

private:
    void AttachChild(std::unique_ptr<SceneObject> child);
    void RefreshHierarchyActivity(bool parentActive);
    // Whether this object or one below it is a pointer target.
    bool HoldsPointerTarget() const;
    // A point given in this object's space, in the world.
    glm::vec3 TransformPoint(glm::vec3 local) const;
    // The inverse: a world point in this object's space, keeping `fallback` on an axis scaled to zero.
    glm::vec3 InverseTransformPoint(const glm::vec3& world, const glm::vec3& fallback) const;

    ObjectRegistry& registry_;
    std::string name_;
    ObjectId id_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<Component*> components_;
    std::vector<std::unique_ptr<Component>> ownedComponents_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    std::uint32_t activationEpoch_ = 0;
    // LocalRotation for the angles it was last asked with: the sines are paid once per change of angle.
    mutable glm::vec3 rotationEuler_{0.0f};  // degrees
    mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

// Behaviour attached to an object. OnEnable runs when the object becomes active in the hierarchy (or
// the component is enabled), OnDisable when it stops being so: that is where components subscribe to
// events and unsubscribe. Components are neither copied nor moved.
class Component {
public:
    explicit Component(SceneObject& owner);
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    SceneObject& Owner() const { return *owner_; }
    bool EnabledSelf() const { return enabledSelf_; }
    // True when OnEnable has run and OnDisable has not since.
    bool IsEnabled() const { return callbacksEnabled_; }
    void SetEnabled(bool enabled);

protected:
    virtual void OnEnable() {}
    virtual void OnDisable() {}

private:
    friend class SceneObject;
    friend class ObjectRegistry;
    void RefreshEnabled();

    SceneObject* owner_;
    bool enabledSelf_ = true;
    bool callbacksEnabled_ = false;
};

}  // namespace tarvokan::engine
