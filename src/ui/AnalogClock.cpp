/*
 * Turns a wall clock's hands and reports where its face lies on the canvas. Both jobs keep their
 * last result: the hands' reading is keyed by UTC minute, the rectangle by camera view. The
 * per-frame update does nothing while the face is unseen, and the rectangle query works without
 * it.
 */
#include "ui/AnalogClock.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/Scene.h"
#include "engine/LocalTime.h"

namespace tarvokan {

void AnalogClock::Update(float) {
    if (mr == nullptr || !scene_.IsShapeSeen(*mr, &bounds_)) return;
    const engine::UtcTime utc = scene_.clock.UtcNow();
    constexpr std::int64_t kMinute = 60 * 1000;
    if (!hasShown_ || utc.millis < minuteStart_ || utc.millis >= minuteStart_ + kMinute) {
        shown_ = engine::ToLocalTime(utc);
        // Floor division, so an instant before 1970 keeps the minute it falls in.
        std::int64_t minutes = utc.millis / kMinute;
        // Integer division truncates toward zero: -1 ms gives minute 0, remainder -1, so this step
        // makes it minute -1, starting at -60000.
        if (utc.millis % kMinute < 0) --minutes;
        minuteStart_ = minutes * kMinute;
        hasShown_ = true;
    }
    const engine::LocalClockTime now = shown_;
    // Angles may pass a full turn: hour 15, minute 30 gives 465 degrees, which points like 105.
    if (hourHand != nullptr) hourHand->localEulerAngles.z = HourAngle(now.hour, now.minute);
    if (minuteHand != nullptr) minuteHand->localEulerAngles.z = MinuteAngle(now.minute);
}

namespace {

bool SameView(const engine::CameraView& a, const engine::CameraView& b) {
    return a.eye == b.eye && a.rotation == b.rotation && a.orthographic == b.orthographic &&
           a.tanHalfFieldOfView == b.tanHalfFieldOfView && a.orthoSize == b.orthoSize && a.aspect == b.aspect &&
           a.nearClip == b.nearClip && a.viewportSize == b.viewportSize;
}

}  // namespace

engine::Rect AnalogClock::ScreenRect(const engine::Camera& camera) const {
    if (mr == nullptr || !mr->IsShown()) return engine::Rect{};
    const engine::CameraView view = camera.View();
    // The view is the whole key, so the kept rectangle relies on the clock holding its place and
    // size.
    if (projected_ && SameView(view, projectedFor_)) return screenRect_;
    projectedFor_ = view;
    projected_ = true;
    // Emptied and marked as projected before the loop, so the early return below leaves an empty
    // result that is kept too.
    screenRect_ = engine::Rect{};
    // The rim's bounding box: a cylinder standing on its object's origin, size.x and size.z across.
    const glm::vec3 size = mr->WorldSize();
    const glm::vec3 half = 0.5f * size;
    const glm::vec3 base = mr->Owner().WorldPosition();
    const glm::quat turn = mr->Owner().WorldRotation();
    glm::vec2 low{0.0f};
    glm::vec2 high{0.0f};
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the index picks one side: corner 5 (binary 101) is +x, bottom, +z.
        const glm::vec3 local{(corner & 1) != 0 ? half.x : -half.x, (corner & 2) != 0 ? size.y : 0.0f,
                              (corner & 4) != 0 ? half.z : -half.z};
        const glm::vec3 world = base + turn * local;
        // A corner behind the eye would project mirrored: the face is not in front, nothing to keep off.
        if (glm::dot(world - view.eye, view.Forward()) <= view.nearClip) return screenRect_;
        const glm::vec2 screen = view.WorldToScreen(world);
        // The first corner seeds both bounds; otherwise the zero start would stretch the rectangle
        // to the canvas origin.
        low = corner == 0 ? screen : glm::min(low, screen);
        high = corner == 0 ? screen : glm::max(high, screen);
    }
    screenRect_ = engine::Rect{low.x, low.y, high.x - low.x, high.y - low.y};
    return screenRect_;
}

}  // namespace tarvokan
