#pragma once

#include "engine/Color.h"
#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;
class UIHealthBars;

// A dinosaur's health bar in the gym: a light record the health-bar overlay draws. It is on the
// overlay's list exactly while its object is shown, so showing or hiding the object is what makes the
// bar appear or vanish.
class HealthBar final : public engine::Component {
public:
    HealthBar(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

    float opacity = 1.0f;  // 0..1, of the whole bar
    // Colour of the filled part; its own alpha is not used.
    engine::Color color{0.0f, 1.0f, 0.0f, 1.0f};
    float healthPercentage = 1.0f;  // the filled part, a fraction 0..1 (not a percentage)
    // World-space offset of the bar from its object's position.
    float yOffset = 0.0f;
    float xOffset = 0.0f;  // world units, as yOffset

    // Clamped to 0..1.
    void SetHealth(float newHealthPercentage);
    void SetupHealthBar() { healthPercentage = 1.0f; }

    float HealthPercentage() const { return healthPercentage; }
    static constexpr int HealthBarWidth() { return 60; }
    float HealthBarAlpha() const { return opacity; }
    float HealthBarYOffset() const { return yOffset; }
    float HealthBarXOffset() const { return xOffset; }
    engine::Color HealthBarColor() const { return color; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    UIHealthBars* FindOverlay() const;

    Scene& scene_;
};

}  // namespace tarvokan
