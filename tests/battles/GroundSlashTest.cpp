/*
 * Runs ground slashes through a started game and checks where they are, how fast they go and when
 * they return to the pool. The fixture registers a pool of its own holding one item, so Build has
 * to come before Spawn. Its two tests spawn that item directly, with and without a rigid body; the
 * last test sets up a battle and presses the ability button instead, so the launch goes through
 * the game's own pool item.
 */
#include "battles/GroundSlash.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battles/BattleManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/Dinosaur.h"
#include "harness/TestGame.h"

namespace tarvokan {
namespace {

using harness::TestGame;

// One slash item in the test game's pool, with or without a body.
class GroundSlashTest : public ::testing::Test {
protected:
    // The builder captures withBody by value, so it does not depend on this call still being on
    // the stack when the pool runs it.
    void Build(bool withBody) {
        game_.Start();
        Scene& scene = game_.scene();
        engine::SceneObject& storage = scene.world->AddChild<engine::SceneObject>("slashes");
        scene.pool.RegisterItem("TestSlash", storage, 1, [&scene, withBody](engine::SceneObject& parent) -> engine::SceneObject& {
            engine::SceneObject& item = parent.AddChild<engine::SceneObject>("slash");
            // The body goes on before the slash, so it is already there whenever the slash looks
            // for one.
            if (withBody) item.AddComponent<engine::RigidBody>(scene.fixedStep);
            item.AddComponent<GroundSlash>(scene);
            item.SetActive(false);
            return item;
        });
    }
    // The velocity is set after the pool has spawned the item, so it is not there yet during the
    // spawn itself. Without a body it is ignored.
    engine::SceneObject& Spawn(glm::vec3 at, glm::vec3 velocity) {
        engine::SceneObject& item = *game_.scene().pool.Spawn("TestSlash", at, glm::vec3(0.0f), nullptr);
        if (auto* body = item.GetComponent<engine::RigidBody>()) body->velocity = velocity;
        return item;
    }
    TestGame game_;
};

TEST_F(GroundSlashTest, SlowsStepByStepAndGoesBackToThePoolAfterFiveSeconds) {
    Build(true);
    const glm::vec3 launch(10.0f, 0.0f, 0.0f);
    // No frame runs between this spawn at height 3 and the check below, so a height of 0 can only
    // come from the spawn.
    engine::SceneObject& slash = Spawn(glm::vec3(0.0f, 3.0f, 0.0f), glm::vec3(0.0f));
    engine::RigidBody& body = *slash.GetComponent<engine::RigidBody>();
    EXPECT_EQ(slash.WorldPosition().y, 0.0f) << "set on the ground as it appears";
    body.velocity = launch;
    // The factors 1, 0.99, 0.98, ... compound: about 0.63 of the launch after 1 s, 0.13 after 2 s and
    // 0.008 after 3 s. Frames of 1/60 s may end a wait a frame late or the last one just in time, so
    // each is allowed one slow-down step either way.
    const float lowest[] = {0.55f, 0.10f, 0.0053f};
    // Worked for the first second: the ten factors from 1 down to 0.91 multiply to about 0.628. An
    // eleventh, 0.90, brings that to about 0.565, while leaving out 0.91 gives about 0.69.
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
    // Together with the three seconds above this makes 5.05 s, three frames of 1/60 s past the
    // five-second mark.
    game_.RunSeconds(2.05f);
    EXPECT_FALSE(slash.ActiveSelf()) << "removed after destroyDelay";
    EXPECT_EQ(game_.scene().pool.ActiveCount("TestSlash"), 0);
}

TEST_F(GroundSlashTest, WithoutABodyItLogsOnceKeepsFollowingTheGroundAndIsStillRemoved) {
    Build(false);
    // Counted after Build, so lines logged while the game starts are left out.
    const std::size_t logged = game_.log.Lines().size();
    engine::SceneObject& slash = Spawn(glm::vec3(1.0f, 2.0f, 1.0f), glm::vec3(0.0f));
    ASSERT_EQ(game_.log.Lines().size(), logged + 1);
    EXPECT_EQ(game_.log.Lines().back(), "No Rigidbody");
    GroundSlash& ground = *slash.GetComponent<GroundSlash>();
    slash.SetWorldPosition(glm::vec3(1.0f, 0.5f, 1.0f));
    game_.RunSeconds(0.1f);
    EXPECT_EQ(slash.WorldPosition().y, 0.0f) << "pulled back to the ground";
    EXPECT_FALSE(ground.stopped);
    game_.RunSeconds(5.0f);
    EXPECT_FALSE(slash.ActiveSelf());
}

// The raptor's slash runs along the ground from its own feet to its foe's and gets there as the foe is
// hurt.
TEST(GroundSlashLaunch, RunsFromTheStrikerToItsFoeArrivingAsTheSpecialLands) {
    TestGame game;
    // Stored before Start, so the unlock is already in place when the game comes up.
    game.store.SetBool("VelociraptorisUnlocked", true);
    game.Start();
    game.RunFrame();
    Scene& scene = game.scene();
    Dinosaur* raptor = nullptr;
    for (Dinosaur* dino : scene.dinoManager->availableDinosaurs) {
        if (dino->dinoInfo.dinoType == DinoType::Velociraptor) raptor = dino;
    }
    ASSERT_NE(raptor, nullptr);
    ASSERT_EQ(raptor->dinoInfo.abilities.at(0).abilityHitParticle, GroundSlash::kPoolItem);
    BattleManager& battle = *scene.battleManager;
    battle.SetupBattle(*raptor, true);
    game.RunSeconds(1.05f);
    ASSERT_TRUE(battle.isBattling);
    // Health this large outlasts the blow, yet a double near 1e12 still resolves steps of about
    // 0.0001, so the hit shows as a change.
    raptor->currentHealth = 1e12;
    Dinosaur& foe = *battle.GetEnemyDino();
    foe.currentHealth = 1e12;
    // Neither side's own attacks come due meanwhile: only the special hurts the foe.
    raptor->attackTimer = -1e6f;
    foe.attackTimer = -1e6f;
    while (battle.totalEnergy < static_cast<int>(raptor->dinoInfo.abilities[0].energyRequired)) {
        game.PressKey(engine::Key::M);
    }
    game.RunSeconds(0.1f);
    const double before = foe.currentHealth;
    game.Tap("battleUI.ability0.abilityButton");
    ASSERT_EQ(scene.pool.ActiveCount(GroundSlash::kPoolItem), 1) << "launched with the press, not at the hit";
    const auto flat = [](glm::vec3 v) { return glm::vec3(v.x, 0.0f, v.z); };
    const glm::vec3 from = flat(raptor->Owner().WorldPosition());
    const glm::vec3 to = flat(foe.Owner().WorldPosition());
    std::vector<const engine::SceneObject*> found;
    const auto search = [&](const auto& self, const engine::SceneObject& object) -> void {
        if (object.Name() == GroundSlash::kPoolItem && object.ActiveSelf()) found.push_back(&object);
        for (const auto& child : object.Children()) self(self, *child);
    };
    search(search, *scene.world);
    ASSERT_EQ(found.size(), 1u);
    const engine::SceneObject* slash = found.front();
    // Tolerances scale with the distance: over 10 units the slash must start within 2 of the
    // striker and end within 1 of the foe.
    const float span = glm::distance(from, to);
    EXPECT_LT(glm::distance(flat(slash->WorldPosition()), from), 0.2f * span) << "starts at the striker";
    // On its way it closes in, and it is under the foe as the blow lands.
    while (foe.currentHealth == before) {
        EXPECT_LT(glm::distance(flat(slash->WorldPosition()), to), span) << "runs towards the foe";
        game.RunFrame();
    }
    EXPECT_LT(glm::distance(flat(slash->WorldPosition()), to), 0.1f * span);
    EXPECT_EQ(scene.pool.ActiveCount(GroundSlash::kPoolItem), 1) << "no second slash at the hit";
}

}  // namespace
}  // namespace tarvokan
