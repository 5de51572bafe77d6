#include "engine/CameraShaker.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tarvokan::engine {

namespace {

// The scale of one unit of magnitude, at the noise's full swing (which it seldom reaches): magnitude 2
// typically peaks at 0.1 to 0.25 world units and 1.5 to 2.5 degrees. From the gym camera's distance
// the turn moves the floor by some tens of pixels on the canvas, a jolt that reads clearly without
// losing the room.
constexpr float kWorldUnitsPerMagnitude = 0.15f;
constexpr float kDegreesPerMagnitude = 1.5f;
// Three position channels, then three rotation channels.
constexpr int kChannels = 6;

std::uint32_t Hash(std::uint32_t value) {
    value ^= value >> 16;
    value *= 0x7feb352du;
    value ^= value >> 15;
    value *= 0x846ca68bu;
    value ^= value >> 16;
    return value;
}

// [-1, 1], the same for the same key and lattice cell.
float LatticeGradient(std::uint32_t key, std::int32_t cell) {
    const std::uint32_t hashed = Hash(key ^ (static_cast<std::uint32_t>(cell) * 0x9e3779b1u));
    return static_cast<float>(hashed) / 2147483647.5f - 1.0f;
}

// One-dimensional gradient noise, smooth in t and within about [-1, 1]. Each key starts at its own
// phase: gradient noise is zero on every lattice point, and channels that all crossed zero together
// would make the shake stall for an instant once a cycle.
float Noise(std::uint32_t key, float t) {
    t += static_cast<float>(Hash(key) >> 8) / static_cast<float>(1u << 24);
    const float cell = std::floor(t);
    const float f = t - cell;
    const auto index = static_cast<std::int32_t>(cell);
    const float from = LatticeGradient(key, index) * f;
    const float to = LatticeGradient(key, index + 1) * (f - 1.0f);
    const float blend = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    return 2.0f * (from + (to - from) * blend);
}

// 0 -> 1 over the fade-in, then 1 -> 0 over the fade-out.
float Envelope(float age, float fadeIn, float fadeOut) {
    if (age < fadeIn) return age / fadeIn;
    if (fadeOut <= 0.0f) return 0.0f;
    return std::max(0.0f, 1.0f - (age - fadeIn) / fadeOut);
}

}  // namespace

CameraShaker::CameraShaker(Random& random) : random_(random) {}

float CameraShaker::Strength(const Shake& shake) {
    if (!shake.active) return 0.0f;
    if (shake.age < shake.fadeIn) return shake.magnitude;
    return shake.magnitude * Envelope(shake.age, shake.fadeIn, shake.fadeOut);
}

void CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInSeconds, float fadeOutSeconds) {
    fadeInSeconds = std::max(fadeInSeconds, 0.0f);
    fadeOutSeconds = std::max(fadeOutSeconds, 0.0f);
    // A shake of no length or no strength would never move the view.
    if (magnitude <= 0.0f || fadeInSeconds + fadeOutSeconds <= 0.0f) return;
    Shake* slot = &shakes_[0];
    for (Shake& shake : shakes_) {
        if (!shake.active) {
            slot = &shake;
            break;
        }
        if (Strength(shake) < Strength(*slot)) slot = &shake;
    }
    *slot = Shake{true,
                  magnitude,
                  std::max(roughness, 0.0f),
                  fadeInSeconds,
                  fadeOutSeconds,
                  0.0f,
                  0.0f,
                  static_cast<std::uint32_t>(random_.RangeInt(0, INT_MAX))};
}

void CameraShaker::Update(float deltaTime, Camera* liveCamera) {
    positionOffset_ = glm::vec3{0.0f};
    rotationOffset_ = glm::vec3{0.0f};
    for (Shake& shake : shakes_) {
        if (!shake.active) continue;
        shake.age += deltaTime;
        shake.tick += deltaTime * shake.roughness;
        if (shake.age >= shake.fadeIn + shake.fadeOut) {
            shake = Shake{};
            continue;
        }
        const float amplitude = shake.magnitude * Envelope(shake.age, shake.fadeIn, shake.fadeOut);
        float channels[kChannels];
        for (int channel = 0; channel < kChannels; ++channel) {
            const std::uint32_t key = Hash(shake.seed + static_cast<std::uint32_t>(channel) * 0x632be5abu);
            channels[channel] = Noise(key, shake.tick) * amplitude;
        }
        positionOffset_ += glm::vec3{channels[0], channels[1], channels[2]} * kWorldUnitsPerMagnitude;
        rotationOffset_ += glm::vec3{channels[3], channels[4], channels[5]} * kDegreesPerMagnitude;
    }
    if (shaken_ != nullptr && shaken_ != liveCamera) {
        shaken_->shakePositionOffset = glm::vec3{0.0f};
        shaken_->shakeRotationOffset = glm::vec3{0.0f};
    }
    shaken_ = liveCamera;
    if (liveCamera == nullptr) return;
    liveCamera->shakePositionOffset = positionOffset_;
    liveCamera->shakeRotationOffset = rotationOffset_;
}

int CameraShaker::ActiveShakes() const {
    return static_cast<int>(std::count_if(shakes_.begin(), shakes_.end(), [](const Shake& s) { return s.active; }));
}

}  // namespace tarvokan::engine
