#pragma once

#include <glm/vec2.hpp>

#include "engine/Behaviour.h"
#include "engine/Visibility.h"
#include "engine/WorldShape.h"

namespace tarvokan {

class Scene;

// Scrolls the repeating pattern of its object's shape (a track's sleepers sliding under a cart), while
// the shape is visible to the live camera. The offset grows with time and starts again from 0 on an
// axis once it has reached a whole cell.
class LoopingTexture final : public engine::Behaviour {
public:
    LoopingTexture(engine::SceneObject& owner, Scene& scene) : Behaviour(owner), scene_(scene) {}

    // Which pattern of the shape scrolls; a shape has one, number 0, so any other scrolls nothing.
    int materialSlot = 0;
    float scrollSpeedX = 0.5f;  // cells a second
    float scrollSpeedY = 0.5f;  // cells a second
    glm::vec2 offset{0.0f};     // cells
    float timer = 0.0f;         // seconds since the last restart

    void Update(float deltaTime) override;
    engine::WorldShape* Renderer() const { return renderer_; }

protected:
    void OnEnable() override;

private:
    // The scrolling shape's sphere while it lies still.
    engine::ShapeBounds bounds_;
    Scene& scene_;
    engine::WorldShape* renderer_ = nullptr;
};

}  // namespace tarvokan
