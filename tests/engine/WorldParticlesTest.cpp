#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/WorldParticles.h"

namespace tarvokan::engine {
namespace {

int Alive(const WorldParticles& particles) {
    const auto& all = particles.Particles();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](const auto& p) { return p.alive; }));
}

// An emitter keeps count of its live particles: a full one emits nothing more, the ones whose life is
// over go, and once all are gone it has stopped playing and a new burst fills the array again.
TEST(WorldParticlesCount, AFullEmitterTakesNoMoreItsParticlesDieOnTimeAndAnEmptyOneStopsPlaying) {
    WorldParticleSystems systems;
    ObjectRegistry registry;
    SceneObject node(registry, "emitter");
    WorldParticles& particles = node.AddComponent<WorldParticles>(systems);
    particles.burst = WorldParticles::kMaxParticles + 5;
    particles.emitRate = 100.0f;
    particles.duration = 0.1f;
    particles.life = 1.0f;
    Random random(3);
    particles.Play();
    systems.Update(0.05f, random);
    EXPECT_EQ(Alive(particles), WorldParticles::kMaxParticles);
    systems.Update(0.05f, random);
    EXPECT_FALSE(particles.IsEmitting());
    EXPECT_TRUE(particles.IsPlaying());
    // Lives are 0.7 to 1.3 seconds: after 1 s some have gone, after 1.4 s all.
    for (int i = 0; i < 9; ++i) systems.Update(0.1f, random);
    EXPECT_GT(Alive(particles), 0);
    EXPECT_LT(Alive(particles), WorldParticles::kMaxParticles);
    EXPECT_TRUE(particles.IsPlaying());
    for (int i = 0; i < 4; ++i) systems.Update(0.1f, random);
    EXPECT_EQ(Alive(particles), 0);
    EXPECT_FALSE(particles.IsPlaying());
    particles.burst = 3;
    particles.emitRate = 0.0f;
    particles.Play();
    systems.Update(0.01f, random);
    EXPECT_EQ(Alive(particles), 3);
    EXPECT_TRUE(particles.IsPlaying());
}

}  // namespace
}  // namespace tarvokan::engine
