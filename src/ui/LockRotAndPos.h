#pragma once

#include "engine/ObjectPool.h"
#include "engine/SceneObject.h"

namespace tarvokan {

// A pooled effect shown at fixed coordinates on chosen axes: on each spawn its world position and
// rotation take the authored value on every locked axis and keep their own on the others (a hit
// effect pinned to the ground, upright whatever it was spawned looking along).
class LockRotAndPos final : public engine::Component, public engine::PoolListener {
public:
    explicit LockRotAndPos(engine::SceneObject& owner) : Component(owner) {}

    engine::SceneObject* effect = nullptr;
    bool lockPosX = false, lockPosY = false, lockPosZ = false;
    float posX = 0.0f, posY = 0.0f, posZ = 0.0f;  // world units
    bool lockRotX = false, lockRotY = false, lockRotZ = false;
    float rotX = 0.0f, rotY = 0.0f, rotZ = 0.0f;  // degrees

    void OnSpawned() override;
};

}  // namespace tarvokan
