#include "engine/SceneObject.h"

#include <algorithm>

namespace tarvokan::engine {

ObjectId ObjectRegistry::Register(SceneObject* object) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    Slot& slot = slots_[index];
    slot.object = object;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    return ObjectId{index, slot.generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
    slots_[id.index].object = nullptr;
    // Bump now so the stale id stops resolving even before the slot is reused.
    ++slots_[id.index].generation;
    if (slots_[id.index].generation == 0) slots_[id.index].generation = 1;
    freeSlots_.push_back(id.index);
}

SceneObject* ObjectRegistry::Find(ObjectId id) const {
    if (!id.IsValid() || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

void ObjectRegistry::RegisterComponent(Component* component) { components_.push_back(component); }

void ObjectRegistry::UnregisterComponent(Component* component) { std::erase(components_, component); }

void ObjectRegistry::EnableAll() {
    started_ = true;
    // Index loop: enabling may create components (pools), which then enable themselves.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshEnabled();
}

void ObjectRegistry::DisableAll() {
    for (std::size_t i = components_.size(); i-- > 0;) {
        Component* component = components_[i];
        if (component->callbacksEnabled_) {
            component->callbacksEnabled_ = false;
            component->OnDisable();
        }
    }
    started_ = false;
}

SceneObject::SceneObject(ObjectRegistry& registry, std::string name)
    : registry_(registry), name_(std::move(name)), id_(registry.Register(this)) {}

SceneObject::~SceneObject() {
    children_.clear();
    while (!ownedComponents_.empty()) ownedComponents_.pop_back();
    registry_.Unregister(id_);
}

void SceneObject::AttachChild(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    child->RefreshHierarchyActivity(activeInHierarchy_);
    children_.push_back(std::move(child));
}

void SceneObject::DestroyChild(SceneObject& child) {
    child.SetActive(false);
    std::erase_if(children_, [&](const std::unique_ptr<SceneObject>& owned) { return owned.get() == &child; });
}

void SceneObject::SetParent(SceneObject& newParent) {
    if (parent_ == &newParent || parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const std::unique_ptr<SceneObject>& owned) { return owned.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    newParent.AttachChild(std::move(self));
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->Name() == name) return child.get();
    }
    return nullptr;
}

glm::vec3 SceneObject::WorldPosition() const {
    if (parent_ == nullptr) return localPosition;
    return parent_->WorldPosition() + parent_->WorldScale() * localPosition;
}

void SceneObject::SetWorldPosition(const glm::vec3& position) {
    if (parent_ == nullptr) {
        localPosition = position;
        return;
    }
    const glm::vec3 scale = parent_->WorldScale();
    const glm::vec3 offset = position - parent_->WorldPosition();
    // A parent scaled to zero on an axis cannot place its child on it; keep the old value there.
    for (int axis = 0; axis < 3; ++axis) {
        if (scale[axis] != 0.0f) localPosition[axis] = offset[axis] / scale[axis];
    }
}

glm::vec3 SceneObject::WorldScale() const {
    if (parent_ == nullptr) return localScale;
    return parent_->WorldScale() * localScale;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshHierarchyActivity(parent_ == nullptr || parent_->activeInHierarchy_);
}

void SceneObject::RefreshHierarchyActivity(bool parentActive) {
    const bool nowActive = parentActive && activeSelf_;
    if (nowActive == activeInHierarchy_) return;
    activeInHierarchy_ = nowActive;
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

Component::~Component() {
    owner_->DetachComponent(this);
    owner_->Registry().UnregisterComponent(this);
}

void Component::SetEnabled(bool enabled) {
    enabledSelf_ = enabled;
    RefreshEnabled();
}

void Component::RefreshEnabled() {
    if (!owner_->Registry().IsStarted()) return;
    const bool shouldBeEnabled = enabledSelf_ && owner_->ActiveInHierarchy();
    if (shouldBeEnabled == callbacksEnabled_) return;
    callbacksEnabled_ = shouldBeEnabled;
    if (shouldBeEnabled) {
        OnEnable();
    } else {
        OnDisable();
    }
}

}  // namespace tarvokan::engine
