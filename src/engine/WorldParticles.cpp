/*
 * Runs the particle emitters of a scene from a fixed pool of slots in each. Play and Stop only set
 * emission state; Update does the work, first ageing and moving the live particles, then emitting
 * new ones, so a particle is not aged in the frame it appears. Emitters enter and leave the
 * scene's list in their constructor and destructor, which must not run while that list is being
 * updated.
 */
#include "engine/WorldParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/ParticleStep.h"

namespace tarvokan::engine {

WorldParticles::WorldParticles(SceneObject& owner, WorldParticleSystems& systems)
    : Component(owner), systems_(systems) {
    systems_.systems_.push_back(this);
}

WorldParticles::~WorldParticles() { std::erase(systems_.systems_, this); }

void WorldParticles::Play() {
    emitting_ = true;
    emitLeft_ = duration;
    owed_ = 0.0f;
    // The burst waits for the next Update with an active object. Particles still out from an
    // earlier play are kept.
    pendingBurst_ = burst;
}

void WorldParticles::Stop() {
    emitting_ = false;
    pendingBurst_ = 0;
}

bool WorldParticles::IsPlaying() const {
    return emitting_ || alive_ > 0;
}

void WorldParticles::Emit(Random& random) {
    // With the pool full the new particle is dropped, not queued.
    if (alive_ == kMaxParticles) return;
    for (Particle& particle : particles_) {
        if (particle.alive) continue;
        const float angle = random.Range(0.0f, 6.2831853f);
        // The square root spreads particles evenly over the disc: half the radius encloses a
        // quarter of the area, and sqrt(0.25) is 0.5.
        const float radius = spawnRadius * std::sqrt(random.Value());
        particle.alive = true;
        ++alive_;
        particle.age = 0.0f;
        particle.life = life * random.Range(0.7f, 1.3f);
        particle.size = size * random.Range(0.7f, 1.3f);
        particle.position = Owner().WorldPosition() + glm::vec3{std::cos(angle) * radius, 0.0f, std::sin(angle) * radius};
        particle.velocity = baseVelocity + glm::vec3{random.Range(-speedSpread, speedSpread),
                                                     random.Range(-speedSpread, speedSpread),
                                                     random.Range(-speedSpread, speedSpread)};
        return;
    }
}

void WorldParticles::Update(float deltaTime, Random& random) {
    if (!Owner().ActiveInHierarchy()) return;
    // Only as far as the last live particle: an idle emitter walks nothing.
    int left = alive_;
    // There is no bound on i, so alive_ must match the alive flags exactly. left is a separate
    // count because alive_ drops during the walk.
    for (std::size_t i = 0; left > 0; ++i) {
        Particle& particle = particles_[i];
        if (!particle.alive) continue;
        --left;
        if (!StepParticle(particle.age, particle.life, particle.position, particle.velocity, gravity, deltaTime)) {
            particle.alive = false;
            --alive_;
        }
    }
    if (!emitting_) return;
    for (; pendingBurst_ > 0; --pendingBurst_) Emit(random);
    // At 20 a second and 0.02 s frames, owed_ goes 0.4, 0.8, 1.2: the third frame emits one and
    // carries 0.2 over.
    owed_ += emitRate * deltaTime;
    for (; owed_ >= 1.0f; owed_ -= 1.0f) Emit(random);
    if (looping) return;
    // Counted down after emitting, so even a duration of 0 lets the burst out.
    emitLeft_ -= deltaTime;
    if (emitLeft_ <= 0.0f) emitting_ = false;
}

void WorldParticleSystems::Update(float deltaTime, Random& random) {
    for (WorldParticles* system : systems_) system->Update(deltaTime, random);
}

}  // namespace tarvokan::engine
