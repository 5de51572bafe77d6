#pragma once

#include <array>
#include <string>

#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/Random.h"
#include "engine/Widget.h"

namespace tarvokan::engine {

// What a particle looks like and how it moves; the front end draws each look.
enum class ParticleLook {
    Sparkle,  // small yellow stars that rise, turn and fade
    Rain,     // short blue streaks that fall
};

// How a canvas emitter plays; the content tunes each emitter with one of these.
struct ParticleSettings {
    ParticleLook look = ParticleLook::Sparkle;
    float duration = 1.0f;      // seconds during which new particles are emitted after Play()
    float emitRate = 30.0f;     // particles a second while emitting
    int burst = 12;             // particles emitted at once by Play()
};

// A small emitter on the UI canvas: Play() starts a burst (restarting one still running), Update()
// moves the particles. Particles live in a fixed array, so playing never allocates. Drawn in tree
// order like any widget, inside its rectangle's area (particles start inside the rectangle).
class ParticleSystem final : public Widget, public ParticleSettings {
public:
    static constexpr int kMaxParticles = 64;

    struct Particle {
        bool alive = false;
        glm::vec2 position{0.0f};  // canvas units, relative to the system's pivot point on the canvas
        glm::vec2 velocity{0.0f};  // canvas units a second, y down
        float age = 0.0f;          // seconds
        float life = 1.0f;         // seconds it lasts
        float size = 20.0f;        // canvas units
        float rotation = 0.0f;     // degrees clockwise; a rain streak's turn from straight down
        float spin = 0.0f;         // degrees a second
    };

    ParticleSystem(ObjectRegistry& registry, std::string name);

    // Takes every setting at once; a burst already out goes on under the new ones.
    void Tune(const ParticleSettings& settings) { static_cast<ParticleSettings&>(*this) = settings; }

    // Clears what is out and starts again: the burst at the next Update, then emitRate for duration.
    void Play();
    // Ends the emission and clears every particle at once.
    void Stop();
    // Once a frame: ages and moves the particles, then emits what is due (new ones start inside the
    // rectangle, rain along its top edge).
    void Update(float deltaTime, Random& random);
    // Emitting or with particles still alive.
    bool IsPlaying() const;
    const std::array<Particle, kMaxParticles>& Particles() const { return particles_; }

private:
    std::array<Particle, kMaxParticles> particles_{};
    float emitting_ = 0.0f;  // seconds of emission left
    float owed_ = 0.0f;      // fractional particles carried to the next frame
    int pendingBurst_ = 0;   // particles Play() asked for, emitted at the next Update
};

}  // namespace tarvokan::engine
