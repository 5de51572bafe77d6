#include "scene/BattleAreaBuilder.h"

#include <string>

#include "battles/BattleManager.h"
#include "battles/HitEffect.h"
#include "battles/HitEffects.h"
#include "core/Scene.h"
#include "dinosaurs/Dinosaur.h"
#include "engine/WorldShape.h"
#include "battles/GroundSlash.h"
#include "scene/GroundSlashBuilder.h"
#include "scene/Palette.h"
#include "scene/WorldShapeBuilder.h"

namespace tarvokan {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::WorldShape;
using engine::WorldShapeKind;
using glm::vec3;

// Far from the gym, so neither camera ever shows the other place.
constexpr vec3 kAreaPosition{0.0f, 0.0f, 400.0f};
// The player's dinosaur stands near the camera at the lower left of the view, the enemy farther back at
// the upper right; the two face each other across the clearing, both between the top panel (to about
// y = 250 of the canvas) and the player's bar with the ability and potion panels (from about 1270):
// the player's feet near (400, 1180), the enemy's near (720, 760).
constexpr vec3 kPlayerSpot{-1.9f, 0.0f, 0.0f};
constexpr vec3 kEnemySpot{3.1f, 0.0f, 15.1f};
constexpr vec3 kCameraPosition{0.0f, 22.85f, -42.05f};
constexpr vec3 kCameraAngles{25.0f, 0.0f, 0.0f};
constexpr float kCameraFieldOfView = 30.0f;
// The spots scale the combatants up, so that the battle manager's hit point, 2.5 units over the feet,
// falls on the upper body of a dinosaur of ordinary size.
constexpr float kCombatantScale = 3.4f;
// A tap anywhere on the battle view counts: a backdrop far behind the clearing, far wider and taller
// than anything the camera shows, catches every ray through the screen.
constexpr vec3 kBackdropCenter{0.0f, 0.0f, 80.0f};
constexpr vec3 kBackdropSize{400.0f, 400.0f, 0.2f};

// Painter's layers of the arena: jungle floor, the clearing's earth rim, its sand, marks on the sand,
// then everything standing, sorted by distance among themselves.
constexpr int kGroundOrder = 0;
constexpr int kRimOrder = 1;
constexpr int kSandOrder = 2;
constexpr int kMarkOrder = 3;
constexpr int kStandingOrder = WorldShapeBuilder::kStandingOrder;

constexpr vec3 kClearingCenter{0.6f, 0.0f, 7.0f};
constexpr float kClearingWidth = 18.0f;
constexpr float kClearingDepth = 28.0f;

const Color kJungleFloor = Color::FromHex(0x244a33);
const Color kEarth = Color::FromHex(0xc9a66b);
const Color kSandMark = Color::FromHex(0xdcc690);
const Color kLeafSide = Color::FromHex(0x173626);
const Color kLeafTops[] = {Color::FromHex(0x2f6a46), Color::FromHex(0x3b7d52), Color::FromHex(0x285c3c)};
const Color kTrunk = Color::FromHex(0x6b4526);
const Color kTrunkSide = Color::FromHex(0x4a2f1a);
const Color kRock = Color::FromHex(0xa09d8f);
const Color kRockSide = Color::FromHex(0x6b685d);

// Counts of the hit bursts kept ready per item name: enough for every burst that can be alive at once,
// so a hit never builds one mid-battle. The basic blow is shared by both sides.
constexpr int kImpactPreload = 3;
constexpr int kSpecialPreload = 2;
constexpr float kImpactRadius = 1.5f;
constexpr float kCastRadius = 1.2f;
constexpr float kBlastRadius = 2.4f;

void BuildGround(WorldShapeBuilder& build) {
    build.Add("jungleFloor", WorldShapeKind::FloorQuad, vec3{0.0f, 0.0f, 40.0f}, vec3{140.0f, 0.0f, 130.0f},
              kJungleFloor, kJungleFloor, kGroundOrder);
    build.Disc("clearingRim", kClearingCenter, kClearingWidth + 3.0f, kClearingDepth + 4.0f, kEarth, kRimOrder);
    build.Disc("clearing", kClearingCenter, kClearingWidth, kClearingDepth, palette::kSand, kSandOrder);
    // Scuffs in the sand where the fights are fought.
    struct Mark {
        vec3 center;
        float width;
        float depth;
    };
    const Mark marks[] = {{{-1.1f, 0.0f, 0.3f}, 4.4f, 2.2f}, {{2.3f, 0.0f, 13.4f}, 4.0f, 2.2f},
                          {{0.8f, 0.0f, 6.5f}, 2.6f, 1.8f},  {{-4.2f, 0.0f, 10.0f}, 2.0f, 1.4f},
                          {{5.2f, 0.0f, 3.5f}, 1.8f, 1.2f}};
    int index = 0;
    for (const Mark& mark : marks) {
        build.Disc("scuff" + std::to_string(index++), mark.center, mark.width, mark.depth, kSandMark, kMarkOrder);
    }
}

// The jungle closing in round the clearing: bushes along both sides and across the back, trees behind.
void BuildJungleEdge(WorldShapeBuilder& build) {
    struct Bush {
        vec3 base;
        float diameter;
        float height;
    };
    const Bush bushes[] = {
        {{-7.4f, 0.0f, -3.0f}, 3.2f, 1.6f},  {{-8.0f, 0.0f, 2.0f}, 3.6f, 1.9f}, {{-8.4f, 0.0f, 7.5f}, 3.0f, 1.5f},
        {{-9.2f, 0.0f, 12.5f}, 4.0f, 2.2f},  {{-8.6f, 0.0f, 17.5f}, 3.4f, 1.7f}, {{-6.5f, 0.0f, 21.5f}, 3.8f, 2.0f},
        {{-2.0f, 0.0f, 23.5f}, 3.4f, 1.6f},  {{2.4f, 0.0f, 24.0f}, 4.2f, 2.1f},  {{6.8f, 0.0f, 22.5f}, 3.6f, 1.8f},
        {{9.8f, 0.0f, 17.5f}, 3.8f, 2.0f},   {{10.0f, 0.0f, 11.0f}, 3.2f, 1.6f}, {{9.0f, 0.0f, 5.5f}, 3.6f, 1.9f},
        {{8.2f, 0.0f, 0.5f}, 3.0f, 1.5f},    {{7.6f, 0.0f, -3.5f}, 3.4f, 1.7f},
    };
    int index = 0;
    for (const Bush& bush : bushes) {
        const Color top = kLeafTops[index % 3];
        const std::string name = "bush" + std::to_string(index++);
        build.Cylinder(name, bush.base, vec3{bush.diameter, bush.height, bush.diameter * 0.85f}, top, kLeafSide);
        build.Add(name + "Leaf", WorldShapeKind::Disc,
                  bush.base + vec3{-0.15f * bush.diameter, bush.height + 0.01f, 0.1f},
                  vec3{bush.diameter * 0.5f, 0.0f, bush.diameter * 0.4f}, Lighter(top, 0.12f), Lighter(top, 0.12f),
                  kStandingOrder + 1);
    }
    // Trees: a trunk under a cluster of leafy tiers, each lighter than the one below.
    struct Tier {
        vec3 offset;
        float diameter;
        float height;
    };
    const Tier crown[] = {{{0.0f, 4.2f, 0.0f}, 5.2f, 1.8f},
                          {{-1.4f, 5.0f, 0.4f}, 3.4f, 1.6f},
                          {{1.2f, 5.6f, -0.3f}, 3.0f, 1.4f},
                          {{0.2f, 6.6f, 0.0f}, 2.4f, 1.0f}};
    const vec3 trees[] = {{-10.5f, 0.0f, 4.0f}, {-9.5f, 0.0f, 20.0f}, {-4.0f, 0.0f, 28.0f},
                          {5.5f, 0.0f, 29.0f},  {11.0f, 0.0f, 21.0f},  {11.0f, 0.0f, 6.0f}};
    index = 0;
    for (const vec3& base : trees) {
        const std::string name = "tree" + std::to_string(index);
        build.Cylinder(name + "Trunk", base, vec3{0.9f, 4.6f, 0.9f}, kTrunk, kTrunkSide);
        int tier = 0;
        for (const Tier& leaves : crown) {
            const Color color = Lighter(kLeafTops[(index + tier) % 3], 0.06f * static_cast<float>(tier));
            build.Cylinder(name + "Leaves" + std::to_string(tier), base + leaves.offset,
                           vec3{leaves.diameter, leaves.height, leaves.diameter * 0.9f}, color, kLeafSide);
            ++tier;
        }
        ++index;
    }
}

// A few boulders at the edge of the sand, clear of both combatants.
void BuildRocks(WorldShapeBuilder& build) {
    struct Rock {
        vec3 base;
        vec3 size;
    };
    const Rock rocks[] = {{{-5.8f, 0.0f, 4.5f}, {2.0f, 1.0f, 1.6f}}, {{-4.6f, 0.0f, 5.8f}, {1.0f, 0.55f, 0.8f}},
                          {{6.2f, 0.0f, 1.5f}, {1.7f, 0.9f, 1.3f}},  {{-3.2f, 0.0f, 18.5f}, {2.2f, 1.2f, 1.7f}},
                          {{6.8f, 0.0f, 15.5f}, {1.3f, 0.8f, 1.1f}}};
    int index = 0;
    for (const Rock& rock : rocks) {
        const std::string name = "rock" + std::to_string(index++);
        build.Box(name, rock.base, rock.size, kRock, kRockSide);
        // A lighter cap stone makes the block read as a boulder rather than a crate.
        build.Box(name + "Cap", rock.base + vec3{0.1f * rock.size.x, rock.size.y, -0.05f * rock.size.z},
                  vec3{0.6f * rock.size.x, 0.35f * rock.size.y, 0.6f * rock.size.z}, Lighter(kRock, 0.15f), kRockSide);
    }
}

void BuildArena(Scene& scene, SceneObject& area) {
    SceneObject& arena = area.AddChild<SceneObject>("Arena");
    WorldShapeBuilder build(scene, arena);
    BuildGround(build);
    BuildJungleEdge(build);
    BuildRocks(build);
}

vec3 HeadPoint(const DinoInfo& info) {
    glm::vec2 head{0.0f, info.figure.Top()};
    for (const FigurePart& part : info.figure.parts) {
        if (part.kind == FigurePartKind::Head) head = part.offset;
    }
    const float length = info.figure.worldLength * info.battleScale;
    const float facing = info.rotOffset.y > 90.0f || info.rotOffset.y < -90.0f ? -1.0f : 1.0f;
    return vec3(head.x * facing * length, head.y * length, 0.0f);
}

void BuildEnemies(Scene& scene, BattleManager& battle, SceneObject& enemySpot) {
    for (const DinoInfo& info : scene.content.enemies.enemies) {
        SceneObject& enemy = enemySpot.AddChild<SceneObject>("Enemy" + info.dinoName);
        Dinosaur& dino = enemy.AddComponent<Dinosaur>(scene, info, true);
        SceneObject& model = enemy.AddChild<SceneObject>("Model");
        model.localEulerAngles = info.rotOffset;
        model.localScale = vec3(info.battleScale);
        dino.dinoAnim = &model;
        // Specials leave from the head. The marker is the model's sibling, so the model's turn does not
        // move it: the head, ahead of the body in the figure, lies towards -x for an enemy facing the player.
        SceneObject& hitPoint = enemy.AddChild<SceneObject>("DamageFollow");
        hitPoint.localPosition = HeadPoint(info);
        dino.damageFollowTransform = &hitPoint;
        // Each is activated only when chosen for a battle.
        enemy.SetActive(false);
        battle.enemyDinosaurs.push_back(&dino);
    }
}

// One pooled burst per distinct effect name of the content, built from one component.
class HitEffectPools {
public:
    HitEffectPools(Scene& scene, HitEffects& effects, SceneObject& storage)
        : scene_(scene), effects_(effects), storage_(storage) {}

