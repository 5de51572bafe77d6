#include "app/FramePacer.h"

#include <algorithm>

namespace tarvokan::app {

FramePacer::Duration FramePacer::WaitAfterFrame(Clock::time_point now, Duration period) {
    deadline_ += period;
    if (now >= deadline_) {
        if (now - deadline_ > period) deadline_ = now;
        return Duration::zero();
    }
    // A shorter period than the last (the idle rate ending) must not leave a long sleep behind.
    if (deadline_ - now > period) deadline_ = now + period;
    return deadline_ - now;
}

IdleRate::IdleRate(int idleRate) : idleRate_(std::clamp(idleRate, kMinIdleRate, kMaxIdleRate)) {}

int IdleRate::Next(double elapsed, bool touched, bool busy) {
    quietFor_ = touched ? 0.0 : quietFor_ + std::max(elapsed, 0.0);
    if (busy || quietFor_ < kIdleAfter) return kFullRate;
    return idleRate_;
}

FramePacer::Duration FramePeriod(int framesPerSecond) {
    return std::chrono::duration_cast<FramePacer::Duration>(std::chrono::duration<double>(
        1.0 / static_cast<double>(std::max(framesPerSecond, 1))));
}

}  // namespace tarvokan::app
