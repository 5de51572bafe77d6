/*
 * Turns the hands from the scene clock's UTC time converted to local time; at 3:30 the hour hand
 * stands at 105 degrees and the minute hand at 180.
 */
#include "ui/AnalogClock.h"

#include "core/Scene.h"
#include "engine/LocalTime.h"
#include "engine/Visibility.h"

namespace tarvokan {

void AnalogClock::Update(float) {
    if (mr == nullptr || !engine::IsShapeVisible(*mr, scene_.LiveCamera())) return;
    const engine::LocalClockTime now = engine::ToLocalTime(scene_.clock.UtcNow());
    if (hourHand != nullptr) hourHand->localEulerAngles.z = HourAngle(now.hour, now.minute);
    if (minuteHand != nullptr) minuteHand->localEulerAngles.z = MinuteAngle(now.minute);
}

}  // namespace tarvokan
