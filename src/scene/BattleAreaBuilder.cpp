#include "scene/BattleAreaBuilder.h"

#include <string>

#include "battles/BattleManager.h"
#include "core/Scene.h"
#include "dinosaurs/Dinosaur.h"

namespace tarvokan {

namespace {

using engine::SceneObject;
using glm::vec3;

// Far from the gym, so neither camera ever shows the other place.
constexpr vec3 kAreaPosition{0.0f, 0.0f, 400.0f};
// The two combatants face each other across the middle of the camera's view.
constexpr vec3 kPlayerSpot{-3.0f, 0.0f, 0.0f};
constexpr vec3 kEnemySpot{3.0f, 0.0f, 0.0f};
constexpr vec3 kCameraPosition{0.0f, 4.5f, -13.0f};
constexpr vec3 kCameraAngles{12.0f, 0.0f, 0.0f};
// A tap anywhere on the battle view counts: a backdrop behind the dinosaurs, far wider and taller than
// anything the camera shows, catches every ray through the screen.
constexpr vec3 kBackdropCenter{0.0f, 0.0f, 12.0f};
constexpr vec3 kBackdropSize{400.0f, 400.0f, 0.2f};

void BuildEnemies(Scene& scene, BattleManager& battle, SceneObject& enemySpot) {
    for (const DinoInfo& info : scene.content.enemies.enemies) {
        SceneObject& enemy = enemySpot.AddChild<SceneObject>("Enemy" + info.dinoName);
        Dinosaur& dino = enemy.AddComponent<Dinosaur>(scene, info, true);
        SceneObject& model = enemy.AddChild<SceneObject>("Model");
        model.localEulerAngles = info.rotOffset;
        model.localScale = vec3(info.battleScale);
        dino.dinoAnim = &model;
        SceneObject& hitPoint = enemy.AddChild<SceneObject>("DamageFollow");
        hitPoint.localPosition = vec3(0.0f, BattleManager::kHitPointHeight, 0.0f);
        dino.damageFollowTransform = &hitPoint;
        // Each is activated only when chosen for a battle.
        enemy.SetActive(false);
        battle.enemyDinosaurs.push_back(&dino);
    }
}

}  // namespace

void BuildBattleArea(Scene& scene) {
    BattleManager& battle = *scene.battleManager;
    SceneObject& area = battle.Owner();
    area.localPosition = kAreaPosition;

    SceneObject& cameraObject = area.AddChild<SceneObject>("battleCam");
    cameraObject.localPosition = kCameraPosition;
    cameraObject.localEulerAngles = kCameraAngles;
    battle.battleCam = &cameraObject.AddComponent<engine::Camera>();
    battle.battleCam->enabled = false;

    SceneObject& playerSpot = area.AddChild<SceneObject>("playerDinoSpawn");
    playerSpot.localPosition = kPlayerSpot;
    playerSpot.localEulerAngles = vec3(0.0f, 90.0f, 0.0f);
    battle.playerDinoSpawn = &playerSpot;
    SceneObject& enemySpot = area.AddChild<SceneObject>("enemyDinoSpawn");
    enemySpot.localPosition = kEnemySpot;
    enemySpot.localEulerAngles = vec3(0.0f, -90.0f, 0.0f);
    battle.enemyDinoSpawn = &enemySpot;
    BuildEnemies(scene, battle, enemySpot);

    SceneObject& backdrop = area.AddChild<SceneObject>("battleTapArea");
    engine::BoxCollider& collider = backdrop.AddComponent<engine::BoxCollider>(scene.physics, scene.layers.IndexOf("Battle"));
    collider.center = kBackdropCenter;
    collider.size = kBackdropSize;
}

}  // namespace tarvokan
