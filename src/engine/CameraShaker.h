#pragma once

#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/Camera.h"
#include "engine/Random.h"

namespace tarvokan::engine {

// The one shaker of a scene: noise-driven shakes that rise over a fade-in and die away over a
// fade-out, summed and put on whichever camera is live this frame (a battle shakes the battle camera,
// the gym the gym camera). Shakes live in a fixed set of slots, so shaking never allocates.
class CameraShaker {
public:
    static constexpr int kMaxShakes = 8;

    explicit CameraShaker(Random& random);

    // A one-off shake: magnitude scales the movement, roughness its speed (noise cycles a second);
    // both seconds are >= 0. When every slot is busy the weakest shake gives way.
    void ShakeOnce(float magnitude, float roughness, float fadeInSeconds, float fadeOutSeconds);

    // Advances every shake by deltaTime seconds and writes the summed offsets into liveCamera's shake
    // fields (clearing them on the camera it shook before, if that was another one). Null: shakes
    // still advance, nothing is moved.
    void Update(float deltaTime, Camera* liveCamera);

    int ActiveShakes() const;
    glm::vec3 PositionOffset() const { return positionOffset_; }
    // Degrees about each axis.
    glm::vec3 RotationOffset() const { return rotationOffset_; }

private:
    struct Shake {
        bool active = false;
        float magnitude = 0.0f;
        float roughness = 0.0f;
        float fadeIn = 0.0f;     // seconds
        float fadeOut = 0.0f;    // seconds
        float age = 0.0f;        // seconds since it began
        float tick = 0.0f;       // position along the noise, advanced by roughness
        std::uint32_t seed = 0;  // picks this shake's own noise, so shakes differ
    };

    // What this shake still has to give: its magnitude while it rises, then as much as is left.
    static float Strength(const Shake& shake);

    Random& random_;
    std::array<Shake, kMaxShakes> shakes_{};
    glm::vec3 positionOffset_{0.0f};
    glm::vec3 rotationOffset_{0.0f};
    Camera* shaken_ = nullptr;
};

}  // namespace tarvokan::engine
