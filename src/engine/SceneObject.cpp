/*
 * Keeps the tree of scene objects and their components, and turns changes of activity into
 * OnEnable and OnDisable calls. An object registers itself when built and gets an id that the
 * registry can resolve; a component enters both its owner's list and the registry's. SetActive and
 * attaching walk down the subtree through RefreshHierarchyActivity, and RefreshEnabled decides for
 * each component whether a callback is due. Until EnableAll sets the start flag, RefreshEnabled
 * does nothing. World transforms are not stored but worked out by following the parent pointers.
 */
#include "engine/SceneObject.h"

#include <algorithm>

namespace tarvokan::engine {

ObjectId ObjectRegistry::Register(SceneObject* object) {
    const SlotKey key = objects_.Insert();
    objects_[key.index] = object;
    return ObjectId{key.index, key.generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    // A stale id finds nothing and is ignored, so it cannot erase a newer object that reuses the
    // slot.
    if (objects_.Find(SlotKey{id.index, id.generation}) == nullptr) return;
    objects_[id.index] = nullptr;
    objects_.Erase(id.index);
}

SceneObject* ObjectRegistry::Find(ObjectId id) const {
    SceneObject* const* object = objects_.Find(SlotKey{id.index, id.generation});
    return object != nullptr ? *object : nullptr;
}

void ObjectRegistry::RegisterComponent(Component* component) { components_.push_back(component); }

void ObjectRegistry::UnregisterComponent(Component* component) { std::erase(components_, component); }

void ObjectRegistry::EnableAll() {
    // Set before the loop, because RefreshEnabled returns at once while the flag is false.
    started_ = true;
    // Index loop: enabling may create components (pools), which then enable themselves.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshEnabled();
}

void ObjectRegistry::DisableAll() {
    // Testing before the decrement visits 2, 1, 0 for three components and nothing for an empty
    // list.
    for (std::size_t i = components_.size(); i-- > 0;) {
        Component* component = components_[i];
        if (component->callbacksEnabled_) {
            // Only the callback state is cleared, not enabledSelf_, so a later EnableAll would
            // enable the same components again.
            component->callbacksEnabled_ = false;
            component->OnDisable();
        }
    }
    // Cleared last; from here on the activity changes of a teardown fire no callbacks.
    started_ = false;
}

SceneObject::SceneObject(ObjectRegistry& registry, std::string name)
    : registry_(registry), name_(std::move(name)), id_(registry.Register(this)) {}

SceneObject::~SceneObject() {
    // Component destructors call back into their owner and the registry, so children and
    // components go while this object is still whole. Popping from the back destroys the newest
    // component first. The id is released last and resolves to this object until then.
    children_.clear();
    while (!ownedComponents_.empty()) ownedComponents_.pop_back();
    registry_.Unregister(id_);
}

void SceneObject::AttachChild(std::unique_ptr<SceneObject> child) {
    // Counted separately from activity: a move between two active parents changes the order of
    // targets without changing whether they are active.
    if (child->HoldsPointerTarget()) registry_.NotePointerTargetChange();
    child->parent_ = this;
    // A new object starts as active in the hierarchy, so this is what quiets one added under an
    // inactive parent. Its callbacks run before it appears in children_.
    child->RefreshHierarchyActivity(activeInHierarchy_);
    children_.push_back(std::move(child));
}

// The deactivation also runs OnDisable while the subtree is still whole, which the destructors
// would not do. The reference dangles after the erase.
void SceneObject::DestroyChild(SceneObject& child) {
    // Deactivating tells the hit test of every target that goes with it.
    child.SetActive(false);
    std::erase_if(children_, [&](const std::unique_ptr<SceneObject>& owned) { return owned.get() == &child; });
}

void SceneObject::SetParent(SceneObject& newParent) {
    // A root has no parent holding its unique_ptr, so there is nothing to hand over and the call
    // does nothing. The new parent must not lie within this object's own subtree, or the two would
    // own each other.
    if (parent_ == &newParent || parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const std::unique_ptr<SceneObject>& owned) { return owned.get() == this; });
    // Ownership is taken out before the erase, which would otherwise destroy this object. It then
    // joins the end of the new parent's children, and callbacks run only if the two parents differ
    // in activity.
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    newParent.AttachChild(std::move(self));
}

bool SceneObject::HoldsPointerTarget() const {
    if (pointerTarget_) return true;
    for (const auto& child : children_) {
        if (child->HoldsPointerTarget()) return true;
    }
    return false;
}

// Searches direct children only; among equal names the earliest in the list wins.
SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->Name() == name) return child.get();
    }
    return nullptr;
}

glm::quat SceneObject::LocalRotation() const {
    // The cache starts as zero angles with the identity rotation, so an object that was never
    // turned computes no sines.
    if (localEulerAngles != rotationEuler_) {
        const glm::vec3 radians = glm::radians(localEulerAngles);
        // Z first, then X, then Y: the order of the camera's RotationFromEuler.
        rotation_ = glm::angleAxis(radians.y, glm::vec3{0.0f, 1.0f, 0.0f}) *
                    glm::angleAxis(radians.x, glm::vec3{1.0f, 0.0f, 0.0f}) *
                    glm::angleAxis(radians.z, glm::vec3{0.0f, 0.0f, 1.0f});
        rotationEuler_ = localEulerAngles;
    }
    return rotation_;
}

// Scales, turns, then shifts at each level. With scale 2, 90 degrees about Z and position (10, 0,
// 0), the point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
glm::vec3 SceneObject::TransformPoint(glm::vec3 local) const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        local *= object->localScale;
        // Unturned objects skip the rotation, so their children land exactly where plain sums put them.
        if (object->turnsChildren_ && object->localEulerAngles != glm::vec3{0.0f}) local = object->LocalRotation() * local;
        local += object->localPosition;
    }
    return local;
}

