/*
 * Formats each haptic request as one line of text for the debug log, keeping no state between
 * calls.
 */
#include "platform/DesktopServices.h"

#include <cstdio>

namespace tarvokan::app {

void LoggingHaptics::PlayImpact(engine::HapticKind kind) {
    // Any kind other than LightImpact is logged as medium.
    log_.Write(kind == engine::HapticKind::LightImpact ? "haptics: light impact" : "haptics: medium impact");
}

void LoggingHaptics::PlayContinuous(float intensity, float sharpness, float durationSeconds) {
    char line[96];
    // Output past 95 characters is cut, not overrun.
    std::snprintf(line, sizeof line, "haptics: continuous %.2f intensity, %.2f sharpness, %.2f s", intensity, sharpness,
                  durationSeconds);
    log_.Write(line);
}

}  // namespace tarvokan::app
