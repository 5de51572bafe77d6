#pragma once

#include <cstddef>

namespace tarvokan::app {

// Keeps the summed mix under a ceiling: the gain drops at once to what the loudest frame needs and
// recovers over the release. Runs on the mixer's audio thread on the float mix, after every channel
// and the music are summed; allocates nothing.
class PeakLimiter {
public:
    // 10^(-1.2 / 20): a little under -1 dBFS, so no rounding on the way out passes it.
    static constexpr float kCeiling = 0.871f;

    // releaseSeconds: from full reduction most of the way back to unity gain.
    void SetRate(int sampleRate, float releaseSeconds = 0.15f);
    // `frames` frames of `channels` interleaved samples, limited in place.
    void Process(float* samples, std::size_t frames, int channels);
    // The gain applied to the last frame, 0 to 1.
    float Gain() const { return gain_; }

private:
    float gain_ = 1.0f;
    float recovery_ = 0.0005f;  // of the way back to 1 a frame
};

}  // namespace tarvokan::app
