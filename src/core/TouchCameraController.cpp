/*
 * Turns each frame's touches and wheel into moves of the camera rig and changes of the camera's
 * field of view. Update first records new touches in fingers_, then lets one finger drag or two
 * pinch, and only afterwards stores where each touch is now, so a drag compares this frame with
 * the one before. Drag, pinch and wheel all finish in ClampRig, because the area open to the rig
 * depends on the zoom.
 */
#include "core/TouchCameraController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/GameplayManager.h"
#include "core/Scene.h"

namespace tarvokan {

namespace {

bool IsOver(const engine::Touch& touch) {
    return touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
}

}  // namespace

TouchCameraController::TouchCameraController(engine::SceneObject& owner, Scene& scene)
    : Component(owner), scene_(scene) {}

// Once found, the camera is kept and not looked up again, so it has to live as long as this
// component is updated. Until then the search is repeated on each update.
engine::Camera* TouchCameraController::FindCamera() {
    if (camera_ != nullptr) return camera_;
    for (const auto& child : Owner().Children()) {
        if (auto* camera = child->GetComponent<engine::Camera>()) return camera_ = camera;
    }
    return nullptr;
}

void TouchCameraController::OnDisable() { ForgetAllFingers(); }

void TouchCameraController::ForgetAllFingers() {
    fingers_.fill(Finger{});
    panning_ = false;
    pinchDistance_ = 0.0f;
}

// A scene without a gameplay manager counts as having no overlay.
bool TouchCameraController::OverlayOpen() const {
    return scene_.gameplayManager != nullptr && scene_.gameplayManager->GetOverlayStatus();
}

TouchCameraController::Finger* TouchCameraController::FindFinger(int fingerId) {
    for (Finger& finger : fingers_) {
        if (finger.fingerId == fingerId) return &finger;
    }
    return nullptr;
}

void TouchCameraController::TrackTouches() {
    const engine::Input& input = scene_.input;
    for (int i = 0; i < input.TouchCount(); ++i) {
        const engine::Touch& touch = input.GetTouch(i);
        Finger* finger = FindFinger(touch.fingerId);
        // A known finger keeps its start and its beganOnWorld verdict for the whole touch; only a
        // new Began under the same id starts it over.
        if (finger != nullptr && touch.phase != engine::TouchPhase::Began) continue;
        if (finger == nullptr) finger = FindFinger(-1);
        // With no free slot the touch stays untracked, and neither Drag nor Pinch will act on it.
        if (finger == nullptr) continue;
        // A touch first seen after it began (the gym view came back under a held finger) never moves
        // the camera: where it began is unknown.
        const bool began = touch.phase == engine::TouchPhase::Began;
        *finger = Finger{touch.fingerId, touch.position, touch.position,
                         began && !scene_.uiEvents->IsPointerOverUI(touch.fingerId) && !OverlayOpen()};
    }
}

void TouchCameraController::Update(float) {
    if (!IsEnabled()) return;
    engine::Camera* camera = FindCamera();
    if (camera == nullptr) return;
    TrackTouches();

    const engine::Input& input = scene_.input;
    const bool overlay = OverlayOpen();
    if (overlay || input.TouchCount() == 0) panning_ = false;
    // Forgetting the spread makes the next pinch take its first frame as the baseline, instead of
    // jumping from an old distance.
    if (overlay || input.TouchCount() < 2) pinchDistance_ = 0.0f;
    if (!overlay) {
        if (input.TouchCount() >= 2) {
            // A finger left over after a pinch has to pass the threshold again, still measured
            // from where it first touched.
            panning_ = false;
            Pinch(*camera, input.GetTouch(0), input.GetTouch(1));
        } else if (input.TouchCount() == 1) {
            if (Finger* finger = FindFinger(input.GetTouch(0).fingerId)) Drag(*camera, input.GetTouch(0), *finger);
        }
        Wheel(*camera);
    }

    // This runs after the gestures, which need the previous position in last and the slot of a
    // touch that ends this frame.
    for (int i = 0; i < input.TouchCount(); ++i) {
        const engine::Touch& touch = input.GetTouch(i);
        Finger* finger = FindFinger(touch.fingerId);
        if (finger == nullptr) continue;
        finger->last = touch.position;
        if (IsOver(touch)) {
            *finger = Finger{};
            if (input.TouchCount() == 1) panning_ = false;
        }
    }
    // Fingers whose touch vanished without an end (the input was reset) are forgotten too.
    for (Finger& finger : fingers_) {
        if (finger.fingerId < 0) continue;
        bool present = false;
        for (int i = 0; i < input.TouchCount(); ++i) present = present || input.GetTouch(i).fingerId == finger.fingerId;
        if (!present) finger = Finger{};
    }
}

void TouchCameraController::Drag(engine::Camera& camera, const engine::Touch& touch, Finger& finger) {
    if (!finger.beganOnWorld) return;
    if (!panning_) {
        // The threshold matters only until the pan starts. The pan then moves on from finger.last,
        // not finger.start, so the way covered before it is not made up with a jump.
        if (glm::length(touch.position - finger.start) <= kDragThreshold) return;
        panning_ = true;
    }
    const std::optional<glm::vec3> from = FloorPointUnder(camera, finger.last);
    const std::optional<glm::vec3> to = FloorPointUnder(camera, touch.position);
    // No floor point under one of the two positions means no shift to apply, and the rig stays put
    // for this frame.
    if (!from || !to) return;
    // Moving the rig by the floor's apparent shift puts the same floor point back under the finger.
    glm::vec3 position = Owner().WorldPosition();
    position.x += from->x - to->x;
    position.z += from->z - to->z;
    Owner().SetWorldPosition(position);
    ClampRig(camera);
}

void TouchCameraController::Pinch(engine::Camera& camera, const engine::Touch& a, const engine::Touch& b) {
    const Finger* fingerA = FindFinger(a.fingerId);
    const Finger* fingerB = FindFinger(b.fingerId);
    if (fingerA == nullptr || fingerB == nullptr || !fingerA->beganOnWorld || !fingerB->beganOnWorld) return;
    const float distance = glm::length(a.position - b.position);
    // The first frame of a pinch only records the spread. After that, a spread going from 200 to
    // 250 at 50 degrees gives 50 * 200 / 250 = 40 degrees, which is nearer.
    if (pinchDistance_ > 0.0f && distance > 0.0f) {
        // Fingers twice as far apart show the floor twice as large.
        SetFieldOfView(camera, camera.fieldOfView * pinchDistance_ / distance);
    }
    pinchDistance_ = distance;
}

void TouchCameraController::Wheel(engine::Camera& camera) {
    const float notches = scene_.input.ScrollDelta();
    if (notches == 0.0f || scene_.uiEvents->IsMouseOverUI()) return;
    // As an exponent, equal turns back and forth cancel out: two notches take 60 degrees to 60 *
    // 0.81 = 48.6, and two back return it to 60.
    SetFieldOfView(camera, camera.fieldOfView * std::pow(wheelZoomFactor, notches));
}

void TouchCameraController::SetFieldOfView(engine::Camera& camera, float fieldOfView) {
    camera.fieldOfView = std::clamp(fieldOfView, minFieldOfView, maxFieldOfView);
    // Zooming out narrows the bounds: the rig comes back with them.
    ClampRig(camera);
}

// With the default values, 45 degrees is half zoomed in, so the fraction is 0.25 + 0.75 * 0.5 =
// 0.625 and bounds of -4 to 4 become -2.5 to 2.5. At 60 degrees they are -1 to 1. Equal field of
// view limits would divide by zero, so they count as fully zoomed in.
void TouchCameraController::PanBoundsAt(float fieldOfView, glm::vec2& low, glm::vec2& high) const {
    const float range = maxFieldOfView - minFieldOfView;
    const float zoomedIn = range > 0.0f ? std::clamp((maxFieldOfView - fieldOfView) / range, 0.0f, 1.0f) : 1.0f;
    const float fraction = widestViewPanFraction + (1.0f - widestViewPanFraction) * zoomedIn;
    const glm::vec2 middle = (panMin + panMax) * 0.5f;
    low = middle + (panMin - middle) * fraction;
    high = middle + (panMax - middle) * fraction;
}

std::optional<glm::vec3> TouchCameraController::FloorPointUnder(const engine::Camera& camera,
                                                                glm::vec2 screenPoint) const {
    const engine::Ray ray = camera.ScreenPointToRay(screenPoint);
    // A ray that is level or points up never meets the floor ahead, and a nearly level one would
    // hit it absurdly far away.
    if (ray.direction.y > -1e-4f) return std::nullopt;
    const float distance = (floorHeight - ray.origin.y) / ray.direction.y;
    // A negative distance puts the floor behind the ray, as when the camera is below it.
    if (distance < 0.0f) return std::nullopt;
    return ray.origin + ray.direction * distance;
}

// The bounds are 2D, so their y holds world z. std::clamp needs low not above high, so panMin must
// not exceed panMax on either axis.
void TouchCameraController::ClampRig(const engine::Camera& camera) {
    glm::vec2 low;
    glm::vec2 high;
    PanBoundsAt(camera.fieldOfView, low, high);
    glm::vec3 position = Owner().WorldPosition();
    position.x = std::clamp(position.x, low.x, high.x);
    position.z = std::clamp(position.z, low.y, high.y);
    Owner().SetWorldPosition(position);
}

}  // namespace tarvokan
