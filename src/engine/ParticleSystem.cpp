#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/ParticleStep.h"

namespace tarvokan::engine {

namespace {

constexpr float kDegreesPerRadian = 57.2957795f;

// Sparkles drift up and a little sideways, turning as they go.
constexpr float kSparkleRiseMin = 80.0f;   // canvas units a second
constexpr float kSparkleRiseMax = 200.0f;  // canvas units a second
constexpr float kSparkleDrift = 40.0f;     // canvas units a second either way
constexpr float kSparkleLifeMin = 0.6f;    // seconds
constexpr float kSparkleLifeMax = 1.2f;    // seconds
constexpr float kSparkleSizeMin = 18.0f;   // canvas units across the star
constexpr float kSparkleSizeMax = 32.0f;   // canvas units across the star
constexpr float kSparkleSpin = 180.0f;     // degrees a second either way

// Rain falls fast and slightly slanted, each streak lasting about the time it takes to cross the rect.
constexpr float kRainFallMin = 1100.0f;  // canvas units a second
constexpr float kRainFallMax = 1500.0f;  // canvas units a second
constexpr float kRainSlant = -0.12f;     // sideways speed per unit of fall (blown to the left)
constexpr float kRainLifeMin = 0.15f;    // seconds, for a rect too short to cross
constexpr float kRainLifeMax = 1.2f;     // seconds
constexpr float kRainLengthMin = 28.0f;  // canvas units
constexpr float kRainLengthMax = 46.0f;  // canvas units

}  // namespace

ParticleSystem::ParticleSystem(ObjectRegistry& registry, std::string name)
    : Widget(registry, std::move(name), WidgetKind::Particles) {
    SetBlocksPointer(false);
}

void ParticleSystem::Play() {
    Stop();
    emitting_ = std::max(duration, 0.0f);
    pendingBurst_ = std::max(burst, 0);
}

void ParticleSystem::Stop() {
    for (Particle& particle : particles_) particle.alive = false;
    emitting_ = 0.0f;
    owed_ = 0.0f;
    pendingBurst_ = 0;
}

bool ParticleSystem::IsPlaying() const {
    if (emitting_ > 0.0f || pendingBurst_ > 0) return true;
    return std::any_of(particles_.begin(), particles_.end(), [](const Particle& p) { return p.alive; });
}

void ParticleSystem::Update(float deltaTime, Random& random) {
    for (Particle& particle : particles_) {
        if (!particle.alive) continue;
        if (!StepParticle(particle.age, particle.life, particle.position, particle.velocity, 0.0f, deltaTime)) {
            particle.alive = false;
            continue;
        }
        particle.rotation += particle.spin * deltaTime;
    }
    int count = pendingBurst_;
    pendingBurst_ = 0;
    if (emitting_ > 0.0f) {
        owed_ += emitRate * std::min(deltaTime, emitting_);
        emitting_ = std::max(emitting_ - deltaTime, 0.0f);
        const int whole = static_cast<int>(owed_);
        owed_ -= static_cast<float>(whole);
        count += whole;
    }
    if (count <= 0) return;
    // Positions are kept from the pivot point, so a system that moves takes its particles along.
    const Rect rect = CanvasRect();
    const glm::vec2 pivotPoint = CanvasPivotPoint();
    const glm::vec2 low{rect.x - pivotPoint.x, rect.y - pivotPoint.y};
    const glm::vec2 high = low + glm::vec2{rect.w, rect.h};
    for (Particle& particle : particles_) {
        if (count == 0) break;
        if (particle.alive) continue;
        --count;
        particle = Particle{};
        particle.alive = true;
        if (look == ParticleLook::Sparkle) {
            particle.position = {random.Range(low.x, high.x), random.Range(low.y, high.y)};
            particle.velocity = {random.Range(-kSparkleDrift, kSparkleDrift),
                                 -random.Range(kSparkleRiseMin, kSparkleRiseMax)};
            particle.life = random.Range(kSparkleLifeMin, kSparkleLifeMax);
            particle.size = random.Range(kSparkleSizeMin, kSparkleSizeMax);
            particle.rotation = random.Range(0.0f, 72.0f);
            particle.spin = random.Range(-kSparkleSpin, kSparkleSpin);
        } else {
            const float fall = random.Range(kRainFallMin, kRainFallMax);
            particle.position = {random.Range(low.x, high.x), low.y};
            particle.velocity = {fall * kRainSlant, fall};
            particle.life = std::clamp(rect.h / fall * random.Range(0.75f, 1.0f), kRainLifeMin, kRainLifeMax);
            particle.size = random.Range(kRainLengthMin, kRainLengthMax);
            // Turned clockwise from straight down onto the direction it falls.
            particle.rotation = std::atan2(-particle.velocity.x, particle.velocity.y) * kDegreesPerRadian;
            particle.spin = 0.0f;
        }
    }
}

}  // namespace tarvokan::engine
