#pragma once


#include "engine/UtcTime.h"

namespace tarvokan::engine {

// Frame time and the wall clock. Both are driven from outside so that tests and scripted runs repeat.
class Clock {
public:
    // The real wall clock; a fixed start makes the wall clock advance with game frames instead.
    static UtcTime SystemUtcNow();
    void FixUtcStart(UtcTime start);
    bool IsUtcFixed() const { return utcFixed_; }

    // Called once per frame with the real (unscaled) step.
    void Advance(float unscaledDelta);

    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    double Time() const { return time_; }
    long FrameCount() const { return frameCount_; }
    UtcTime UtcNow() const;

private:
    float deltaTime_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    float timeScale_ = 1.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    long frameCount_ = 0;
    bool utcFixed_ = false;
    UtcTime utcStart_{};
};

}  // namespace tarvokan::engine
