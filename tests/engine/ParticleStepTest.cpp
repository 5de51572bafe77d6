#include "engine/ParticleStep.h"

#include <gtest/gtest.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tarvokan::engine {
namespace {

// Gravity speeds the fall before the move, and the step on which a particle's life runs out neither
// pulls nor moves it (the drawer shows none of it, and a pooled particle keeps no stale motion).
TEST(ParticleStepTest, GravityActsBeforeTheMoveAndTheLastStepMovesNothing) {
    struct Case {
        float age;
        float gravity;
        bool lives;
        glm::vec3 position;
        glm::vec3 velocity;
    };
    // From (1, 2, 3) at (2, 4, -2) a second, half a second at a time, in a life of 1 second.
    const Case cases[] = {
        {0.0f, 0.0f, true, {2.0f, 4.0f, 2.0f}, {2.0f, 4.0f, -2.0f}},
        {0.0f, 2.0f, true, {2.0f, 3.5f, 2.0f}, {2.0f, 3.0f, -2.0f}},
        {0.5f, 2.0f, false, {1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, -2.0f}},
    };
    for (const Case& c : cases) {
        float age = c.age;
        glm::vec3 position{1.0f, 2.0f, 3.0f};
        glm::vec3 velocity{2.0f, 4.0f, -2.0f};
        EXPECT_EQ(StepParticle(age, 1.0f, position, velocity, c.gravity, 0.5f), c.lives) << c.age;
        EXPECT_FLOAT_EQ(age, c.age + 0.5f);
        EXPECT_EQ(position, c.position) << c.age << " " << c.gravity;
        EXPECT_EQ(velocity, c.velocity) << c.age << " " << c.gravity;
    }
    // The canvas's particles take the same step in two dimensions.
    float age = 0.0f;
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 velocity{10.0f, -20.0f};
    EXPECT_TRUE(StepParticle(age, 1.0f, position, velocity, 0.0f, 0.25f));
    EXPECT_EQ(position, glm::vec2(2.5f, -5.0f));
}

}  // namespace
}  // namespace tarvokan::engine
