/*
 * Follows a ground projectile from its spawn out of the object pool to its return. Build registers
 * a pool of one item, and Spawn takes that item out, so Build must come first. The tests then run
 * game time and watch the item slow down, stay at ground height and leave the scene, with a rigid
 * body and without one.
 */
#include "battles/GroundSlash.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/Scene.h"
#include "harness/TestGame.h"

namespace tarvokan {
namespace {

using harness::TestGame;

// One slash item in the test game's pool, with or without a body.
class GroundSlashTest : public ::testing::Test {
protected:
    void Build(bool withBody) {
        game_.Start();
        Scene& scene = game_.scene();
        engine::SceneObject& storage = scene.world->AddChild<engine::SceneObject>("slashes");
        // The pool keeps this builder and may call it after Build has returned, so withBody is
        // captured by value. The scene can be captured by reference because game_ holds it for the
        // whole test.
        scene.pool.RegisterItem("TestSlash", storage, 1, [&scene, withBody](engine::SceneObject& parent) -> engine::SceneObject& {
            engine::SceneObject& item = parent.AddChild<engine::SceneObject>("slash");
            // The body goes on before the GroundSlash, so that it is already there when the slash
            // looks for one.
            if (withBody) item.AddComponent<engine::RigidBody>(scene.fixedStep);
            item.AddComponent<GroundSlash>(scene);
            // Items wait in the pool switched off; spawning switches them on.
            item.SetActive(false);
            return item;
        });
    }
    engine::SceneObject& Spawn(glm::vec3 at, glm::vec3 velocity) {
        engine::SceneObject& item = *game_.scene().pool.Spawn("TestSlash", at, glm::vec3(0.0f), nullptr);
        // Set only after the pool has brought the item to life, and ignored when there is no body.
        if (auto* body = item.GetComponent<engine::RigidBody>()) body->velocity = velocity;
        return item;
    }
    TestGame game_;
};

TEST_F(GroundSlashTest, SlowsStepByStepAndGoesBackToThePoolAfterFiveSeconds) {
    Build(true);
    const glm::vec3 launch(10.0f, 0.0f, 0.0f);
    engine::SceneObject& slash = Spawn(glm::vec3(0.0f, 3.0f, 0.0f), glm::vec3(0.0f));
    engine::RigidBody& body = *slash.GetComponent<engine::RigidBody>();
    EXPECT_EQ(slash.WorldPosition().y, 0.0f) << "set on the ground as it appears";
    body.velocity = launch;
    // The factors 1, 0.99, 0.98, ... compound: about 0.63 of the launch after 1 s, 0.13 after 2 s and
    // 0.008 after 3 s. Frames of 1/60 s may end a wait a frame late or the last one just in time, so
    // each is allowed one slow-down step either way.
    const float lowest[] = {0.55f, 0.10f, 0.0053f};
    // The first second applies ten factors, 1 down to 0.91, with a product of 0.63. One step fewer
    // gives 0.63 / 0.91 = 0.69 and one more gives 0.63 x 0.90 = 0.57, which the first pair of
    // bounds just lets through.
    const float highest[] = {0.69f, 0.161f, 0.011f};
    for (int second = 0; second < 3; ++second) {
        game_.RunSeconds(1.0f);
        const float share = body.velocity.x / launch.x;
        EXPECT_GE(share, lowest[second]) << second + 1 << " s";
        EXPECT_LE(share, highest[second]) << second + 1 << " s";
    }
    EXPECT_GT(slash.WorldPosition().x, 1.0f) << "it travelled";
    EXPECT_EQ(slash.WorldPosition().y, 0.0f) << "the short ray misses flat ground, so it is held at 0";
    EXPECT_TRUE(slash.ActiveSelf());
    // Brings the total to 5.05 s, just past the removal.
    game_.RunSeconds(2.05f);
    EXPECT_FALSE(slash.ActiveSelf()) << "removed after destroyDelay";
    // An inactive object could merely be hidden; the count shows that the pool has it back.
    EXPECT_EQ(game_.scene().pool.ActiveCount("TestSlash"), 0);
}

TEST_F(GroundSlashTest, WithoutABodyItLogsOnceKeepsFollowingTheGroundAndIsStillRemoved) {
    Build(false);
    // Starting the game may log lines of its own, so only the increase is checked.
    const std::size_t logged = game_.log.Lines().size();
    engine::SceneObject& slash = Spawn(glm::vec3(1.0f, 2.0f, 1.0f), glm::vec3(0.0f));
    ASSERT_EQ(game_.log.Lines().size(), logged + 1);
    EXPECT_EQ(game_.log.Lines().back(), "No Rigidbody");
    GroundSlash& ground = *slash.GetComponent<GroundSlash>();
    // Lifted by hand, as nothing else would move an item that has no body.
    slash.SetWorldPosition(glm::vec3(1.0f, 0.5f, 1.0f));
    game_.RunSeconds(0.1f);
    EXPECT_EQ(slash.WorldPosition().y, 0.0f) << "pulled back to the ground";
    EXPECT_FALSE(ground.stopped);
    // Removal runs on time alone and does not need the body.
    game_.RunSeconds(5.0f);
    EXPECT_FALSE(slash.ActiveSelf());
}

}  // namespace
}  // namespace tarvokan
