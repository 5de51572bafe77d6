#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/CanvasSize.h"
#include "engine/Physics.h"
#include "engine/SceneObject.h"

namespace tarvokan::engine {

// Left-handed, y up, z forward; Euler angles in degrees applied Z, then X, then Y, so a positive x
// pitches the view down and a positive y turns it right.
glm::mat3 RotationFromEuler(const glm::vec3& eulerDegrees);

// A camera as it stands at one moment, for a run of projections that would otherwise each walk up
// to the camera's world position again: what a frame placing many figures takes once.
struct CameraView {
    glm::vec3 eye{0.0f};       // world position, the shake included
    glm::mat3 rotation{1.0f};  // columns: right, up and forward
    bool orthographic = false;
    float tanHalfFieldOfView = 0.57735027f;
    float orthoSize = 5.0f;
    float aspect = 1.0f;  // viewport width over height
    float nearClip = 0.1f;
    glm::vec2 viewportSize{kCanvasWidth, kCanvasHeight};

    // As Camera::WorldToScreen.
    glm::vec2 WorldToScreen(glm::vec3 world) const;
    glm::vec3 Right() const { return rotation[0]; }
    glm::vec3 Up() const { return rotation[1]; }
    glm::vec3 Forward() const { return rotation[2]; }
};

// Looks from its object's world position along its local Euler angles (the scene's cameras have no
// rotated parents). Screen points are canvas units, origin top left, y down.
class Camera final : public Component {
public:
    explicit Camera(SceneObject& owner);

    // Perspective with a vertical field of view in degrees, or orthographic with half-height orthoSize.
    bool orthographic = false;
    float fieldOfView = 60.0f;
    float orthoSize = 5.0f;
    float nearClip = 0.1f;
    float farClip = 1000.0f;
    glm::vec2 viewportSize{kCanvasWidth, kCanvasHeight};
    // The camera's enabled state as the game toggles it.
    bool enabled = true;
    // Written by the scene's CameraShaker while this camera is live, zero otherwise: added to the
    // object's world position (world units) and Euler angles (degrees) by every query below, so what
    // is drawn and what a tap's ray hits agree while the view shakes.
    glm::vec3 shakePositionOffset{0.0f};
    glm::vec3 shakeRotationOffset{0.0f};  // degrees

    // Points behind a perspective camera come out mirrored, as projection makes them.
    glm::vec2 WorldToScreen(glm::vec3 world) const;
    // The camera now; it does not follow later moves.
    CameraView View() const;
    // Starts on the near plane.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    // The eye: the object's world position plus the shake.
    glm::vec3 Position() const;
    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;

private:
    const glm::mat3& Rotation() const;
    float Aspect() const;
    float TanHalfFieldOfView() const;

    // The rotation and tan(fov / 2) are derived from the angles and field of view they were last
    // computed for, and computed again only when those change: a frame of many projections pays the
    // sines once, and every query sees the same view. The eye is read afresh (a short walk up).
    mutable glm::vec3 rotationAngles_{0.0f};  // degrees, the object's angles plus the shake's
    mutable glm::mat3 rotation_{1.0f};
    mutable float tanHalfFor_ = 60.0f;  // degrees: the field of view tanHalf_ belongs to
    mutable float tanHalf_ = 0.57735027f;
};

}  // namespace tarvokan::engine
