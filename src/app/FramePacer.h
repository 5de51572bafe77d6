#pragma once

#include <chrono>

namespace tarvokan::app {

// Paces the window's frames to deadlines: each frame is due one period after the previous one was due,
// not one period after it happened to end. A present that already waited for vsync leaves nothing to
// sleep, so an honoured vsync is never halved; without vsync the sleep stands in for it. The pacer
// only computes; the caller reads the clock and sleeps, so a test can drive it with a fake clock.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Duration = std::chrono::nanoseconds;

    explicit FramePacer(Clock::time_point start) : deadline_(start) {}

    // Called once a frame has ended (presented) at `now`; the next frame is due `period` after this one
    // was. Returns how long to sleep before starting it, zero when it is already due. A frame that ends
    // more than a period past its due time (a hitch, a dragged window, a slower display) moves the
    // schedule to now instead of running a burst of frames to catch up.
    Duration WaitAfterFrame(Clock::time_point now, Duration period);

private:
    Clock::time_point deadline_;  // when the next frame is due to start
};

// Chooses the frames per second of the next frame: the full rate while the player acts or something
// quick is on screen, the idle rate once nothing was touched for a while.
class IdleRate {
public:
    static constexpr int kFullRate = 60;           // frames per second
    static constexpr double kIdleAfter = 3.0;      // seconds without input before the rate drops
    static constexpr int kDefaultIdleRate = 30;    // frames per second
    static constexpr int kMinIdleRate = 10;        // frames per second; below it the gym's motion stutters
    static constexpr int kMaxIdleRate = kFullRate;

    // idleRate: kMinIdleRate to kMaxIdleRate (clamped); kFullRate never drops.
    explicit IdleRate(int idleRate);

    // Once a frame: `elapsed` real seconds since the last call, `touched` whether the player gave any
    // input in this frame, `busy` whether the screen needs the full rate anyway (a battle, a dialogue
    // line revealing). Returns the rate to pace the next frame to.
    int Next(double elapsed, bool touched, bool busy);

private:
    int idleRate_;
    double quietFor_ = 0.0;  // real seconds since the last input
};

// The length of one frame at `framesPerSecond` (at least 1).
FramePacer::Duration FramePeriod(int framesPerSecond);

}  // namespace tarvokan::app
