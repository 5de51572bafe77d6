/*
 * Checks ray casts against box colliders: layer masks, nearest hit, active and enabled state,
 * scaled transforms, and rays built from a camera. Colliders sit on scene objects and join a
 * shared world when constructed, leaving it when destroyed, so the fixture keeps them separate
 * from the objects they are attached to. Layer names turn into indices on first use, and a cast
 * selects layers by a bit mask. The last tests cover the limit on layer names and that casting
 * does not allocate.
 */
#include "engine/Physics.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "engine/Camera.h"

namespace tarvokan::engine {
namespace {

// Passed as the maximum distance where reach should not matter.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class PhysicsTest : public ::testing::Test {
protected:
    // Registers the layer name if it is new. The returned reference stays valid when more boxes
    // are added, because the vector holds pointers and the colliders themselves do not move.
    BoxCollider& AddBox(const char* name, glm::vec3 position, glm::vec3 size, std::string_view layer) {
        SceneObject& object = root.AddChild<SceneObject>(name);
        object.localPosition = position;
        colliders.push_back(std::make_unique<BoxCollider>(object, world, layers.IndexOf(layer)));
        colliders.back()->size = size;
        return *colliders.back();
    }

    static Ray Down(glm::vec3 from) { return Ray{from, {0.0f, -1.0f, 0.0f}}; }

    ObjectRegistry registry;
    PhysicsWorld world;
    LayerNames layers;
    SceneObject root{registry, "root"};
    // Declared last and so destroyed first, while the world the colliders must leave and the
    // objects they sit on still exist.
    std::vector<std::unique_ptr<BoxCollider>> colliders;
};

TEST_F(PhysicsTest, RayHitsABoxOnlyWhenItsLayerIsInTheMask) {
    // One unit thick and centred at y -0.5, so its top face lies at y 0. A ray from y 10 then
    // travels exactly 10.
    BoxCollider& floor = AddBox("floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, "Floor");
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Down({2.0f, 10.0f, 3.0f}), kInfinity, layers.Mask("Floor"), &hit));
    EXPECT_EQ(hit.collider, &floor);
    EXPECT_FLOAT_EQ(hit.distance, 10.0f);
    EXPECT_EQ(hit.point, glm::vec3(2.0f, 0.0f, 3.0f));
    EXPECT_FALSE(world.Raycast(Down({2.0f, 10.0f, 3.0f}), kInfinity, layers.Mask("UI"), &hit));
    // The hit output is optional, and a mask with all bits set accepts every layer.
    EXPECT_TRUE(world.Raycast(Down({2.0f, 10.0f, 3.0f}), kInfinity, ~0u, nullptr));
    // Off the edge, pointing away, or out of reach: no hit.
    EXPECT_FALSE(world.Raycast(Down({11.0f, 10.0f, 0.0f}), kInfinity, ~0u, nullptr));
    EXPECT_FALSE(world.Raycast(Ray{{0.0f, 10.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, kInfinity, ~0u, nullptr));
    EXPECT_FALSE(world.Raycast(Down({0.0f, 10.0f, 0.0f}), 9.5f, ~0u, nullptr));
    // The reach is inclusive: a box exactly 10 away is hit with a maximum of 10, while 9.5 above
    // falls short.
    EXPECT_TRUE(world.Raycast(Down({0.0f, 10.0f, 0.0f}), 10.0f, ~0u, nullptr));
}

TEST_F(PhysicsTest, TheNearestBoxWinsWhateverTheOrderTheyWereMadeIn) {
    // The farther box is made first. The forward ray must pick the second one made and the
    // backward ray the first, so neither creation order nor its reverse can pass. Both distances
    // are 9: from 0 to the face at 9, and from 30 to the face at 21.
    BoxCollider& far = AddBox("far", {0.0f, 0.0f, 20.0f}, glm::vec3{2.0f}, "Dino");
    BoxCollider& near = AddBox("near", {0.0f, 0.0f, 10.0f}, glm::vec3{2.0f}, "Dino");
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, kInfinity, ~0u, &hit));
    EXPECT_EQ(hit.collider, &near);
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);
    ASSERT_TRUE(world.Raycast(Ray{{0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, -1.0f}}, kInfinity, ~0u, &hit));
    EXPECT_EQ(hit.collider, &far);
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);
}

