#pragma once

#include <array>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/UiEventSystem.h"

namespace tarvokan {

class Scene;

// Pans and zooms the gym camera by touch. It lives on the camera rig (its object) and moves the rig
// over the floor; the camera is the rig's child. The game only switches it on and off with the gym view.
//
// One finger drags the floor: once the touch has moved more than kDragThreshold canvas units from
// where it began (a shorter touch stays a tap on the gym), the point of the floor under the finger
// follows the finger. Two fingers pinch the zoom, as does the mouse wheel. Only touches that began on
// the world, not over a widget, move the camera, and nothing moves while an overlay is open.
class TouchCameraController final : public engine::Component {
public:
    // The same as the UI's, so a drag that pans the floor is never a click on a button, and back.
    static constexpr float kDragThreshold = engine::UiEventSystem::kDragThreshold;

    TouchCameraController(engine::SceneObject& owner, Scene& scene);

    // Where the rig may go, in world x and z, at the nearest zoom; the room builder sets these for its
    // room. The widest view already shows the whole room, so there the bounds shrink about their
    // middle to widestViewPanFraction of their size, and in between in proportion to the zoom.
    glm::vec2 panMin{-4.0f, -4.0f};
    glm::vec2 panMax{4.0f, 4.0f};
    float widestViewPanFraction = 0.25f;
    // Height of the floor the finger drags.
    float floorHeight = 0.0f;
    // The camera's field of view is kept within these, in degrees; a smaller one is nearer.
    float minFieldOfView = 30.0f;
    float maxFieldOfView = 60.0f;
    // Field of view multiplied per notch of the wheel turned away from the player.
    float wheelZoomFactor = 0.9f;

    // Per-frame work: reads this frame's touches and wheel. Does nothing while disabled.
    void Update(float deltaTime);

    bool IsPanning() const { return panning_; }
    // The bounds open to the rig at this field of view.
    void PanBoundsAt(float fieldOfView, glm::vec2& low, glm::vec2& high) const;

protected:
    void OnDisable() override;

private:
    struct Finger {
        int fingerId = -1;  // the touch's id, as the input names it; -1: a free slot
        glm::vec2 start{0.0f};  // canvas point where the touch began
        glm::vec2 last{0.0f};  // canvas point of the touch at the last move
        bool beganOnWorld = false;
    };

    // The camera on the rig (the first camera among its children), found at the first update.
    engine::Camera* FindCamera();
    void TrackTouches();
    void Drag(engine::Camera& camera, const engine::Touch& touch, Finger& finger);
    void Pinch(engine::Camera& camera, const engine::Touch& a, const engine::Touch& b);
    void Wheel(engine::Camera& camera);
    void SetFieldOfView(engine::Camera& camera, float fieldOfView);
    std::optional<glm::vec3> FloorPointUnder(const engine::Camera& camera, glm::vec2 screenPoint) const;
    void ClampRig(const engine::Camera& camera);
    Finger* FindFinger(int fingerId);
    void ForgetAllFingers();
    bool OverlayOpen() const;

    Scene& scene_;
    engine::Camera* camera_ = nullptr;
    std::array<Finger, engine::Input::kMaxTouches> fingers_{};
    bool panning_ = false;
    // The spread of the two pinching fingers last frame; 0 when not pinching.
    float pinchDistance_ = 0.0f;
};

}  // namespace tarvokan
