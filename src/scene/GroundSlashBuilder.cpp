/*
 * Registers a pool whose factory builds one ground slash: an item node that carries the body, the
 * lock and the GroundSlash component, and an "effect" child that carries the shapes and sparks.
 * Items are built inactive.
 */
#include "scene/GroundSlashBuilder.h"

#include "battles/GroundSlash.h"
#include "engine/RigidBody.h"
#include "engine/WorldParticles.h"
#include "scene/WorldShapeBuilder.h"
#include "ui/LockRotAndPos.h"

namespace tarvokan {

namespace {
constexpr int kSlashPreload = 2;
}  // namespace

void BuildGroundSlashPool(Scene& scene, engine::SceneObject& storage, const std::string& name) {
    scene.pool.RegisterItem(name, storage, kSlashPreload, [&scene, name](engine::SceneObject& parent) -> engine::SceneObject& {
        engine::SceneObject& item = parent.AddChild<engine::SceneObject>(name);
        engine::SceneObject& effect = item.AddChild<engine::SceneObject>("effect");
        WorldShapeBuilder build(scene, effect);
        // Wave and core are lifted by 0.02 and 0.03 and given rising orders, so the white core
        // shows on top of the wave and neither lies in the plane of the floor.
        build.Disc("wave", glm::vec3{0.0f, 0.02f, 0.0f}, 1.6f, 0.5f, engine::Color::FromHex(0xfff3b0, 0.85f),
                   WorldShapeBuilder::kStandingOrder + 2);
        build.Disc("core", glm::vec3{0.0f, 0.03f, 0.0f}, 0.9f, 0.22f, engine::Color::FromHex(0xffffff),
                   WorldShapeBuilder::kStandingOrder + 3);
        auto& sparks = effect.AddComponent<engine::WorldParticles>(scene.worldParticles);
        sparks.look = engine::WorldParticleLook::Spark;
        sparks.color = engine::Color::FromHex(0xffd166);
        sparks.looping = true;
        sparks.emitRate = 30.0f;
        sparks.spawnRadius = 0.5f;
        sparks.baseVelocity = glm::vec3{0.0f, 1.2f, 0.0f};
        sparks.speedSpread = 1.5f;
        sparks.life = 0.3f;
        sparks.size = 0.08f;
        sparks.Play();
        item.AddComponent<engine::RigidBody>(scene.fixedStep);
        // Height, pitch and roll are locked but turning about y is left free, so a slash can still
        // point the way it travels.
        LockRotAndPos& lock = item.AddComponent<LockRotAndPos>();
        lock.effect = &effect;
        lock.lockPosY = true;
        lock.lockRotX = true;
        lock.lockRotZ = true;
        item.AddComponent<GroundSlash>(scene);
        item.SetActive(false);
        return item;
    });
}

}  // namespace tarvokan
