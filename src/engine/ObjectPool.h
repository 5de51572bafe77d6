#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/SceneObject.h"

namespace tarvokan::engine {

// Implemented by components on a pool item that reset themselves when the item is handed out.
class PoolListener {
public:
    virtual ~PoolListener() = default;
    virtual void OnSpawned() = 0;
    virtual void OnDespawned() {}
};

// Named pools of prebuilt items. The pool never destroys an item: a free item is simply an inactive one,
// so an item its user deactivated directly is free again too. An item destroyed with the parent it was
// spawned under drops out of its pool.
class ObjectPool {
public:
    // Builds one item as a child of `storage` and returns it.
    using Factory = std::function<SceneObject&(SceneObject& storage)>;

    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Builds `preload` items now, kept inactive until spawned. Registering a name twice adds nothing.
    void RegisterItem(std::string name, SceneObject& storage, int preload, Factory factory);
    // Takes a free item (building one only when all are out), moves it under `parent` if one is given,
    // places it at the world position with the given local Euler angles, activates it and calls
    // OnSpawned on every PoolListener component of the item and its children. Null for an unknown name.
    SceneObject* Spawn(std::string_view name, glm::vec3 worldPosition, glm::vec3 eulerAngles, SceneObject* parent);
    // Calls OnDespawned and deactivates the item, which stays under its current parent. An item already
    // inactive is left alone.
    void Despawn(SceneObject& item);

    int ActiveCount(std::string_view name) const;
    int TotalCount(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        ObjectRegistry* registry = nullptr;
        ObjectId storage{};
        Factory factory;
        std::vector<ObjectId> items;
    };

    Entry* FindEntry(std::string_view name);
    const Entry* FindEntry(std::string_view name) const;
    SceneObject* BuildItem(Entry& entry);
    SceneObject* TakeFreeItem(Entry& entry);

    // A deque, so an entry stays in place while its factory runs, even if the factory registers another.
    std::deque<Entry> entries_;
};

}  // namespace tarvokan::engine
