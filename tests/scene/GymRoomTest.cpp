/*
 * Checks that the built gym room agrees with the canvas layout laid over it: where the floor can
 * be touched, where its edges fall and where the equipment stands. The tests project world points
 * to the canvas with the gym camera, or cast rays the other way, and compare the result with the
 * free band between header and cards. Canvas y grows downwards on a canvas 1080 wide, so a smaller
 * y is higher up and farther into the room.
 */
#include "scene/GymRoomBuilder.h"

#include <gtest/gtest.h>

#include "core/GameplayManager.h"
#include "engine/WorldShape.h"
#include "harness/TestGame.h"

namespace tarvokan {
namespace {

using harness::TestGame;

// The top of the gym world on the canvas (below the header and the experience bar) and its bottom
// (where the gym cards begin).
constexpr float kGymAreaTop = 300.0f;
constexpr float kGymAreaBottom = 1300.0f;

const engine::Camera& GymCamera(const TestGame& game) { return *game.scene().gameplayManager->mainCam; }

// Casts a ray from the camera through the canvas point against the Gym layer alone, so colliders
// on other layers neither count nor block it.
bool HitsGym(TestGame& game, glm::vec2 canvasPoint) {
    Scene& scene = game.scene();
    const engine::Ray ray = GymCamera(game).ScreenPointToRay(canvasPoint);
    return scene.physics.Raycast(ray, INFINITY, scene.layers.Mask("Gym"), nullptr);
}

TEST(GymRoom, TheFloorColliderIsHitThroughTheGymAreaAndMissedAboveTheRoom) {
    TestGame game;
    game.Start();
    for (const glm::vec2 point : {glm::vec2{540.0f, 800.0f}, glm::vec2{100.0f, 700.0f}, glm::vec2{980.0f, 1100.0f},
                                  glm::vec2{540.0f, 400.0f}}) {
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.y);
        EXPECT_TRUE(HitsGym(game, point));
    }
    // Both points lie above kGymAreaTop, at y 100 and 250 against 300, where a tap must not reach
    // the floor.
    EXPECT_FALSE(HitsGym(game, {540.0f, 100.0f}));
    EXPECT_FALSE(HitsGym(game, {540.0f, 250.0f}));
}

TEST(GymRoom, ATouchOnTheFloorIsAWorldHitForTheGameplayManager) {
    TestGame game;
    game.Start();
    Scene& scene = game.scene();
    const engine::Touch touch{0, glm::vec2{540.0f, 800.0f}, glm::vec2{0.0f}, engine::TouchPhase::Began};
    // No full frame is run here, so the touch is passed through the UI events by hand before the
    // manager is asked about it.
    scene.input.BeginFrame();
    scene.input.SetTouches(&touch, 1);
    scene.uiEvents->Process(scene.input);
    EXPECT_TRUE(scene.gameplayManager->RaycastTouchPosition(GymCamera(game), scene.layers.Mask("Gym")));
}

TEST(GymRoom, TheWholeFloorFitsBetweenTheExperienceBarAndTheGymCards) {
    TestGame game;
    game.Start();
    const engine::Camera& camera = GymCamera(game);
    const float w = kGymFloorHalfWidth;
    const float d = kGymFloorHalfDepth;
    // Positive z is the far edge, which appears higher on the canvas, so it is held to the top
    // limit and the near edge to the bottom one.
    const glm::vec2 farLeft = camera.WorldToScreen({-w, 0.0f, d});
    const glm::vec2 farRight = camera.WorldToScreen({w, 0.0f, d});
    const glm::vec2 nearLeft = camera.WorldToScreen({-w, 0.0f, -d});
    const glm::vec2 nearRight = camera.WorldToScreen({w, 0.0f, -d});
    EXPECT_GE(farLeft.y, kGymAreaTop);
    EXPECT_LE(nearLeft.y, kGymAreaBottom);
    // The far edge is inside the canvas, so jungle shows past the corners; the near edge spans it.
    EXPECT_GT(farLeft.x, 0.0f);
    EXPECT_LT(farRight.x, 1080.0f);
    EXPECT_LT(nearLeft.x, 40.0f);
    EXPECT_GT(nearRight.x, 1040.0f);
}

TEST(GymRoom, EachGymAreaSitsInItsCornerAndLeavesTheMiddleOpen) {
    TestGame game;
    game.Start();
    engine::SceneObject* room = game.scene().world->FindChild("GymRoom");
    ASSERT_NE(room, nullptr);
    const engine::Camera& camera = GymCamera(game);
    struct Area {
        const char* name;
        bool left;
        bool top;
    };
    const float middleX = 540.0f;
    // Projected from the floor's centre and not taken as halfway between the two limits, since the
    // slanted view need not put it there.
    const float middleY = camera.WorldToScreen(glm::vec3{0.0f}).y;
    for (const Area& area : {Area{"HealthArea", true, true}, Area{"AttackArea", false, true},
                             Area{"SpecialArea", true, false}, Area{"IncomeArea", false, false}}) {
        SCOPED_TRACE(area.name);
        engine::SceneObject* object = room->FindChild(area.name);
        ASSERT_NE(object, nullptr);
        const glm::vec2 screen = camera.WorldToScreen(object->WorldPosition());
        // Comparing the two truth values tests both directions: AttackArea has left false, so its
        // x must be 540 or more.
        EXPECT_EQ(screen.x < middleX, area.left);
        EXPECT_EQ(screen.y < middleY, area.top);
        EXPECT_GT(screen.y, kGymAreaTop);
        EXPECT_LT(screen.y, kGymAreaBottom);
    }
    // Nothing of the equipment stands in the middle of the floor, where the dinosaurs live.
    for (engine::WorldShape* shape : game.scene().worldShapes.All()) {
        if (shape->drawOrder == 0) continue;
        const glm::vec3 position = shape->Owner().WorldPosition();
        const glm::vec3 size = shape->WorldSize();
        // True when the shape's box overlaps the square from -1 to 1 around the origin on both
        // axes. At x 2 a width of 1.5 stays clear, as 2 is not below 1.75, while a width of 3
        // reaches in, as 2 is below 2.5.
        const bool coversMiddle =
            std::abs(position.x) < 1.0f + size.x * 0.5f && std::abs(position.z) < 1.0f + size.z * 0.5f;
        // Shapes longer than 8 on either axis are excused, as they run across the room and do not
        // stand in it.
        const bool spansTheRoom = size.x > 8.0f || size.z > 8.0f;
        EXPECT_FALSE(coversMiddle && !spansTheRoom) << shape->Owner().Name();
    }
}

}  // namespace
}  // namespace tarvokan
