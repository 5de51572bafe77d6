/*
 * Plays a started game step by step and checks the bursts that hits and specials leave on the two
 * fighters. The pool tests build their own game, while the battle tests share a fixture that has
 * already set up a fight neither side can finish. Bursts are looked up by the particle name the
 * content gives them, which is also the name the pool spawns them under. Since frames are what age
 * a burst and bring on the next blow, the checks depend on which frames have run before each
 * look-up.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "battles/BattleManager.h"
#include "battles/HitEffect.h"
#include "battles/HitEffects.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/TestSupport.h"
#include "engine/AllocationCounter.h"
#include "harness/TestGame.h"

namespace tarvokan {
namespace {

using tarvokan::testing::Roster;

const HitEffects& Effects(harness::TestGame& game) {
    return *game.scene().hitEffects;
}

// The live bursts of one pooled name.
std::vector<const HitEffect*> LiveNamed(harness::TestGame& game, const std::string& name) {
    // The list is a snapshot: a burst in it may end a few frames later, so the tests ask again
    // after running frames.
    std::vector<const HitEffect*> live;
    for (const HitEffect* effect : Effects(game).All()) {
        if (effect->IsLive() && effect->Owner().Name() == name) live.push_back(effect);
    }
    return live;
}

bool Near(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-3f; }

// The shipped content, a battle past its fight start, and neither side able to win.
class HitEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Start();
        game.RunFrame();
        battle().SetupBattle(player(), true);
        game.RunSeconds(1.05f);
        ASSERT_TRUE(battle().isBattling);
        // Set once the fight is on, so that no blow during a test ends the battle and stops
        // further bursts.
        player().currentHealth = 1e12;
        enemy().currentHealth = 1e12;
    }
    BattleManager& battle() { return *game.scene().battleManager; }
    Dinosaur& player() { return Roster(game, 0); }
    Dinosaur& enemy() { return *battle().GetEnemyDino(); }
    // Runs frames until the condition holds; false if it did not within the time.
    template <class Condition>
    bool RunUntil(Condition condition, float seconds) {
        // The condition is tested before each frame, so one that already holds runs no frame, and
        // a burst is seen in the very frame it appeared. The check after the loop covers the final
        // frame.
        for (float t = 0.0f; t < seconds; t += harness::TestGame::kStep) {
            if (condition()) return true;
            game.RunFrame();
        }
        return condition();
    }
    const std::string& BasicName() { return player().dinoInfo.basicAttackParticle; }

    harness::TestGame game;
};

TEST(HitEffectPools, EveryEffectTheContentNamesIsPooledAndReadyBeforeAnyBattle) {
    harness::TestGame game;
    game.Start();
    const engine::ObjectPool& pool = game.scene().pool;
    for (const auto* kinds : {&game.content.dinosaurs.dinosaurs, &game.content.enemies.enemies}) {
        for (const DinoInfo& info : *kinds) {
            std::vector<std::string> names{info.basicAttackParticle};
            for (const AbilityInfo& ability : info.abilities) {
                names.push_back(ability.abilityUseParticle);
                names.push_back(ability.abilityHitParticle);
            }
            for (const std::string& name : names) {
                if (name.empty()) continue;
                EXPECT_GE(pool.TotalCount(name), 2) << info.dinoName << ": " << name;
                EXPECT_EQ(pool.ActiveCount(name), 0) << name;
            }
        }
    }
}

TEST(HitEffectPools, ThePreloadedBurstsOfOneNameSpawnTogetherWithoutAllocatingAndAFurtherOneGrowsThePool) {
    harness::TestGame game;
    game.Start();
    game.RunFrame();
    engine::ObjectPool& pool = game.scene().pool;
    const std::string& name = game.content.dinosaurs.dinosaurs[0].basicAttackParticle;
    const int preloaded = pool.TotalCount(name);
    ASSERT_GE(preloaded, 2);
    {
        // Only the spawns of preloaded bursts are counted. The scope closes before the further
        // spawn, which is free to allocate.
        const tarvokan::testing::AllocationScope scope;
        for (int i = 0; i < preloaded; ++i)
            ASSERT_NE(pool.Spawn(name, glm::vec3(0.0f), glm::vec3(0.0f), nullptr), nullptr);
        EXPECT_EQ(scope.Allocations(), 0);
    }
    // No frame has run since, so none of the bursts has ended: with 2 preloaded this is the third,
    // the total becomes 3 and all 3 are live.
    EXPECT_NE(pool.Spawn(name, glm::vec3(0.0f), glm::vec3(0.0f), nullptr), nullptr);
    EXPECT_EQ(pool.TotalCount(name), preloaded + 1);
    EXPECT_EQ(Effects(game).LiveCount(), preloaded + 1);
}

TEST_F(HitEffectTest, ABasicHitBurstsOnTheFoeInTheAttackersColoursLivesItsTimeAndIsReusedByTheNextHit) {
    const int pooled = game.scene().pool.TotalCount(BasicName());
    ASSERT_TRUE(RunUntil([&] { return !LiveNamed(game, BasicName()).empty(); }, 3.0f));
    const std::vector<const HitEffect*> live = LiveNamed(game, BasicName());
    ASSERT_EQ(live.size(), 1u);
    const HitEffect* first = live[0];
    // Whichever side struck first, the burst is on the other one, in the striker's colours.
    const bool onEnemy = Near(first->Owner().WorldPosition(), battle().enemyParticlePos);
    EXPECT_TRUE(onEnemy || Near(first->Owner().WorldPosition(), battle().playerParticlePos));
    const Dinosaur& attacker = onEnemy ? player() : enemy();
    EXPECT_EQ(first->style, HitEffectStyle::Impact);
    EXPECT_EQ(first->rimColor, attacker.dinoInfo.figure.outlineColor);

    int liveFrames = 0;
    while (first->IsLive() && liveFrames < 120) {
        game.RunFrame();
        ++liveFrames;
    }
    const float lived = static_cast<float>(liveFrames) * harness::TestGame::kStep;
    // Counting whole frames is coarse: a lifetime of N steps may be counted as N - 1, since the
    // burst was first seen after the frame that spawned it, and up to N + 2 passes.
    EXPECT_GE(lived, HitEffect::kLifetime - harness::TestGame::kStep);
    EXPECT_LE(lived, HitEffect::kLifetime + 2.0f * harness::TestGame::kStep);
    EXPECT_FALSE(first->Owner().ActiveSelf());

    // Once every burst is back (the other side's blow may have come meanwhile), the next blow takes a
    // free burst again rather than building another.
    ASSERT_TRUE(RunUntil([&] { return game.scene().pool.ActiveCount(BasicName()) == 0; }, 3.0f));
    ASSERT_TRUE(RunUntil([&] { return !LiveNamed(game, BasicName()).empty(); }, 3.0f));
    // A low progress shows the burst started afresh instead of carrying on from its former age.
    EXPECT_LT(LiveNamed(game, BasicName()).front()->Progress(), 0.1f);
    EXPECT_EQ(game.scene().pool.TotalCount(BasicName()), pooled);
}

// Only spawned bursts are stepped: one hidden with its parent holds its age until it shows again, and
// one its user switched off by hand is free, and lives its whole time once it is spawned again.
TEST_F(HitEffectTest, AHiddenBurstHoldsItsAgeAndOneSwitchedOffByHandLivesAgainWhenReused) {
    ASSERT_TRUE(RunUntil([&] { return !LiveNamed(game, BasicName()).empty(); }, 3.0f));
    HitEffect* burst = nullptr;
    // LiveNamed hands out const pointers, but this test switches the burst off, so it searches for
    // a mutable one itself.
    for (HitEffect* effect : Effects(game).All()) {
        if (effect->IsLive() && effect->Owner().Name() == BasicName()) burst = effect;
    }
    ASSERT_NE(burst, nullptr);
    engine::SceneObject& parent = *burst->Owner().Parent();
    parent.SetActive(false);
    const float age = burst->Age();
    game.RunFrames(5);
    EXPECT_EQ(burst->Age(), age);
    parent.SetActive(true);
    game.RunFrame();
    EXPECT_GT(burst->Age(), age);

    burst->Owner().SetActive(false);
    game.RunFrame();
    engine::ObjectPool& pool = game.scene().pool;
    std::vector<engine::SceneObject*> spawned;
    // Which free burst the pool hands out is not assumed: taking them until active equals total
    // must include this one, and stopping there keeps the pool from growing.
    while (pool.ActiveCount(BasicName()) < pool.TotalCount(BasicName())) {
        spawned.push_back(pool.Spawn(BasicName(), glm::vec3(0.0f), glm::vec3(0.0f), &parent));
    }
    ASSERT_TRUE(burst->Owner().ActiveSelf()) << "every free burst was taken";
    // No frame has run since the spawn, so the age is exactly zero, whatever it was when the burst
    // was switched off.
    EXPECT_EQ(burst->Age(), 0.0f);
    game.RunFrames(3);
    EXPECT_NEAR(burst->Age(), 3.0f * harness::TestGame::kStep, 1e-5f);
    game.RunSeconds(HitEffect::kLifetime);
    EXPECT_FALSE(burst->Owner().ActiveSelf());
}

TEST_F(HitEffectTest, ASpecialBurstsFromTheCasterTowardsTheFoeThenOnTheFoeHalfASecondLater) {
    const AbilityInfo& ability = player().dinoInfo.abilities.at(0);
    battle().UseSpecialAbility(0);
    // No frame runs between the call and this look, so the cast burst must be spawned by the call
    // itself.
    const std::vector<const HitEffect*> cast = LiveNamed(game, ability.abilityUseParticle);
    ASSERT_EQ(cast.size(), 1u);
    EXPECT_EQ(cast[0]->style, HitEffectStyle::Cast);
    EXPECT_TRUE(Near(cast[0]->Owner().WorldPosition(), player().DamageFollowPosition()));
    const glm::vec3 towardsFoe = glm::normalize(enemy().DamageFollowPosition() - player().DamageFollowPosition());
    // For unit vectors a dot product above 0.99 means less than about 8 degrees apart.
    EXPECT_GT(glm::dot(cast[0]->Direction(), towardsFoe), 0.99f);
    EXPECT_TRUE(LiveNamed(game, ability.abilityHitParticle).empty());

    game.RunSeconds(0.45f);
    EXPECT_TRUE(LiveNamed(game, ability.abilityHitParticle).empty());
    // The two waits bracket the half second: nothing at 0.45 s, the blast by 0.55 s.
    game.RunSeconds(0.1f);
    const std::vector<const HitEffect*> blast = LiveNamed(game, ability.abilityHitParticle);
    ASSERT_EQ(blast.size(), 1u);
    EXPECT_EQ(blast[0]->style, HitEffectStyle::Blast);
    EXPECT_TRUE(Near(blast[0]->Owner().WorldPosition(), battle().enemyParticlePos));
    // Coloured from the ability, so two kinds' specials look apart.
    const HitEffect* otherKinds = nullptr;
    // This goes over the pooled bursts whether live or not, so it relies on style and colour being
    // set on bursts still waiting in the pool.
    for (const HitEffect* effect : Effects(game).All()) {
        if (effect->style == HitEffectStyle::Blast && effect->color != blast[0]->color) otherKinds = effect;
    }
    EXPECT_NE(otherKinds, nullptr);
}

}  // namespace
}  // namespace tarvokan
