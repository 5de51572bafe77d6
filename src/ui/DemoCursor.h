#pragma once

#include "engine/Behaviour.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// A drawn mouse cursor for recording videos of the game: follows the pointer, presses in (smaller,
// turned further, its shadow close under it) while the button is held and lifts off again when
// released. Starts its tweens anew every frame, so it is only built for --demo-cursor.
class DemoCursor final : public engine::Behaviour {
public:
    static constexpr float kTweenSeconds = 0.15f;

    DemoCursor(engine::SceneObject& owner, Scene& scene) : Behaviour(owner), scene_(scene) {}

    engine::Widget* image = nullptr;
    // The image's drop shadow: its offset from the image, canvas units with y up as a shadow's is.
    engine::Widget* shadow = nullptr;

    void Update(float deltaTime) override;

protected:
    void OnEnable() override;

private:
    Scene& scene_;
    float startY_ = 0.0f;  // recorded at the start, as the design asks; nothing reads it
};

}  // namespace tarvokan
