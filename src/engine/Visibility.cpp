/*
 * Decides whether a world shape can show in a camera's view by testing a sphere round it rather
 * than its exact outline. The checks first turn away a disabled camera or a hidden shape, then get
 * the sphere, computed afresh or kept in a ShapeBounds, and test it against the clip depths and
 * the viewport. A shape can therefore count as visible when only its sphere overlaps the view.
 */
#include "engine/Visibility.h"

#include <glm/geometric.hpp>

namespace tarvokan::engine {

bool IsShapeVisible(const WorldShape& shape, const Camera* camera) {
    if (camera == nullptr) return false;
    return IsShapeVisible(shape, *camera, camera->View());
}

namespace {

void SphereOf(const WorldShape& shape, glm::vec3& centre, float& radius) {
    const glm::vec3 size = shape.WorldSize();
    centre = shape.Owner().WorldPosition();
    if (shape.kind == WorldShapeKind::Box || shape.kind == WorldShapeKind::Cylinder) {
        centre += shape.Owner().WorldRotation() * glm::vec3{0.0f, 0.5f * size.y, 0.0f};
    }
    // Half the diagonal reaches every corner of a box from its middle, however it is turned: 2 by
    // 1 by 2 has diagonal 3, so radius 1.5.
    radius = 0.5f * glm::length(size);
}

bool SphereSeen(const Camera& camera, const CameraView& view, glm::vec3 centre, float radius) {
    const float depth = glm::dot(centre - view.eye, view.Forward());
    if (depth + radius <= camera.nearClip || depth - radius >= camera.farClip) return false;
    // Wholly behind the near plane but for its reach: count it seen, as a renderer would clip it in.
    if (depth <= camera.nearClip) return true;
    const glm::vec2 screen = view.WorldToScreen(centre);
    // Projects a point one radius to the side to learn how far the sphere reaches on the screen.
    const float reach = glm::length(view.WorldToScreen(centre + view.Right() * radius) - screen);
    const glm::vec2 viewport = view.viewportSize;
    return screen.x + reach >= 0.0f && screen.x - reach <= viewport.x && screen.y + reach >= 0.0f &&
           screen.y - reach <= viewport.y;
}

}  // namespace

bool ShapeBounds::Holds(const WorldShape& shape) const {
    if (count_ == 0 || shape.kind != kind_ || shape.size != size_) return false;
    const SceneObject* object = &shape.Owner();
    for (int i = 0; i < count_; ++i, object = object->Parent()) {
        const Link& link = links_[i];
        // The pointers are compared before anything is read through object, so a chain that has
        // become shorter ends here on null.
        if (object != link.object || object->localPosition != link.position || object->localEulerAngles != link.euler ||
            object->localScale != link.scale) {
            return false;
        }
    }
    // An object left over means the old root has gained a parent, so the kept sphere no longer
    // applies.
    return object == nullptr;
}

void ShapeBounds::Get(const WorldShape& shape, glm::vec3& centre, float& radius) {
    if (!Holds(shape)) {
        SphereOf(shape, centre_, radius_);
        count_ = 0;
        int count = 0;
        for (const SceneObject* object = &shape.Owner(); object != nullptr; object = object->Parent(), ++count) {
            // A ninth object does not fit: count_ becomes 0, so Holds fails and the sphere is
            // computed anew on each call.
            if (count == kDepth) {
                count = 0;
                break;
            }
            links_[count] = Link{object, object->localPosition, object->localEulerAngles, object->localScale};
        }
        count_ = count;
        kind_ = shape.kind;
        size_ = shape.size;
    }
    centre = centre_;
    radius = radius_;
}

bool IsShapeVisible(const WorldShape& shape, const Camera& camera, const CameraView& view) {
    if (!camera.enabled || !camera.Owner().ActiveInHierarchy() || !shape.IsShown()) return false;
    glm::vec3 centre;
    float radius = 0.0f;
    SphereOf(shape, centre, radius);
    return SphereSeen(camera, view, centre, radius);
}

bool IsShapeVisible(const WorldShape& shape, const Camera& camera, const CameraView& view, ShapeBounds& bounds) {
    if (!camera.enabled || !camera.Owner().ActiveInHierarchy() || !shape.IsShown()) return false;
    glm::vec3 centre;
    float radius = 0.0f;
    bounds.Get(shape, centre, radius);
    return SphereSeen(camera, view, centre, radius);
}

}  // namespace tarvokan::engine
