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
        // A gouge torn through the sand along its run (the item's +z): a bright rim round a dark
        // streak with a hot line down its middle, dust thrown up behind it and a few sparks.
        WorldShapeBuilder build(scene, effect);
        build.Disc("rim", glm::vec3{0.0f, 0.02f, 0.0f}, 1.2f, 3.8f, engine::Color::FromHex(0xfff3b0, 0.95f),
                   WorldShapeBuilder::kStandingOrder + 2);
        build.Disc("streak", glm::vec3{0.0f, 0.03f, -0.1f}, 0.9f, 3.4f, engine::Color::FromHex(0x4a2e1a, 0.92f),
                   WorldShapeBuilder::kStandingOrder + 3);
        build.Disc("edge", glm::vec3{0.0f, 0.04f, 0.3f}, 0.2f, 2.4f, engine::Color::FromHex(0xffd166),
                   WorldShapeBuilder::kStandingOrder + 4);
        auto& dust = effect.AddComponent<engine::WorldParticles>(scene.worldParticles);
        dust.Tune(scene.content.particles.groundSlashDust);
        dust.Play();
        auto& sparks = effect.AddComponent<engine::WorldParticles>(scene.worldParticles);
        sparks.Tune(scene.content.particles.groundSlashSparks);
        sparks.Play();
        item.AddComponent<engine::RigidBody>(scene.fixedStep);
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
