#include "engine/Visibility.h"

#include <glm/geometric.hpp>

namespace tarvokan::engine {

bool IsShapeVisible(const WorldShape& shape, const Camera* camera) {
    if (camera == nullptr) return false;
    return IsShapeVisible(shape, *camera, camera->View());
}

bool IsShapeVisible(const WorldShape& shape, const Camera& camera, const CameraView& view) {
    if (!camera.enabled || !camera.Owner().ActiveInHierarchy() || !shape.IsShown()) return false;
    const glm::vec3 size = shape.WorldSize();
    glm::vec3 centre = shape.Owner().WorldPosition();
    if (shape.kind == WorldShapeKind::Box || shape.kind == WorldShapeKind::Cylinder) {
        centre += shape.Owner().WorldRotation() * glm::vec3{0.0f, 0.5f * size.y, 0.0f};
    }
    const float radius = 0.5f * glm::length(size);
    const float depth = glm::dot(centre - view.eye, view.Forward());
    if (depth + radius <= camera.nearClip || depth - radius >= camera.farClip) return false;
    // Wholly behind the near plane but for its reach: count it seen, as a renderer would clip it in.
    if (depth <= camera.nearClip) return true;
    const glm::vec2 screen = view.WorldToScreen(centre);
    const float reach = glm::length(view.WorldToScreen(centre + view.Right() * radius) - screen);
    const glm::vec2 viewport = view.viewportSize;
    return screen.x + reach >= 0.0f && screen.x - reach <= viewport.x && screen.y + reach >= 0.0f &&
           screen.y - reach <= viewport.y;
}

}  // namespace tarvokan::engine
