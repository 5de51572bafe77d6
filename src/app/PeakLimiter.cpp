#include "app/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace tarvokan::app {

void PeakLimiter::SetRate(int sampleRate, float releaseSeconds) {
    if (sampleRate < 1 || !(releaseSeconds > 0.0f)) return;
    // Three time constants over the release: 95 % of the way back.
    recovery_ = 1.0f - std::exp(-3.0f / (releaseSeconds * static_cast<float>(sampleRate)));
}

void PeakLimiter::Process(float* samples, std::size_t frames, int channels) {
    if (samples == nullptr || channels < 1) return;
    const std::size_t width = static_cast<std::size_t>(channels);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        float* at = samples + frame * width;
        float peak = 0.0f;
        bool broken = false;
        for (std::size_t c = 0; c < width; ++c) {
            const float size = std::fabs(at[c]);
            broken = broken || !(size <= 3.0e38f);
            peak = std::max(peak, size);
        }
        // NaN or infinity from a broken source counts as silence rather than poisoning the gain.
        if (broken) {
            for (std::size_t c = 0; c < width; ++c) at[c] = 0.0f;
            continue;
        }
        // A hair under the ceiling, so the product's rounding cannot land over it.
        const float needed = peak > kCeiling ? kCeiling * 0.9999f / peak : 1.0f;
        gain_ = std::min(needed, gain_ + (1.0f - gain_) * recovery_);
        for (std::size_t c = 0; c < width; ++c) at[c] *= gain_;
    }
}

}  // namespace tarvokan::app