    void Register(const std::string& name, HitEffectStyle style, Color color, Color rimColor, float radius,
                  bool takesAttackerColor, int preload) {
        if (name.empty() || scene_.pool.TotalCount(name) > 0) return;
        Scene* scene = &scene_;
        HitEffects* effects = &effects_;
        scene_.pool.RegisterItem(name, storage_, preload,
                                 [=](SceneObject& storage) -> SceneObject& {
                                     SceneObject& item = storage.AddChild<SceneObject>(name);
                                     HitEffect& effect = item.AddComponent<HitEffect>(*scene, *effects, style);
                                     effect.color = color;
                                     effect.rimColor = rimColor;
                                     effect.radius = radius;
                                     effect.takesAttackerColor = takesAttackerColor;
                                     return item;
                                 });
    }

    void RegisterKind(const DinoInfo& info) {
        // Coloured afresh from the attacker at every spawn.
        Register(info.basicAttackParticle, HitEffectStyle::Impact, palette::kText, palette::kText, kImpactRadius, true,
                 kImpactPreload);
        for (const AbilityInfo& ability : info.abilities) {
            const Color fill = Lighter(ability.backgroundColor, 0.25f);
            const Color rim = Lighter(ability.borderColor, 0.5f);
            Register(ability.abilityUseParticle, HitEffectStyle::Cast, fill, rim, kCastRadius, false, kSpecialPreload);
            Register(ability.abilityHitParticle, HitEffectStyle::Blast, fill, rim, kBlastRadius, false,
                     kSpecialPreload);
        }
    }

private:
    Scene& scene_;
    HitEffects& effects_;
    SceneObject& storage_;
};

void BuildHitEffects(Scene& scene, SceneObject& area) {
    HitEffects& effects = area.AddComponent<HitEffects>();
    scene.hitEffects = &effects;
    SceneObject& storage = area.AddChild<SceneObject>("HitEffects");
    int kinds = 0;
    int specials = 0;
    for (const auto* list : {&scene.content.dinosaurs.dinosaurs, &scene.content.enemies.enemies}) {
        for (const DinoInfo& info : *list) {
            ++kinds;
            specials += static_cast<int>(info.abilities.size());
        }
    }
    effects.Reserve(kinds * kImpactPreload + 2 * specials * kSpecialPreload);
    // The raptor's first special is a slash wave along the ground, built before the bursts take its name.
    BuildGroundSlashPool(scene, storage, std::string(GroundSlash::kPoolItem));
    HitEffectPools pools(scene, effects, storage);
    for (const DinoInfo& info : scene.content.dinosaurs.dinosaurs) pools.RegisterKind(info);
    for (const DinoInfo& info : scene.content.enemies.enemies) pools.RegisterKind(info);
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
    battle.battleCam->fieldOfView = kCameraFieldOfView;
    battle.battleCam->enabled = false;

    BuildArena(scene, area);

    SceneObject& playerSpot = area.AddChild<SceneObject>("playerDinoSpawn");
    playerSpot.localPosition = kPlayerSpot;
    // The spots stay unturned: each model turns itself to face its foe (rotOffset), and a turned spot
    // would swing the content's posOffset and the head marker of its dinosaur round with it.
    playerSpot.localScale = vec3(kCombatantScale);
    battle.playerDinoSpawn = &playerSpot;
    SceneObject& enemySpot = area.AddChild<SceneObject>("enemyDinoSpawn");
    enemySpot.localPosition = kEnemySpot;
    enemySpot.localScale = vec3(kCombatantScale);
    battle.enemyDinoSpawn = &enemySpot;
    BuildEnemies(scene, battle, enemySpot);

    SceneObject& backdrop = area.AddChild<SceneObject>("battleTapArea");
    engine::BoxCollider& collider = backdrop.AddComponent<engine::BoxCollider>(scene.physics, scene.layers.IndexOf("Battle"));
    collider.center = kBackdropCenter;
    collider.size = kBackdropSize;

    BuildHitEffects(scene, area);
}

}  // namespace tarvokan
