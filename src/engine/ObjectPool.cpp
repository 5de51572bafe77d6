/*
 * Hands out prebuilt scene objects by name and takes them back. There is no free list: the item's
 * own active flag tells whether it is free, so Spawn takes the first inactive item or has the
 * factory build another, and Despawn just switches it off. Entries keep object ids and look them
 * up in the registry at each use, because items and their storage can be destroyed outside the
 * pool.
 */
#include "engine/ObjectPool.h"

#include <algorithm>

namespace tarvokan::engine {
namespace {

void NotifySpawned(SceneObject& object) {
    // Index loops: a listener may add components or children while it resets itself.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        if (auto* listener = dynamic_cast<PoolListener*>(object.Components()[i])) listener->OnSpawned();
    }
    for (std::size_t i = 0; i < object.Children().size(); ++i) NotifySpawned(*object.Children()[i]);
}

void NotifyDespawned(SceneObject& object) {
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        if (auto* listener = dynamic_cast<PoolListener*>(object.Components()[i])) listener->OnDespawned();
    }
    for (std::size_t i = 0; i < object.Children().size(); ++i) NotifyDespawned(*object.Children()[i]);
}

}  // namespace

void ObjectPool::RegisterItem(std::string name, SceneObject& storage, int preload, Factory factory) {
    if (FindEntry(name) != nullptr) return;
    Entry entry;
    entry.name = std::move(name);
    entry.registry = &storage.Registry();
    entry.storage = storage.Id();
    entry.factory = std::move(factory);
    // A negative preload would turn into a huge size without the max.
    entry.items.reserve(static_cast<std::size_t>(std::max(preload, 0)));
    Entry& added = entries_.emplace_back(std::move(entry));
    for (int i = 0; i < preload; ++i) BuildItem(added);
}

ObjectPool::Entry* ObjectPool::FindEntry(std::string_view name) {
    for (Entry& entry : entries_) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

const ObjectPool::Entry* ObjectPool::FindEntry(std::string_view name) const {
    for (const Entry& entry : entries_) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// A new item is deactivated at once: its components then get their OnEnable from the activation in
// Spawn, also when the pool grows after the scene has started.
SceneObject* ObjectPool::BuildItem(Entry& entry) {
    SceneObject* storage = entry.registry->Find(entry.storage);
    // With its storage destroyed the pool can't grow, and Spawn returns null once no free item is
    // left.
    if (storage == nullptr) return nullptr;
    SceneObject& item = entry.factory(*storage);
    item.SetActive(false);
    entry.items.push_back(item.Id());
    return &item;
}

// Drops the ids of destroyed items on its way to the first free one. With a destroyed, an active
// and an inactive item in that order, it erases the first, passes the second and returns the
// third. Ids beyond the returned item aren't checked.
SceneObject* ObjectPool::TakeFreeItem(Entry& entry) {
    std::size_t i = 0;
    while (i < entry.items.size()) {
        SceneObject* item = entry.registry->Find(entry.items[i]);
        if (item == nullptr) {
            entry.items.erase(entry.items.begin() + static_cast<std::ptrdiff_t>(i));
            // i stays put, since the erase moved the next id into this slot.
            continue;
        }
        if (!item->ActiveSelf()) return item;
        ++i;
    }
    return nullptr;
}

SceneObject* ObjectPool::Spawn(std::string_view name, glm::vec3 worldPosition, glm::vec3 eulerAngles,
                               SceneObject* parent) {
    Entry* entry = FindEntry(name);
    if (entry == nullptr) return nullptr;
    SceneObject* item = TakeFreeItem(*entry);
    if (item == nullptr) item = BuildItem(*entry);
    if (item == nullptr) return nullptr;
    // Placed before activation, so that enable handlers see where the item is.
    if (parent != nullptr) item->SetParent(*parent);
    item->SetWorldPosition(worldPosition);
    item->localEulerAngles = eulerAngles;
    item->SetActive(true);
    // Listeners run on an item that is already active; Despawn likewise calls them before it
    // deactivates.
    NotifySpawned(*item);
    return item;
}

void ObjectPool::Despawn(SceneObject& item) {
    // Keeps a second Despawn from calling the listeners again.
    if (!item.ActiveSelf()) return;
    NotifyDespawned(item);
    item.SetActive(false);
}

int ObjectPool::ActiveCount(std::string_view name) const {
    const Entry* entry = FindEntry(name);
    if (entry == nullptr) return 0;
    int count = 0;
    for (const ObjectId id : entry->items) {
        const SceneObject* item = entry->registry->Find(id);
        if (item != nullptr && item->ActiveSelf()) ++count;
    }
    return count;
}

int ObjectPool::TotalCount(std::string_view name) const {
    const Entry* entry = FindEntry(name);
    if (entry == nullptr) return 0;
    int count = 0;
    for (const ObjectId id : entry->items) {
        // Looked up because ids of destroyed items stay in the list until TakeFreeItem meets them.
        if (entry->registry->Find(id) != nullptr) ++count;
    }
    return count;
}

}  // namespace tarvokan::engine
