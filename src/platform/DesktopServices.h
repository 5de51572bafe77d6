#pragma once

#include "engine/DebugLog.h"
#include "engine/Haptics.h"

namespace tarvokan::app {

// The desktop has no haptics motor: each request becomes a debug-log line (on stderr only with --verbose).
class LoggingHaptics final : public engine::Haptics {
public:
    explicit LoggingHaptics(engine::DebugLog& log) : log_(log) {}
    void PlayImpact(engine::HapticKind kind) override;
    void PlayContinuous(float intensity, float sharpness, float durationSeconds) override;

private:
    engine::DebugLog& log_;
};

}  // namespace tarvokan::app
