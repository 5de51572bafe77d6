#include "scene/GymRoomBuilder.h"

#include <string>

#include "core/GameplayManager.h"
#include "core/TouchCameraController.h"
#include "engine/WorldShape.h"
#include "scene/GymEquipmentBuilder.h"
#include "scene/GymRoomLayout.h"
#include "scene/Palette.h"
#include "scene/WorldShapeBuilder.h"

namespace tarvokan {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::WorldShape;
using engine::WorldShapeKind;
using glm::vec3;
using namespace gym_room_layout;

// The room's shapes, with the soft shadows under the things standing on its mats.
class RoomBuilder : public WorldShapeBuilder {
public:
    using WorldShapeBuilder::WorldShapeBuilder;

    // A soft dark patch on the floor under something standing.
    void Shadow(const std::string& name, vec3 center, float diameterX, float diameterZ, int order = kOnMatOrder) {
        Disc(name, center + vec3{0.08f, 0.0f, -0.06f}, diameterX, diameterZ, kShadow, order);
    }
};

SceneObject& AddArea(SceneObject& room, const std::string& name, vec3 center) {
    SceneObject& area = room.AddChild<SceneObject>(name);
    area.localPosition = center;
    return area;
}

void BuildFloor(Scene& scene, SceneObject& room) {
    RoomBuilder build(scene, room);
    const float w = kGymFloorHalfWidth;
    const float d = kGymFloorHalfDepth;
    // The sand darkens in two steps towards the walls, under their shade: opaque bands rather than
    // translucent shade, and bands rather than nested quads, since the software renderer pays for
    // every pixel blended or drawn twice.
    const float band = 0.25f;
    const Color bandColors[2] = {Darker(palette::kSand, 0.88f), Darker(palette::kSand, 0.94f)};
    for (int step = 0; step < 2; ++step) {
        const float outerW = w - band * static_cast<float>(step);
        const float outerD = d - band * static_cast<float>(step);
        const float middle = band * 0.5f;
        const std::string suffix = std::to_string(step);
        const Color color = bandColors[step];
        build.Quad("floorBandBack" + suffix, vec3{0.0f, 0.0f, outerD - middle}, 2.0f * outerW, band, color,
                   kFloorEdgeOrder);
        build.Quad("floorBandFront" + suffix, vec3{0.0f, 0.0f, -outerD + middle}, 2.0f * outerW, band, color,
                   kFloorEdgeOrder);
        build.Quad("floorBandLeft" + suffix, vec3{-outerW + middle, 0.0f, 0.0f}, band, 2.0f * (outerD - band), color,
                   kFloorEdgeOrder);
        build.Quad("floorBandRight" + suffix, vec3{outerW - middle, 0.0f, 0.0f}, band, 2.0f * (outerD - band), color,
                   kFloorEdgeOrder);
    }
    WorldShape& floor = build.Quad("floor", vec3{0.0f}, 2.0f * (w - 2.0f * band), 2.0f * (d - 2.0f * band),
                                   palette::kSand, kFloorOrder);
    floor.lineSpacing = 1.0f;
    floor.lineWidth = 0.05f;
    floor.lineColor = palette::kSandLine;

    // The collider a tap on the gym hits: a thin slab just under the sand, as wide as the whole floor.
    engine::BoxCollider& collider =
        floor.Owner().AddComponent<engine::BoxCollider>(scene.physics, scene.layers.IndexOf("Gym"));
    collider.center = vec3{0.0f, -0.05f, 0.0f};
    collider.size = vec3{2.0f * w, 0.1f, 2.0f * d};
}

void BuildWalls(Scene& scene, SceneObject& room) {
    SceneObject& walls = room.AddChild<SceneObject>("Walls");
    RoomBuilder build(scene, walls);
    const float w = kGymFloorHalfWidth;
    const float d = kGymFloorHalfDepth;
    const float t = kWallThickness;
    const float outerWidth = 2.0f * (w + t);
    build.Box("backWall", vec3{0.0f, 0.0f, d + t * 0.5f}, vec3{outerWidth, kWallHeight, t}, kWallTop, kWallSide);
    build.Box("frontWall", vec3{0.0f, 0.0f, -d - t * 0.5f}, vec3{outerWidth, kWallHeight, t}, kWallTop, kWallSide);
    build.Box("leftWall", vec3{-w - t * 0.5f, 0.0f, 0.0f}, vec3{t, kWallHeight, 2.0f * d}, kWallTop, kWallSide);
    build.Box("rightWall", vec3{w + t * 0.5f, 0.0f, 0.0f}, vec3{t, kWallHeight, 2.0f * d}, kWallTop, kWallSide);
    // Posts at the corners and halfway along the back, a shade lighter, so the walls read as built.
    const Color postTop = Lighter(kWallTop, 0.15f);
    const float postSize = t + 0.12f;
    const float postHeight = kWallHeight + 0.15f;
    const vec3 posts[] = {{-w - t * 0.5f, 0.0f, d + t * 0.5f},
                          {w + t * 0.5f, 0.0f, d + t * 0.5f},
                          {-w - t * 0.5f, 0.0f, -d - t * 0.5f},
                          {w + t * 0.5f, 0.0f, -d - t * 0.5f},
                          {0.0f, 0.0f, d + t * 0.5f}};
    int index = 0;
    for (const vec3& post : posts) {
        build.Box("post" + std::to_string(index++), post, vec3{postSize, postHeight, postSize}, postTop, kWallSide);
    }

    // Lanterns on the far posts warm the room: each glows and throws a pool of light inwards.
    const Color flame = kLanternFlame;
    const Color glow = kLanternGlow;
    struct Lantern {
        vec3 post;
        vec3 towardsRoom;
    };
    const Lantern lanterns[] = {
        {posts[0], {0.9f, 0.0f, -0.9f}}, {posts[4], {0.0f, 0.0f, -1.0f}}, {posts[1], {-0.9f, 0.0f, -0.9f}}};
    index = 0;
    for (const Lantern& lantern : lanterns) {
        const std::string name = "lantern" + std::to_string(index++);
        const vec3 top = lantern.post + vec3{0.0f, postHeight, 0.0f};
        build.Disc(name + "Pool", vec3{lantern.post.x, 0.0f, lantern.post.z} + lantern.towardsRoom * 1.3f, 2.6f, 2.0f,
                   glow.WithAlpha(0.2f), kFloorLightOrder);
        build.Box(name, top, vec3{0.3f, 0.32f, 0.3f}, Lighter(flame, 0.4f), kLanternSide);
        build.Box(name + "Cap", top + vec3{0.0f, 0.32f, 0.0f}, vec3{0.14f, 0.08f, 0.14f}, kIron, kIronDark);
        build.Disc(name + "Halo", top + vec3{0.0f, 0.2f, 0.0f}, 1.1f, 1.1f, glow.WithAlpha(0.22f), kStandingOrder + 1);
    }
}

// HEALTH, far left: a padded mat with a dumbbell and a bench.
void BuildHealthArea(Scene& scene, SceneObject& room, vec3 center) {
    RoomBuilder build(scene, AddArea(room, "HealthArea", center));
    const Color red = palette::kHealth;
    build.Box("mat", vec3{0.0f}, vec3{3.4f, 0.06f, 2.8f}, red, Darker(red, 0.7f), kOnFloorOrder);
    build.Quad("matPanel", vec3{0.0f, 0.061f, 0.0f}, 3.0f, 2.4f, Lighter(red, 0.12f), kOnMatOrder);

    // The dumbbell lies across the front of the mat.
    const float plateX = 0.6f;
    const vec3 dumbbell{0.2f, 0.06f, -0.45f};
    build.Shadow("dumbbellShadow", dumbbell + vec3{0.0f, 0.002f, 0.0f}, 1.9f, 0.8f, kOnMatOrder + 1);
    build.Cylinder("plateLeft", dumbbell + vec3{-plateX, 0.0f, 0.0f}, vec3{0.62f, 0.32f, 0.62f}, kIron, kIronDark);
    build.Cylinder("plateRight", dumbbell + vec3{plateX, 0.0f, 0.0f}, vec3{0.62f, 0.32f, 0.62f}, kIron, kIronDark);
    build.Cylinder("hubLeft", dumbbell + vec3{-plateX, 0.32f, 0.0f}, vec3{0.2f, 0.04f, 0.2f}, kSteel, kSteelDark);
    build.Cylinder("hubRight", dumbbell + vec3{plateX, 0.32f, 0.0f}, vec3{0.2f, 0.04f, 0.2f}, kSteel, kSteelDark);
    build.Box("bar", dumbbell + vec3{0.0f, 0.1f, 0.0f}, vec3{2.0f * plateX - 0.62f, 0.12f, 0.12f}, kSteel, kSteelDark);

    // A bench along the back of the mat: legs, frame and a red cushion.
    const vec3 bench{-0.2f, 0.06f, 0.75f};
    build.Shadow("benchShadow", bench + vec3{0.0f, 0.002f, 0.0f}, 2.3f, 0.9f, kOnMatOrder + 1);
    build.Box("benchLegLeft", bench + vec3{-0.8f, 0.0f, 0.0f}, vec3{0.14f, 0.4f, 0.5f}, kIron, kIronDark);
    build.Box("benchLegRight", bench + vec3{0.8f, 0.0f, 0.0f}, vec3{0.14f, 0.4f, 0.5f}, kIron, kIronDark);
    build.Box("benchCushion", bench + vec3{0.0f, 0.4f, 0.0f}, vec3{2.0f, 0.16f, 0.6f}, Darker(red, 0.85f),
              Darker(red, 0.55f));
    // A kettlebell beside the bench.
    const vec3 kettle{1.25f, 0.06f, 0.55f};
    build.Shadow("kettleShadow", kettle + vec3{0.0f, 0.002f, 0.0f}, 0.6f, 0.5f, kOnMatOrder + 1);
    build.Cylinder("kettlebell", kettle, vec3{0.42f, 0.34f, 0.42f}, kIron, kIronDark);
    build.Box("kettleHandle", kettle + vec3{0.0f, 0.34f, 0.0f}, vec3{0.3f, 0.12f, 0.08f}, kSteelDark, kIronDark);
}

// ATTACK, far right: a round mat under a punching bag hanging from its stand.
void BuildAttackArea(Scene& scene, SceneObject& room, vec3 center) {
    RoomBuilder build(scene, AddArea(room, "AttackArea", center));
    const Color orange = palette::kAttack;
    build.Cylinder("mat", vec3{0.0f}, vec3{3.1f, 0.06f, 2.9f}, orange, Darker(orange, 0.7f), kOnFloorOrder);
    build.Disc("matRing", vec3{0.0f, 0.061f, 0.0f}, 2.5f, 2.3f, Lighter(orange, 0.18f), kOnMatOrder);
    build.Disc("matCentre", vec3{0.0f, 0.062f, 0.0f}, 1.9f, 1.7f, orange, kOnMatOrder + 1);

    // Stand behind the bag: a heavy foot, a post and an arm reaching over the mat's centre.
    const vec3 foot{1.05f, 0.06f, 0.75f};
    build.Shadow("standShadow", foot + vec3{0.0f, 0.003f, 0.0f}, 1.1f, 1.0f, kOnMatOrder + 2);
    build.Box("standFoot", foot, vec3{0.9f, 0.14f, 0.9f}, kIron, kIronDark);
    build.Box("standPost", foot + vec3{0.0f, 0.14f, 0.0f}, vec3{0.18f, 2.7f, 0.18f}, kSteel, kSteelDark);
    build.Box("standArm", vec3{0.5f, 2.72f, 0.4f}, vec3{1.3f, 0.14f, 0.14f}, kSteel, kSteelDark);

    // The bag hangs from the arm by a short chain; dinosaurs hit it and it swings.
    // It swings about the end of the arm, so its object sits there and its parts hang below.
    build.Shadow("bagShadow", vec3{0.0f, 0.064f, 0.3f}, 0.95f, 0.85f, kOnMatOrder + 2);
    constexpr float kPivot = 2.72f;
    SceneObject& bag = build.Parent().AddChild<SceneObject>("punchingBag");
    bag.localPosition = vec3{0.0f, kPivot, 0.3f};
    RoomBuilder bagBuild(scene, bag);
    bagBuild.Box("chain", vec3{0.0f, 2.2f - kPivot, 0.0f}, vec3{0.06f, 0.52f, 0.06f}, kSteelDark, kIronDark);
    // Fixed orders among the bag's parts: as it swings their distances from the camera cross, and the
    // band must stay under the bag and the cap over it.
    bagBuild.Cylinder("bag", vec3{0.0f, 0.55f - kPivot, 0.0f}, vec3{0.8f, 1.55f, 0.8f}, kBagTop,
                      kBagSide, kStandingOrder + 1);
    bagBuild.Cylinder("bagCap", vec3{0.0f, 2.1f - kPivot, 0.0f}, vec3{0.56f, 0.1f, 0.56f}, kBagCapTop,
                      kBagCapSide, kStandingOrder + 2);
    bagBuild.Cylinder("bagBand", vec3{0.0f, 1.25f - kPivot, 0.0f}, vec3{0.84f, 0.14f, 0.84f},
                      kBagBandTop, kBagBandSide);
}

// SPECIAL, near left: a glowing crystal on a round plinth.
void BuildSpecialArea(Scene& scene, SceneObject& room, vec3 center) {
    RoomBuilder build(scene, AddArea(room, "SpecialArea", center));
    const Color purple = palette::kSpecial;
    // The crystal's glow on the sand, as a rug in two rings (opaque: cheaper to draw than blended light).
    build.Disc("glowOuter", vec3{0.0f}, 3.6f, 3.2f, Mix(palette::kSand, purple, 0.22f), kOnFloorOrder);
    build.Disc("glowInner", vec3{0.0f}, 2.8f, 2.5f, Mix(palette::kSand, purple, 0.4f), kOnMatOrder);
    build.Cylinder("plinth", vec3{0.0f}, vec3{2.0f, 0.25f, 1.8f}, kPlinthTop, kPlinthSide,
                   kOnMatOrder + 1);
    build.Disc("plinthInlay", vec3{0.0f, 0.251f, 0.0f}, 1.5f, 1.35f, kPlinthInlay, kOnMatOrder + 2);

    // The crystal: stacked blocks that narrow and lighten towards the tip.
    const Color (&tiers)[3] = kCrystalTiers;
    const vec3 sizes[] = {{0.85f, 0.7f, 0.85f}, {0.58f, 0.6f, 0.58f}, {0.3f, 0.5f, 0.3f}};
    // The tiers share one object, which spins.
    SceneObject& crystal = build.Parent().AddChild<SceneObject>("crystal");
    RoomBuilder crystalBuild(scene, crystal);
    float height = 0.25f;
    for (int tier = 0; tier < 3; ++tier) {
        crystalBuild.Box("crystal" + std::to_string(tier), vec3{0.0f, height, 0.0f}, sizes[tier], tiers[tier],
                         Darker(purple, 0.75f - 0.08f * static_cast<float>(tier)));
        height += sizes[tier].y;
    }
    build.Disc("crystalHalo", vec3{0.0f, height - 0.3f, 0.0f}, 1.3f, 1.3f, Lighter(purple, 0.4f).WithAlpha(0.25f),
               kStandingOrder + 1);
    // Shards around the plinth.
    const vec3 shards[] = {{-1.25f, 0.0f, 0.45f}, {1.2f, 0.0f, -0.35f}, {-0.7f, 0.0f, -1.0f}, {0.9f, 0.0f, 0.9f}};
    int index = 0;
    for (const vec3& shard : shards) {
        const float tall = 0.3f + 0.08f * static_cast<float>(index % 3);
        build.Box("shard" + std::to_string(index++), shard, vec3{0.18f, tall, 0.18f}, tiers[2], Darker(purple, 0.8f));
    }
}

// INCOME, near right: a mine cart heaped with gold on a short track.
void BuildIncomeArea(Scene& scene, SceneObject& room, vec3 center) {
    RoomBuilder build(scene, AddArea(room, "IncomeArea", center));
    const Color gold = palette::kIncome;
    build.Box("mat", vec3{0.0f}, vec3{3.4f, 0.05f, 2.8f}, Darker(gold, 0.92f), Darker(gold, 0.62f), kOnFloorOrder);
    build.Quad("matPanel", vec3{0.0f, 0.051f, 0.0f}, 3.0f, 2.4f, gold, kOnMatOrder);

    // The track bed with its sleepers, a pattern that scrolls while the cart rolls, then two rails.
    WorldShape& track = build.Quad("track", vec3{0.0f, 0.052f, 0.0f}, 3.6f, 1.3f, Darker(gold, 0.72f), kOnMatOrder + 1);
    track.lineSpacing = 0.6f;
    track.lineWidth = 0.22f;
    track.lineColor = kWood;
    track.linesAlongZ = false;
    build.Box("railBack", vec3{0.0f, 0.1f, 0.42f}, vec3{3.6f, 0.07f, 0.09f}, kSteel, kSteelDark, kRailOrder);
    build.Box("railFront", vec3{0.0f, 0.1f, -0.42f}, vec3{3.6f, 0.07f, 0.09f}, kSteel, kSteelDark, kRailOrder);

    // The cart: a wooden body whose dark top reads as its rim around the heap of gold; one object, so
    // it rocks as one.
    build.Shadow("cartShadow", vec3{-0.3f, 0.101f, 0.0f}, 1.8f, 1.3f, kOnMatOrder + 2);
    SceneObject& cartObject = build.Parent().AddChild<SceneObject>("cart");
    cartObject.localPosition = vec3{-0.3f, 0.17f, 0.0f};
    RoomBuilder cartBuild(scene, cartObject);
    cartBuild.Box("cartBody", vec3{0.0f}, vec3{1.4f, 0.7f, 1.05f}, kCartBody, kWood);
    cartBuild.Box("cartLoad", vec3{0.0f, 0.6f, 0.0f}, vec3{1.16f, 0.22f, 0.82f}, Lighter(gold, 0.15f),
                  kCartLoadSide);
    cartBuild.Box("cartNugget", vec3{0.15f, 0.82f, 0.05f}, vec3{0.5f, 0.14f, 0.4f}, Lighter(gold, 0.35f),
                  Darker(gold, 0.85f));
    // Gold spilled beside the track.
    const vec3 nuggets[] = {{1.05f, 0.05f, -0.85f}, {1.3f, 0.05f, -0.6f}, {0.85f, 0.05f, 0.9f}};
    int index = 0;
    for (const vec3& nugget : nuggets) {
        build.Box("nugget" + std::to_string(index++), nugget, vec3{0.2f, 0.12f, 0.16f}, Lighter(gold, 0.2f),
                  Darker(gold, 0.75f));
    }
}

// The jungle past the walls: bushes and leaves where the room leaves the view uncovered.
void BuildJungle(Scene& scene, SceneObject& room) {
    SceneObject& jungle = room.AddChild<SceneObject>("Jungle");
    RoomBuilder build(scene, jungle);
    const Color (&leafTops)[3] = kLeafTops;
    const Color leafSide = kLeafSide;
    struct Bush {
        vec3 position;
        float diameter;
        float height;
    };
    const float w = kGymFloorHalfWidth + kWallThickness;
    const float d = kGymFloorHalfDepth + kWallThickness;
    const Bush bushes[] = {
        {{-w - 0.9f, 0.0f, d + 0.6f}, 2.0f, 0.9f}, {{-w + 1.2f, 0.0f, d + 1.1f}, 1.6f, 0.7f},
        {{-1.6f, 0.0f, d + 1.0f}, 1.5f, 0.6f},     {{1.3f, 0.0f, d + 1.2f}, 1.8f, 0.8f},
        {{w - 1.0f, 0.0f, d + 0.9f}, 1.5f, 0.65f}, {{w + 0.9f, 0.0f, d + 0.4f}, 2.1f, 1.0f},
        {{-w - 1.0f, 0.0f, 2.5f}, 1.7f, 0.8f},     {{w + 1.0f, 0.0f, 2.2f}, 1.8f, 0.85f},
        {{-w - 0.9f, 0.0f, -1.5f}, 1.5f, 0.7f},    {{w + 0.9f, 0.0f, -1.0f}, 1.6f, 0.75f},
    };
    int index = 0;
    for (const Bush& bush : bushes) {
        const std::string name = "bush" + std::to_string(index);
        const Color top = leafTops[index % 3];
        build.Cylinder(name, bush.position, vec3{bush.diameter, bush.height, bush.diameter * 0.9f}, top, leafSide);
        build.Disc(name + "Leaf", bush.position + vec3{-0.15f * bush.diameter, bush.height + 0.01f, 0.1f},
                   bush.diameter * 0.5f, bush.diameter * 0.42f, Lighter(top, 0.12f), kStandingOrder + 1);
        ++index;
    }
}

void FrameGymCamera(Scene& scene) {
    GameplayManager& gameplay = *scene.gameplayManager;
    if (gameplay.mainCam != nullptr) {
        SceneObject& cameraObject = gameplay.mainCam->Owner();
        cameraObject.localPosition = kCameraOffset;
        cameraObject.localEulerAngles = vec3{kCameraPitch, 0.0f, 0.0f};
        gameplay.mainCam->fieldOfView = kCameraFieldOfView;
    }
    if (gameplay.cameraHolder == nullptr) return;
    if (auto* controller = gameplay.cameraHolder->GetComponent<TouchCameraController>()) {
        // The rig may wander half the room either way: far enough to look closely at any area.
        controller->panMin = glm::vec2{-0.5f * kGymFloorHalfWidth, -0.5f * kGymFloorHalfDepth};
        controller->panMax = glm::vec2{0.5f * kGymFloorHalfWidth, 0.5f * kGymFloorHalfDepth};
        controller->floorHeight = 0.0f;
        controller->minFieldOfView = 0.55f * kCameraFieldOfView;
        controller->maxFieldOfView = kCameraFieldOfView;
    }
}

}  // namespace

void BuildGymRoom(Scene& scene) {
    SceneObject& room = scene.world->AddChild<SceneObject>("GymRoom");
    BuildJungle(scene, room);
    BuildFloor(scene, room);
    BuildWalls(scene, room);
    const float areaX = 2.9f;
    const float areaZ = 3.15f;
    BuildHealthArea(scene, room, vec3{-areaX, 0.0f, areaZ});
    BuildAttackArea(scene, room, vec3{areaX, 0.0f, areaZ});
    BuildSpecialArea(scene, room, vec3{-areaX, 0.0f, -areaZ});
    BuildIncomeArea(scene, room, vec3{areaX, 0.0f, -areaZ});
    BuildGymEquipment(scene, room);
    FrameGymCamera(scene);
}

}  // namespace tarvokan
