/*
 * Accumulates frame steps into scaled game time and unscaled time, the latter driving the wall
 * clock once its start is fixed.
 */
#include "engine/Clock.h"

#include <chrono>

namespace tarvokan::engine {

UtcTime Clock::SystemUtcNow() {
    const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    return UtcTime{now.time_since_epoch().count()};
}

void Clock::FixUtcStart(UtcTime start) {
    utcFixed_ = true;
    utcStart_ = start;
    // Restarting the count makes UtcNow return exactly the given start until the next Advance.
    unscaledTime_ = 0.0;
}

void Clock::Advance(float unscaledDelta) {
    unscaledDelta_ = unscaledDelta;
    deltaTime_ = unscaledDelta * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDelta;
    ++frameCount_;
}

UtcTime Clock::UtcNow() const {
    if (!utcFixed_) return SystemUtcNow();
    return AddSeconds(utcStart_, unscaledTime_);
}

}  // namespace tarvokan::engine
