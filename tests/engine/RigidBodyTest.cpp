/*
 * Drives a FixedStepWorld by hand with frames of chosen length and checks how many fixed steps
 * come out and where a moving RigidBody leaves its SceneObject. The body is tied to both the
 * object and the world, so each world Update shows up in the object's world position. A listener
 * counts the steps, which lets the expected distance follow from the steps really taken.
 */
#include "engine/RigidBody.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvokan::engine {
namespace {

struct CountingListener : FixedStepListener {
    void FixedUpdate(float step) override {
        ++steps;
        seconds += step;
    }
    int steps = 0;
    float seconds = 0.0f;
};

// The same second of motion at three frame rates: the body ends in the same place, stepped 50 times.
TEST(FixedStepWorld, MovesBodiesAtFiftyStepsASecondWhateverTheFrameRate) {
    for (const float frame : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f}) {
        SCOPED_TRACE(1.0f / frame);
        ObjectRegistry registry;
        FixedStepWorld world;
        SceneObject object(registry, "slash");
        RigidBody body(object, world);
        body.velocity = glm::vec3(2.0f, 0.0f, -1.0f);
        CountingListener listener;
        world.AddListener(&listener);
        // Rounded, not truncated: 1.0f / (1.0f / 30.0f) may land just under 30, and a plain cast
        // would then lose a whole frame.
        int frames = static_cast<int>(std::lround(1.0f / frame));
        for (int i = 0; i < frames; ++i) world.Update(frame);
        // Float sums of frame times may leave the fiftieth step a hair short.
        EXPECT_GE(listener.steps, 49);
        EXPECT_LE(listener.steps, 50);
        const float moved = static_cast<float>(listener.steps) * FixedStepWorld::kStep;
        EXPECT_NEAR(object.WorldPosition().x, 2.0f * moved, 1e-4f);
        EXPECT_NEAR(object.WorldPosition().z, -moved, 1e-4f);
        EXPECT_LT(world.Accumulated(), FixedStepWorld::kStep);
        // The world was given a bare pointer, and the listener dies before the world at the end of
        // each round, so it is taken out first.
        world.RemoveListener(&listener);
    }
}

TEST(FixedStepWorld, AStalledFrameSpendsOnlyAQuarterSecondAndInactiveBodiesStayPut) {
    ObjectRegistry registry;
    FixedStepWorld world;
    SceneObject object(registry, "slash");
    RigidBody body(object, world);
    body.velocity = glm::vec3(1.0f, 0.0f, 0.0f);
    // The ten seconds are cut to kMaxFrameTime before being split: a quarter second in fiftieths
    // is 12.5, so 12 whole steps.
    EXPECT_EQ(world.Update(10.0f), static_cast<int>(FixedStepWorld::kMaxFrameTime / FixedStepWorld::kStep));
    const float x = object.WorldPosition().x;
    object.SetActive(false);
    world.Update(0.5f);
    EXPECT_FLOAT_EQ(object.WorldPosition().x, x);
    EXPECT_EQ(world.Update(-1.0f), 0);
}

}  // namespace
}  // namespace tarvokan::engine
