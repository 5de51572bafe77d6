#include "audio/PeakLimiter.h"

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
    if (channels > kMaxChannels) {
        for (std::size_t i = 0; i < frames * width; ++i) {
            samples[i] = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -kCeiling, kCeiling);
        }
        return;
    }
    constexpr std::size_t kAhead = kLookaheadFrames;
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
            peak = 0.0f;
        }
        // A hair under the ceiling, so the product's rounding cannot land over it.
        const float incoming = peak > kCeiling ? kCeiling * 0.9999f / peak : 1.0f;
        // The gain the oldest frame may have: for each frame waiting, what it needs, eased towards 1 the
        // further ahead it lies, so the gain glides down to it and reaches it as it goes out. The
        // incoming frame, a whole lookahead away, asks nothing yet.
        float target = 1.0f;
        for (std::size_t age = 0; age < kAhead; ++age) {
            const float need = needed_[(next_ + age) % kAhead];
            target = std::min(target, need + (1.0f - need) * static_cast<float>(age) / static_cast<float>(kAhead));
        }
        gain_ = std::min(target, gain_ + (1.0f - gain_) * recovery_);
        // The oldest frame goes out; the incoming one takes its place.
        float* waiting = waiting_.data() + next_ * width;
        for (std::size_t c = 0; c < width; ++c) {
            const float out = waiting[c] * gain_;
            waiting[c] = at[c];
            at[c] = out;
        }
        needed_[next_] = incoming;
        next_ = (next_ + 1) % kAhead;
    }
}

}  // namespace tarvokan::app
