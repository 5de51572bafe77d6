/*
 * Converts between world positions and canvas points for a camera carried by a scene object. The
 * queries rest on Rotation and TanHalfFieldOfView, which refresh a cached value when its input has
 * changed, and on Position, which is worked out on each call. View copies one moment of these into
 * a CameraView, and world-to-screen projection runs on that copy, while ScreenPointToRay reads the
 * camera directly. Both directions share the same axes and scale, so a change to one must be
 * matched in the other.
 */
#include "engine/Camera.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace tarvokan::engine {

glm::mat3 RotationFromEuler(const glm::vec3& eulerDegrees) {
    const glm::vec3 radians = glm::radians(eulerDegrees);
    const float cx = std::cos(radians.x);
    const float sx = std::sin(radians.x);
    const float cy = std::cos(radians.y);
    const float sy = std::sin(radians.y);
    const float cz = std::cos(radians.z);
    const float sz = std::sin(radians.z);
    // glm is column-major: each glm::mat3 constructor argument triple is one column.
    const glm::mat3 aboutX{1.0f, 0.0f, 0.0f, 0.0f, cx, sx, 0.0f, -sx, cx};
    const glm::mat3 aboutY{cy, 0.0f, -sy, 0.0f, 1.0f, 0.0f, sy, 0.0f, cy};
    const glm::mat3 aboutZ{cz, sz, 0.0f, -sz, cz, 0.0f, 0.0f, 0.0f, 1.0f};
    // Matrix products act on a vector from right to left, hence roll, pitch, then turn; swapping Y
    // and X would tilt the horizon once both are non-zero.
    return aboutY * aboutX * aboutZ;
}

// Makes the cached pair agree from the start, using the same expression as a later refresh.
Camera::Camera(SceneObject& owner) : Component(owner) { tanHalf_ = std::tan(glm::radians(tanHalfFor_) * 0.5f); }

// The reference is to the cache, so a later call made after the angles change overwrites what it
// refers to.
const glm::mat3& Camera::Rotation() const {
    const glm::vec3 angles = Owner().localEulerAngles + shakeRotationOffset;
    if (angles != rotationAngles_) {
        rotation_ = RotationFromEuler(angles);
        rotationAngles_ = angles;
    }
    return rotation_;
}

glm::vec3 Camera::Position() const { return Owner().WorldPosition() + shakePositionOffset; }

glm::vec3 Camera::Forward() const { return Rotation() * glm::vec3{0.0f, 0.0f, 1.0f}; }

glm::vec3 Camera::Up() const { return Rotation() * glm::vec3{0.0f, 1.0f, 0.0f}; }

glm::vec3 Camera::Right() const { return Rotation() * glm::vec3{1.0f, 0.0f, 0.0f}; }

float Camera::Aspect() const { return viewportSize.y > 0.0f ? viewportSize.x / viewportSize.y : 1.0f; }

float Camera::TanHalfFieldOfView() const {
    if (fieldOfView != tanHalfFor_) {
        tanHalf_ = std::tan(glm::radians(fieldOfView) * 0.5f);
        tanHalfFor_ = fieldOfView;
    }
    return tanHalf_;
}

glm::vec2 CameraView::WorldToScreen(glm::vec3 world) const {
    const glm::vec3 offset = world - eye;
    // Camera space: the rotation's columns are the right, up and forward axes.
    const glm::vec3 view{glm::dot(offset, rotation[0]), glm::dot(offset, rotation[1]), glm::dot(offset, rotation[2])};
    float halfHeight = orthoSize;
    if (!orthographic) {
        const float depth = view.z != 0.0f ? view.z : 1e-6f;
        halfHeight = depth * tanHalfFieldOfView;
    }
    const float ndcX = view.x / (halfHeight * aspect);
    const float ndcY = view.y / halfHeight;
    // With a 1080 by 1920 viewport, ndc (0, 0) becomes (540, 960), and ndcY 1 becomes y 0, the top
    // edge.
    return {(ndcX + 1.0f) * 0.5f * viewportSize.x, (1.0f - ndcY) * 0.5f * viewportSize.y};
}

CameraView Camera::View() const {
    CameraView view;
    view.eye = Position();
    view.rotation = Rotation();
    view.orthographic = orthographic;
    view.tanHalfFieldOfView = TanHalfFieldOfView();
    view.orthoSize = orthoSize;
    view.aspect = Aspect();
    view.nearClip = nearClip;
    view.viewportSize = viewportSize;
    return view;
}

glm::vec2 Camera::WorldToScreen(glm::vec3 world) const { return View().WorldToScreen(world); }

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    const glm::mat3& rotation = Rotation();
    const glm::vec3 right = rotation[0];
    const glm::vec3 up = rotation[1];
    const glm::vec3 forward = rotation[2];
    // A viewport side of zero length counts as its centre, which avoids dividing by zero.
    const float ndcX = viewportSize.x > 0.0f ? screen.x / viewportSize.x * 2.0f - 1.0f : 0.0f;
    const float ndcY = viewportSize.y > 0.0f ? 1.0f - screen.y / viewportSize.y * 2.0f : 0.0f;
    const glm::vec3 position = Position();
    if (orthographic) {
        // Orthographic rays are parallel: the screen point shifts the origin and leaves the
        // direction alone.
        const glm::vec3 across = right * (ndcX * orthoSize * Aspect()) + up * (ndcY * orthoSize);
        return Ray{position + across + forward * nearClip, forward};
    }
    const float tanHalf = TanHalfFieldOfView();
    // The point's direction at unit depth; scaled by nearClip it lies on the near plane.
    const glm::vec3 unitDepth = forward + right * (ndcX * tanHalf * Aspect()) + up * (ndcY * tanHalf);
    return Ray{position + unitDepth * nearClip, glm::normalize(unitDepth)};
}

}  // namespace tarvokan::engine