TEST_F(PhysicsTest, InactiveObjectsAndDisabledCollidersAreIgnored) {
    BoxCollider& front = AddBox("front", {0.0f, 0.0f, 5.0f}, glm::vec3{1.0f}, "Dino");
    BoxCollider& back = AddBox("back", {0.0f, 0.0f, 10.0f}, glm::vec3{1.0f}, "Dino");
    const Ray ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    RaycastHit hit;
    front.Owner().SetActive(false);
    ASSERT_TRUE(world.Raycast(ray, kInfinity, ~0u, &hit));
    EXPECT_EQ(hit.collider, &back);
    // Restored before the collider is disabled, so that each way of hiding the box is tested
    // alone.
    front.Owner().SetActive(true);
    front.enabled = false;
    ASSERT_TRUE(world.Raycast(ray, kInfinity, ~0u, &hit));
    EXPECT_EQ(hit.collider, &back);
    // An inactive parent hides the whole subtree.
    root.SetActive(false);
    EXPECT_FALSE(world.Raycast(ray, kInfinity, ~0u, &hit));
}

TEST_F(PhysicsTest, TheWorldBoxFollowsScaleAndCenter) {
    SceneObject& parent = root.AddChild<SceneObject>("parent");
    parent.localPosition = {0.0f, 1.0f, 0.0f};
    // A mirrored axis still makes a box of positive size.
    parent.localScale = {-2.0f, 3.0f, 2.0f};
    SceneObject& child = parent.AddChild<SceneObject>("child");
    child.localPosition = {1.0f, 0.0f, 0.0f};
    // A local on the stack, destroyed at the end of the test body before the fixture's world and
    // objects.
    BoxCollider box(child, world, layers.IndexOf("Gym"));
    box.center = {0.0f, 1.0f, 0.0f};
    box.size = {1.0f, 2.0f, 1.0f};
    // World centre (-2, 1 + 3, 0); half extents (1, 3, 1): x spans -3..-1 and y 1..7.
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Down({-2.0f, 10.0f, 0.0f}), kInfinity, ~0u, &hit));
    // The top of the box is at y 7, and 10 - 7 leaves 3.
    EXPECT_FLOAT_EQ(hit.distance, 3.0f);
    EXPECT_TRUE(world.Raycast(Down({-2.9f, 10.0f, 0.0f}), kInfinity, ~0u, &hit));
    EXPECT_FALSE(world.Raycast(Down({-3.5f, 10.0f, 0.0f}), kInfinity, ~0u, &hit));
    // This ray would hit if the negative scale were ignored, as the box would then span x 1..3.
    EXPECT_FALSE(world.Raycast(Down({2.0f, 10.0f, 0.0f}), kInfinity, ~0u, &hit));
}

TEST_F(PhysicsTest, ARayStartingInsideABoxDoesNotHitIt) {
    // Reaches from -5 to 5 on each axis, so the ray starts at its centre. Were its far side
    // counted, it would be found at 5, ahead of the wall at 7.5.
    AddBox("room", glm::vec3{0.0f}, glm::vec3{10.0f}, "Gym");
    BoxCollider& wall = AddBox("wall", {0.0f, 0.0f, 8.0f}, glm::vec3{1.0f}, "Gym");
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Ray{glm::vec3{0.0f}, {0.0f, 0.0f, 1.0f}}, kInfinity, ~0u, &hit));
    EXPECT_EQ(hit.collider, &wall);
}

TEST_F(PhysicsTest, CollidersLeaveTheWorldWhenDestroyed) {
    AddBox("box", {0.0f, 0.0f, 5.0f}, glm::vec3{1.0f}, "Dino");
    EXPECT_EQ(world.ColliderCount(), 1);
    // Destroys the colliders but not their scene objects, so the miss below is due to the
    // colliders having left the world.
    colliders.clear();
    EXPECT_EQ(world.ColliderCount(), 0);
    EXPECT_FALSE(world.Raycast(Ray{glm::vec3{0.0f}, {0.0f, 0.0f, 1.0f}}, kInfinity, ~0u, nullptr));
}

