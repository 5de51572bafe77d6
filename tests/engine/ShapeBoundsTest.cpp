#include <functional>

#include <gtest/gtest.h>

#include "../app/TestWorld.h"
#include "engine/Visibility.h"

namespace tarvokan::engine {
namespace {

// A kept sphere must follow any move of the shape or of a parent, and any change of its size, or a
// still prop would go on answering for where it stood.
TEST(ShapeBounds, KeptSphereFollowsMovesOfTheShapeItsParentsAndItsSize) {
    app::testing::TestWorld world;
    SceneObject& rig = world.root.AddChild<SceneObject>("rig");
    SceneObject& prop = rig.AddChild<SceneObject>("prop");
    WorldShape& shape = prop.AddComponent<WorldShape>(world.shapes, WorldShapeKind::Box);
    shape.size = glm::vec3{1.0f};
    ShapeBounds bounds;
    const auto seen = [&] { return IsShapeVisible(shape, *world.camera, world.camera->View(), bounds); };
    const auto fresh = [&] { return IsShapeVisible(shape, world.camera); };

    struct Step {
        const char* what;
        std::function<void()> change;
        bool visible;
    };
    const Step steps[] = {
        {"at the origin", [] {}, true},
        {"the parent moves far off", [&] { rig.localPosition = glm::vec3{500.0f, 0.0f, 0.0f}; }, false},
        {"the parent comes back", [&] { rig.localPosition = glm::vec3{0.0f}; }, true},
        {"the prop moves below the view", [&] { prop.localPosition = glm::vec3{0.0f, 0.0f, -10.0f}; }, false},
        {"the prop grows to reach into view", [&] { shape.size = glm::vec3{80.0f}; }, true},
        {"the prop shrinks back", [&] { shape.size = glm::vec3{1.0f}; }, false},
        {"the parent turns it round into view", [&] { rig.localEulerAngles = glm::vec3{0.0f, 180.0f, 0.0f}; }, true},
        {"the parent is scaled flat far off", [&] { rig.localScale = glm::vec3{100.0f}; }, false},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(seen(), step.visible) << step.what;
        EXPECT_EQ(seen(), fresh()) << step.what;
    }
}

}  // namespace
}  // namespace tarvokan::engine
