#include "ui/DragNDrop.h"

#include "core/Scene.h"

namespace tarvokan {

void DragNDrop::DragHandler(glm::vec2 screenPosition) {
    if (canvas == nullptr) return;
    // The screen canvas's world camera is the screen itself: its rectangle's local point is the
    // screen point less the rectangle's corner, and back in the world the corner is added again.
    const glm::vec3 corner = canvas->WorldPosition() - glm::vec3(canvas->pivot * canvas->size, 0.0f);
    const glm::vec2 local = screenPosition - glm::vec2(corner);
    Owner().SetWorldPosition(corner + glm::vec3(local, 0.0f));
}

void DragNDrop::Update(float) {
    const engine::Input& input = scene_.input;
    const engine::Widget* widget = Owner().AsWidget();
    if (widget == nullptr) return;
    if (input.GetMouseButtonDown(0)) {
        const glm::vec2 point = input.MousePosition();
        const glm::vec3 centre = Owner().WorldPosition();
        const glm::vec2 half = 0.5f * widget->size * glm::vec2(Owner().WorldScale());
        dragging_ = point.x >= centre.x - half.x && point.x <= centre.x + half.x && point.y >= centre.y - half.y &&
                    point.y <= centre.y + half.y;
    }
    if (!input.GetMouseButton(0)) dragging_ = false;
    if (dragging_) DragHandler(input.MousePosition());
}

}  // namespace tarvokan
