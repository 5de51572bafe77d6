#include "ui/AnalogClock.h"

#include "core/Scene.h"
#include "engine/LocalTime.h"
#include "engine/Visibility.h"

namespace tarvokan {

void AnalogClock::Update(float) {
    if (mr == nullptr || !engine::IsShapeVisible(*mr, scene_.LiveCamera())) return;
    const engine::UtcTime utc = scene_.clock.UtcNow();
    constexpr std::int64_t kMinute = 60 * 1000;
    if (!hasShown_ || utc.millis < minuteStart_ || utc.millis >= minuteStart_ + kMinute) {
        shown_ = engine::ToLocalTime(utc);
        // Floor division, so an instant before 1970 keeps the minute it falls in.
        std::int64_t minutes = utc.millis / kMinute;
        if (utc.millis % kMinute < 0) --minutes;
        minuteStart_ = minutes * kMinute;
        hasShown_ = true;
    }
    const engine::LocalClockTime now = shown_;
    if (hourHand != nullptr) hourHand->localEulerAngles.z = HourAngle(now.hour, now.minute);
    if (minuteHand != nullptr) minuteHand->localEulerAngles.z = MinuteAngle(now.minute);
}

}  // namespace tarvokan
