/*
 * Drives a particle system on a canvas frame by frame and checks how many particles live, where
 * they start, how they move and when playing ends. Play only arms the system: the burst appears at
 * the next update, so the tests update before they count. Emission lasts for the set duration, and
 * playing goes on until the last particle is dead. The living are counted by their flag, since the
 * container can hold dead particles too.
 */
#include "engine/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/AllocationCounter.h"

namespace tarvokan::engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

int Alive(const ParticleSystem& system) {
    const auto& particles = system.Particles();
    return static_cast<int>(
        std::count_if(particles.begin(), particles.end(), [](const ParticleSystem::Particle& p) { return p.alive; }));
}

// A 200 x 100 system centred at (500, 800) on the canvas.
class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() : root_(registry_, "root"), system_(root_.AddChild<ParticleSystem>("sparkles")) {
        root_.pivot = {0.0f, 0.0f};
        system_.size = {200.0f, 100.0f};
        system_.localPosition = {500.0f, 800.0f, 0.0f};
    }

    void Run(float seconds) {
        // The time covered is rounded up to whole frames: half a second takes about 30 updates,
        // and float rounding may add one more.
        for (float t = 0.0f; t < seconds; t += kFrame) system_.Update(kFrame, random_);
    }

    ObjectRegistry registry_;
    Canvas root_;
    ParticleSystem& system_;
    Random random_{9};
};

TEST_F(ParticleSystemTest, IsAWidgetThatLetsThePointerThrough) {
    EXPECT_EQ(system_.Kind(), WidgetKind::Particles);
    EXPECT_FALSE(system_.BlocksPointer());
    EXPECT_FALSE(system_.IsPlaying());
}

TEST_F(ParticleSystemTest, EachLookStartsWhereItShouldAndMovesItsWay) {
    struct Case {
        const char* name;
        ParticleLook look;
        bool rises;
        float minSpeed;  // canvas units a second, vertically
        float minLife;   // seconds
        float maxLife;   // seconds
    };
    const Case cases[] = {
        {"sparkle", ParticleLook::Sparkle, true, 50.0f, 0.6f, 1.2f},
        {"rain", ParticleLook::Rain, false, 800.0f, 0.1f, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system_.look = c.look;
        system_.burst = 12;
        // With no steady emission the burst is the only source, so the count below can be exact.
        system_.emitRate = 0.0f;
        system_.Play();
        EXPECT_TRUE(system_.IsPlaying());
        EXPECT_EQ(Alive(system_), 0) << "the burst comes at the next update";
        system_.Update(kFrame, random_);
        ASSERT_EQ(Alive(system_), 12);
        // Start positions of the living, in container order. The second pass pairs them by index,
        // which works only if no particle dies or appears in between: the step of 0.05 s is
        // shorter than the shortest life, 0.1 s.
        std::vector<glm::vec2> start;
        for (const auto& particle : system_.Particles()) {
            if (!particle.alive) continue;
            start.push_back(particle.position);
            // Relative to the pivot, the rectangle spans -100..100 by -50..50.
            EXPECT_GE(particle.position.x, -100.0f);
            EXPECT_LE(particle.position.x, 100.0f);
            if (c.look == ParticleLook::Rain) {
                // An exact match, though an update has just run: a particle is not moved in the
                // update that emits it.
                EXPECT_FLOAT_EQ(particle.position.y, -50.0f) << "rain starts along the top";
            } else {
                EXPECT_GE(particle.position.y, -50.0f);
                EXPECT_LE(particle.position.y, 50.0f);
            }
            EXPECT_GE(particle.life, c.minLife);
            EXPECT_LE(particle.life, c.maxLife);
            // y grows downwards on the canvas, so a rising particle has a negative speed. The sign
            // is turned for it, and one lower bound fits both looks.
            EXPECT_GT(c.rises ? -particle.velocity.y : particle.velocity.y, c.minSpeed);
        }
        system_.Update(0.05f, random_);
        std::size_t index = 0;
        for (const auto& particle : system_.Particles()) {
            if (!particle.alive) continue;
            const float moved = particle.position.y - start[index++].y;
            // At the least speeds this asks for more than 2.5 units from a sparkle and 40 from
            // rain.
            EXPECT_GT(c.rises ? -moved : moved, c.minSpeed * 0.05f);
        }
        Run(1.3f);
        EXPECT_EQ(Alive(system_), 0) << "every particle dies after its life";
        EXPECT_FALSE(system_.IsPlaying());
    }
}

TEST_F(ParticleSystemTest, PlaysForItsDurationAndThenUntilTheLastParticleDies) {
    system_.duration = 1.0f;
    system_.emitRate = 20.0f;
    system_.burst = 5;
    system_.Play();
    Run(0.5f);
    const int halfway = Alive(system_);
    // 20 a second for half a second is 10, and the bounds of 8 and 11 leave room for frame
    // rounding.
    EXPECT_GE(halfway, 5 + 8) << "the burst and about half a second of emission";
    EXPECT_LE(halfway, 5 + 11);
    // This brings the time to about 1.05 s, just past the duration of 1 s.
    Run(0.55f);
    ASSERT_GT(Alive(system_), 0);
    EXPECT_TRUE(system_.IsPlaying()) << "emission is over, but particles are still out";
    const int emitted = Alive(system_);
    Run(0.1f);
    EXPECT_LE(Alive(system_), emitted) << "no more are emitted";
    // The total is now about 2.3 s, past the 2.2 s at which a particle emitted at the very end
    // with the longest life would die.
    Run(1.15f);
    EXPECT_FALSE(system_.IsPlaying()) << "a particle lives 1.2 s at most";
    EXPECT_EQ(Alive(system_), 0);
}

TEST_F(ParticleSystemTest, PlayWhilePlayingRestartsAndStopClears) {
    // A duration of zero leaves just the burst: after 0.4 s there are still exactly 10.
    system_.duration = 0.0f;
    system_.burst = 10;
    system_.Play();
    Run(0.4f);
    ASSERT_EQ(Alive(system_), 10);
    // A different number tells a restart from an addition, which would give 16.
    system_.burst = 6;
    system_.Play();
    system_.Update(kFrame, random_);
    EXPECT_EQ(Alive(system_), 6) << "the old particles are gone";
    for (const auto& particle : system_.Particles()) {
        if (!particle.alive) continue;
        // Survivors of the first play would be about 0.4 s old.
        EXPECT_FLOAT_EQ(particle.age, 0.0f);
    }
    system_.Stop();
    EXPECT_FALSE(system_.IsPlaying());
    EXPECT_EQ(Alive(system_), 0);
}

TEST_F(ParticleSystemTest, MoreThanItHoldsIsDroppedAndNothingAllocates) {
    system_.duration = 2.0f;
    system_.emitRate = 500.0f;
    system_.burst = 100;
    // Opened before Play, so that starting, emitting, overflowing, changing the look and dying out
    // are all counted.
    const tarvokan::testing::AllocationScope scope;
    system_.Play();
    Run(1.0f);
    EXPECT_EQ(Alive(system_), ParticleSystem::kMaxParticles);
    system_.look = ParticleLook::Rain;
    system_.Play();
    // 2 s of emission and a longest life of 1.2 s end at 3.2 s, inside this run.
    Run(3.5f);
    EXPECT_EQ(scope.Allocations(), 0);
    EXPECT_FALSE(system_.IsPlaying());
}

}  // namespace
}  // namespace tarvokan::engine
