#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/LocalTime.h"
#include "engine/Visibility.h"
#include "engine/Widget.h"
#include "engine/WorldShape.h"

namespace tarvokan {

class Scene;

// A wall clock showing the device's local time, hours and minutes, while its face is visible to the
// live camera. Each hand turns about its local z; its x and y angles are left as they are.
class AnalogClock final : public engine::Behaviour {
public:
    AnalogClock(engine::SceneObject& owner, Scene& scene) : Behaviour(owner), scene_(scene) {}

    engine::SceneObject* hourHand = nullptr;
    engine::SceneObject* minuteHand = nullptr;
    const engine::WorldShape* mr = nullptr;

    void Update(float deltaTime) override;
    // The hands' angles in degrees for a time: the hour hand creeps on with the minutes.
    static float HourAngle(int hour, int minute) { return static_cast<float>(minute) * 0.5f + static_cast<float>(hour) * 30.0f; }
    static float MinuteAngle(int minute) { return static_cast<float>(minute) * 6.0f; }

    // The rim's rectangle on the canvas through `camera` (empty when the rim is hidden or behind the
    // camera), so popups can keep off the face. Projected again only when the view has moved.
    engine::Rect ScreenRect(const engine::Camera& camera) const;

private:
    // The clock's sphere while it hangs still.
    engine::ShapeBounds bounds_;
    Scene& scene_;
    mutable engine::CameraView projectedFor_{};
    mutable engine::Rect screenRect_{};
    mutable bool projected_ = false;
    // The local time last read, kept for the UTC minute it was read in: zone offsets are whole minutes,
    // so the reading cannot change before the next minute boundary (or a clock set back before it).
    engine::LocalClockTime shown_{};
    bool hasShown_ = false;
    std::int64_t minuteStart_ = 0;  // UTC milliseconds
};

}  // namespace tarvokan
