#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan::engine {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(actual[axis], expected[axis], 1e-4f) << what << " axis " << axis;
}

// The world point of a local point, by the definition: parent position + parent rotation * (parent
// scale * local position), applied up the chain with the camera's Euler convention.
glm::vec3 Reference(const SceneObject& object) {
    glm::vec3 point = object.localPosition;
    for (const SceneObject* parent = object.Parent(); parent != nullptr; parent = parent->Parent()) {
        point = parent->localPosition + RotationFromEuler(parent->localEulerAngles) * (parent->localScale * point);
    }
    return point;
}

class SceneObjectTransform : public ::testing::Test {
protected:
    ObjectRegistry registry;
    SceneObject root{registry, "root"};
};

TEST_F(SceneObjectTransform, ChildOfAParentTurnedAQuarterAboutTheVerticalGoesRoundWithIt) {
    SceneObject& parent = root.AddChild<SceneObject>("parent");
    parent.localPosition = {1.0f, 0.0f, 0.0f};
    parent.localEulerAngles = {0.0f, 90.0f, 0.0f};
    parent.localScale = glm::vec3{2.0f};
    SceneObject& child = parent.AddChild<SceneObject>("child");
    child.localPosition = {1.0f, 0.5f, 0.0f};
    // +x turns to -z (the camera's positive yaw turns right), scaled by 2; up stays up.
    ExpectNear(child.WorldPosition(), {1.0f, 1.0f, -2.0f}, "position");
    ExpectNear(child.WorldScale(), glm::vec3{2.0f}, "scale");
    ExpectNear(child.WorldRotation() * glm::vec3{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, "right axis");

    // Placing it back in the world gives the local position it came from.
    child.SetWorldPosition({1.0f, 3.0f, -4.0f});
    ExpectNear(child.localPosition, {2.0f, 1.5f, 0.0f}, "local after SetWorldPosition");
    ExpectNear(child.WorldPosition(), {1.0f, 3.0f, -4.0f}, "round trip");
}

TEST_F(SceneObjectTransform, DeepChainsAgreeWithTheDefinitionAndTheCameraMatrix) {
    struct Level {
        glm::vec3 position;
        glm::vec3 euler;
        glm::vec3 scale;
    };
    const Level levels[] = {
        {{0.5f, -1.0f, 2.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {{1.0f, 2.0f, 3.0f}, {30.0f, 45.0f, 10.0f}, {2.0f, 0.5f, 1.5f}},
        {{-2.0f, 0.0f, 1.0f}, {0.0f, 180.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {{0.0f, 1.0f, 0.0f}, {-20.0f, 0.0f, 75.0f}, {0.8f, 0.8f, 0.8f}},
        {{0.3f, 0.2f, -0.1f}, {0.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 1.0f}},
    };
    SceneObject* object = &root;
    glm::vec3 scale{1.0f};
    for (const Level& level : levels) {
        object = &object->AddChild<SceneObject>("level");
        object->localPosition = level.position;
        object->localEulerAngles = level.euler;
        object->localScale = level.scale;
        scale *= level.scale;
        ExpectNear(object->WorldPosition(), Reference(*object), "position");
        ExpectNear(object->WorldScale(), scale, "scale");
    }
    // The world rotation is the chain's rotations in turn, the same as the camera's matrices multiplied.
    glm::mat3 rotation{1.0f};
    for (const Level& level : levels) rotation = rotation * RotationFromEuler(level.euler);
    const glm::mat3 fromQuat = glm::mat3_cast(object->WorldRotation());
    for (int column = 0; column < 3; ++column) ExpectNear(fromQuat[column], rotation[column], "rotation column");

    // A changed angle is seen at once, though its rotation is kept between calls.
    const glm::vec3 before = object->WorldPosition();
    object->Parent()->localEulerAngles.y += 90.0f;
    ExpectNear(object->WorldPosition(), Reference(*object), "after turning a parent");
    EXPECT_NE(object->WorldPosition(), before);

    object->SetWorldPosition({4.0f, -3.0f, 2.0f});
    ExpectNear(object->WorldPosition(), {4.0f, -3.0f, 2.0f}, "SetWorldPosition under turned parents");
}

TEST_F(SceneObjectTransform, UnturnedChainsAddUpExactlyAndFlatParentsKeepTheOldValue) {
    SceneObject& parent = root.AddChild<SceneObject>("parent");
    parent.localPosition = {3.0f, 4.0f, 5.0f};
    parent.localScale = {2.0f, 0.0f, 1.0f};
    SceneObject& child = parent.AddChild<SceneObject>("child");
    child.localPosition = {1.0f, 7.0f, -1.0f};
    EXPECT_EQ(child.WorldPosition(), glm::vec3(5.0f, 4.0f, 4.0f));
    child.SetWorldPosition({9.0f, 100.0f, 0.0f});
    // y cannot be reached through a scale of zero: the old local value stays.
    EXPECT_EQ(child.localPosition, glm::vec3(3.0f, 7.0f, -5.0f));

    parent.localEulerAngles = {0.0f, 0.0f, 90.0f};
    child.SetWorldPosition({3.0f, 10.0f, 0.0f});
    // Turned a quarter about z, the world's y is the parent's x: x takes the move, the flat y keeps its value.
    EXPECT_NEAR(child.localPosition.x, 3.0f, 1e-5f);
    EXPECT_EQ(child.localPosition.y, 7.0f);
    EXPECT_NEAR(child.localPosition.z, -5.0f, 1e-5f);
}

TEST_F(SceneObjectTransform, AWidgetsAngleTurnsOnlyItsOwnDrawing) {
    Widget& panel = root.AddChild<Image>("panel");
    panel.localPosition = {100.0f, 200.0f, 0.0f};
    panel.localEulerAngles.z = 45.0f;
    Widget& icon = panel.AddChild<Image>("icon");
    icon.localPosition = {10.0f, 0.0f, 0.0f};
    icon.localEulerAngles.z = 10.0f;
    EXPECT_EQ(icon.WorldPosition(), glm::vec3(110.0f, 200.0f, 0.0f));
    ExpectNear(glm::eulerAngles(icon.WorldRotation()), {0.0f, 0.0f, glm::radians(10.0f)}, "widget rotation");
}

}  // namespace
}  // namespace tarvokan::engine