// Recurses to the root first, then undoes each level in the opposite order to TransformPoint:
// shift, turn, scale. In the example there, (10, 2, 0) goes back through (0, 2, 0) and (2, 0, 0)
// to (1, 0, 0).
glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& world, const glm::vec3& fallback) const {
    // Above a parent scaled flat nothing is recoverable; the point passes through unchanged there.
    const glm::vec3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(world, world) : world;
    glm::vec3 offset = inParent - localPosition;
    if (turnsChildren_ && localEulerAngles != glm::vec3{0.0f}) offset = glm::inverse(LocalRotation()) * offset;
    glm::vec3 local = fallback;
    for (int axis = 0; axis < 3; ++axis) {
        if (localScale[axis] != 0.0f) local[axis] = offset[axis] / localScale[axis];
    }
    return local;
}

glm::vec3 SceneObject::WorldPosition() const {
    // An object's own scale and angles do not move its own origin, so the walk starts at the
    // parent.
    return parent_ != nullptr ? parent_->TransformPoint(localPosition) : localPosition;
}

void SceneObject::SetWorldPosition(const glm::vec3& position) {
    if (parent_ == nullptr) {
        localPosition = position;
        return;
    }
    // The parent's world scale and position in one walk up, as WorldScale and WorldPosition add them.
    glm::vec3 scale = parent_->localScale;
    glm::vec3 origin = parent_->localPosition;
    bool turned = parent_->turnsChildren_ && parent_->localEulerAngles != glm::vec3{0.0f};
    // Stops at the first ancestor that turns its children; the partial sums are then dropped for
    // the full inverse. Otherwise, a parent at 10 with scale 2 under one at 100 with scale 3 gives
    // scale 6 and origin 130, so world 142 becomes local 2.
    for (const SceneObject* object = parent_->parent_; object != nullptr && !turned; object = object->parent_) {
        turned = object->turnsChildren_ && object->localEulerAngles != glm::vec3{0.0f};
        scale *= object->localScale;
        origin *= object->localScale;
        origin += object->localPosition;
    }
    if (turned) {
        localPosition = parent_->InverseTransformPoint(position, localPosition);
        return;
    }
    const glm::vec3 offset = position - origin;
    // A parent scaled to zero on an axis cannot place its child on it; keep the old value there.
    for (int axis = 0; axis < 3; ++axis) {
        if (scale[axis] != 0.0f) localPosition[axis] = offset[axis] / scale[axis];
    }
}

glm::vec3 SceneObject::WorldScale() const {
    glm::vec3 scale = localScale;
    for (const SceneObject* object = parent_; object != nullptr; object = object->parent_) scale *= object->localScale;
    return scale;
}

glm::quat SceneObject::WorldRotation() const {
    glm::quat rotation = LocalRotation();
    for (const SceneObject* object = parent_; object != nullptr; object = object->parent_) {
        // Outer rotations multiply from the left. The object's own angles count even if it does
        // not turn its children.
        if (object->turnsChildren_) rotation = object->LocalRotation() * rotation;
    }
    return rotation;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root is treated as having an active parent.
    RefreshHierarchyActivity(parent_ == nullptr || parent_->activeInHierarchy_);
}

void SceneObject::RefreshHierarchyActivity(bool parentActive) {
    const bool nowActive = parentActive && activeSelf_;
    // Everything below depends on this object only through this flag, so an unchanged flag ends
    // the walk.
    if (nowActive == activeInHierarchy_) return;
    // Stored before any callback, because RefreshEnabled reads it through the owner.
    activeInHierarchy_ = nowActive;
    if (pointerTarget_) registry_.NotePointerTargetChange();
    // Raised before the OnDisable calls, so timed sequences started earlier already count as ended
    // inside those handlers.
    if (!nowActive) ++activationEpoch_;
    if (nowActive) {
        for (Component* component : components_) component->RefreshEnabled();
        for (const auto& child : children_) child->RefreshHierarchyActivity(true);
    } else {
        // Children go first so that a parent's disable handler sees its children already quiet.
        for (const auto& child : children_) child->RefreshHierarchyActivity(false);
        for (Component* component : components_) component->RefreshEnabled();
    }
}

void SceneObject::AttachComponent(Component* component) { components_.push_back(component); }

void SceneObject::DetachComponent(Component* component) { std::erase(components_, component); }

Component::Component(SceneObject& owner) : owner_(&owner) {
    owner.AttachComponent(this);
    owner.Registry().RegisterComponent(this);
    // A component created after the start (pool growth, the egg scene) is enabled by its creator
    // calling SetEnabled(true) once it is fully built: a constructor cannot call OnEnable.
}

// Does not call OnDisable: the derived part is already gone, and the call would reach the empty
// base version. A deactivation or DisableAll has to come first.
Component::~Component() {
    owner_->DetachComponent(this);
    owner_->Registry().UnregisterComponent(this);
}

void Component::SetEnabled(bool enabled) {
    // Before the start this only records the wish; EnableAll acts on it later.
    enabledSelf_ = enabled;
    RefreshEnabled();
}

void Component::RefreshEnabled() {
    if (!owner_->Registry().IsStarted()) return;
    const bool shouldBeEnabled = enabledSelf_ && owner_->ActiveInHierarchy();
    if (shouldBeEnabled == callbacksEnabled_) return;
    // Updated before the callback, so a handler that calls SetEnabled again is compared with the
    // new state: SetEnabled(false) inside OnEnable does run OnDisable.
    callbacksEnabled_ = shouldBeEnabled;
    if (shouldBeEnabled) {
        OnEnable();
    } else {
        OnDisable();
    }
}

}  // namespace tarvokan::engine
