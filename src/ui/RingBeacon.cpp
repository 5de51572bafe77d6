#include "ui/RingBeacon.h"

#include <algorithm>

#include "engine/Widget.h"
#include "ui/UiRingSpawner.h"

namespace tarvokan {

void RingBeacon::OnEnable() {
    // Due at once: the first ring marks the moment it appears.
    secondsToNext_ = 0.0f;
}

void RingBeacon::Update(float deltaTime) {
    // A ring stays due, not queued up, through a hidden canvas or a long frame.
    secondsToNext_ = std::max(secondsToNext_ - deltaTime, 0.0f);
    if (secondsToNext_ > 0.0f || spawner == nullptr || !CanvasShown()) return;
    spawner->SpawnRing();
    secondsToNext_ = intervalSeconds;
}

bool RingBeacon::CanvasShown() const {
    for (const engine::SceneObject* node = &Owner(); node != nullptr; node = node->Parent()) {
        const engine::Widget* widget = node->AsWidget();
        if (widget != nullptr && widget->Kind() == engine::WidgetKind::Canvas &&
            !static_cast<const engine::Canvas*>(widget)->enabled) {
            return false;
        }
    }
    return true;
}

}  // namespace tarvokan
