#pragma once

#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"

namespace tarvokan::engine {

class WorldParticleSystems;

// How a world particle is drawn.
enum class WorldParticleLook {
    Mote,   // a small round spark that fades as it rises
    Spark,  // a short bright streak along its velocity (electricity)
    Glow,   // a soft disc that swells and fades
};

// How a world emitter looks and moves; the content tunes each emitter with one of these.
struct WorldParticleSettings {
    WorldParticleLook look = WorldParticleLook::Mote;
    Color color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool looping = false;
    float duration = 1.0f;         // seconds of emission after Play() when not looping
    float emitRate = 20.0f;        // particles a second
    int burst = 6;                 // particles at once when played
    float spawnRadius = 0.3f;      // world units around the object, on the ground plane
    glm::vec3 baseVelocity{0.0f, 1.0f, 0.0f};  // world units a second
    float speedSpread = 0.5f;      // world units a second, random either way on each axis
    float life = 1.0f;             // seconds
    float size = 0.15f;            // world units
    // Pulled towards the ground (< 0 rises faster), world units a second squared.
    float gravity = 0.0f;
};

// A small emitter in the 3D world, at its object's world position: Play() starts a burst and then
// emits at emitRate for `duration` seconds (forever when looping), Stop() ends the emission and lets
// the particles out finish. Particles live in a fixed array, so emitting never allocates.
class WorldParticles final : public Component, public WorldParticleSettings {
public:
    static constexpr int kMaxParticles = 48;

    struct Particle {
        bool alive = false;
        glm::vec3 position{0.0f};  // world units
        glm::vec3 velocity{0.0f};  // world units a second
        float age = 0.0f;          // seconds
        float life = 1.0f;         // seconds
        float size = 0.1f;         // world units across
    };

    WorldParticles(SceneObject& owner, WorldParticleSystems& systems);
    ~WorldParticles() override;

    // Takes every setting at once; an emitter already playing goes on under the new ones.
    void Tune(const WorldParticleSettings& settings) { static_cast<WorldParticleSettings&>(*this) = settings; }
    void Play();
    void Stop();
    bool IsEmitting() const { return emitting_; }
    // Emitting or with particles still out.
    bool IsPlaying() const;
    // Once a frame, in the logic frame: ages, moves and emits. Does nothing while the object is inactive.
    void Update(float deltaTime, Random& random);
    const std::array<Particle, kMaxParticles>& Particles() const { return particles_; }

private:
    void Emit(Random& random);

    WorldParticleSystems& systems_;
    std::array<Particle, kMaxParticles> particles_{};
    bool emitting_ = false;
    float emitLeft_ = 0.0f;  // seconds of emission left when not looping
    float owed_ = 0.0f;      // fractional particles carried to the next frame
    int pendingBurst_ = 0;
    int alive_ = 0;  // particles of particles_ alive: a walk stops once it has seen them all
};

// The world emitters of one scene, in creation order; must outlive them.
class WorldParticleSystems {
public:
    WorldParticleSystems() = default;
    WorldParticleSystems(const WorldParticleSystems&) = delete;
    WorldParticleSystems& operator=(const WorldParticleSystems&) = delete;

    const std::vector<WorldParticles*>& All() const { return systems_; }
    void Update(float deltaTime, Random& random);

private:
    friend class WorldParticles;
    std::vector<WorldParticles*> systems_;
};

}  // namespace tarvokan::engine