TEST_F(PhysicsTest, ATapOnTheScreenFindsTheFloorThroughTheCamera) {
    BoxCollider& floor = AddBox("floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, "Floor");
    AddBox("dino", {0.0f, 1.0f, 0.0f}, glm::vec3{2.0f}, "Dino");
    SceneObject& eye = root.AddChild<SceneObject>("camera");
    eye.localPosition = {0.0f, 10.0f, -10.0f};
    // Pitched 45 degrees down from 10 up and 10 back, the line of sight passes through the origin.
    eye.localEulerAngles = {45.0f, 0.0f, 0.0f};
    const Camera camera(eye);
    // Through the middle of the screen the camera looks at the dinosaur standing at the origin.
    RaycastHit hit;
    // The dinosaur's box lies in the way, but the mask leaves it out and the ray goes on to the
    // floor.
    ASSERT_TRUE(world.Raycast(camera.ScreenPointToRay({540.0f, 960.0f}), kInfinity, layers.Mask("Floor"), &hit));
    EXPECT_EQ(hit.collider, &floor);
    EXPECT_NEAR(hit.point.x, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 0.0f, 1e-4f);
    // With all layers in play the ray enters the dinosaur's box at (0, 1, -1), before it gets to
    // the floor.
    ASSERT_TRUE(world.Raycast(camera.ScreenPointToRay({540.0f, 960.0f}), kInfinity, ~0u, &hit));
    EXPECT_NE(hit.collider, &floor);
    // The sky above the floor's far edge misses everything.
    EXPECT_FALSE(world.Raycast(camera.ScreenPointToRay({540.0f, 0.0f}), kInfinity, ~0u, &hit));
}

TEST(PhysicsLayerTest, NamesKeepTheirIndexAndRunOutAfterThirtyTwo) {
    LayerNames layers;
    EXPECT_EQ(layers.IndexOf("Floor"), 0);
    EXPECT_EQ(layers.IndexOf("Dino"), 1);
    EXPECT_EQ(layers.IndexOf("Floor"), 0);
    EXPECT_EQ(layers.Mask("Dino"), 2u);
    EXPECT_EQ(layers.Find("Missing"), -1);
    // Fills the remaining slots, 2 to 31, so each name's number equals its index. That holds only
    // because the failed lookup above did not use up a slot.
    for (int i = 2; i < LayerNames::kMaxLayers; ++i) layers.IndexOf("layer" + std::to_string(i));
    EXPECT_EQ(layers.Mask("layer31"), 1u << 31);
    // A full table refuses new names with -1, and the mask for such a name is 0, which selects no
    // layer.
    EXPECT_EQ(layers.IndexOf("one too many"), -1);
    EXPECT_EQ(layers.Mask("one too many"), 0u);
    EXPECT_EQ(layers.Count(), LayerNames::kMaxLayers);
}

TEST_F(PhysicsTest, RaycastsDoNotAllocate) {
    // Boxes 0.8 wide at x 0 to 15, each centred on a whole number where a ray will pass.
    for (int i = 0; i < 16; ++i) AddBox("box", {static_cast<float>(i), 0.0f, 5.0f}, glm::vec3{0.8f}, "Dino");
    const std::uint32_t mask = layers.Mask("Dino");
    int hits = 0;
    // Names and boxes are set up beforehand, so only the casts are measured.
    const testing::AllocationScope scope;
    for (int i = 0; i < 100; ++i) {
        RaycastHit hit;
        if (world.Raycast(Ray{{static_cast<float>(i % 20), 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, kInfinity, mask, &hit)) {
            ++hits;
        }
    }
    EXPECT_EQ(scope.Allocations(), 0);
    // The rays cycle through x 0 to 19 five times, and 16 of each 20 meet a box: 5 * 16 = 80.
    // Checking the count shows that the casts did real work.
    EXPECT_EQ(hits, 80);
}

}  // namespace
}  // namespace tarvokan::engine
