#pragma once

#include <glm/vec2.hpp>

#include "engine/Behaviour.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// A drag handle: while a press that began on its widget is held, the widget follows the pointer
// across its canvas.
class DragNDrop final : public engine::Behaviour {
public:
    DragNDrop(engine::SceneObject& owner, Scene& scene) : Behaviour(owner), scene_(scene) {}

    engine::Canvas* canvas = nullptr;

    // The pointer at this screen point (canvas units of the 1080 x 1920 screen): the point in the
    // canvas's rectangle, then in the world, becomes this object's position.
    void DragHandler(glm::vec2 screenPosition);
    // Feeds DragHandler from the pointer: the drag events of the object's widget.
    void Update(float deltaTime) override;
    bool IsDragging() const { return dragging_; }

private:
    Scene& scene_;
    bool dragging_ = false;
};

}  // namespace tarvokan
