#pragma once

#include <array>
#include <cstddef>

namespace tarvokan::app {

// Keeps the summed mix under a ceiling. It looks a little ahead (the sound goes out kLookaheadFrames
// late): the gain glides down over that time to what the loudest coming frame needs, so a loud onset
// is met by a short fade rather than a step, then recovers over the release. Runs on the mixer's audio
// thread on the float mix, after every channel and the music are summed; allocates nothing.
class PeakLimiter {
public:
    // 10^(-1.2 / 20): a little under -1 dBFS, so no rounding on the way out passes it.
    static constexpr float kCeiling = 0.871f;
    static constexpr int kLookaheadFrames = 64;  // 1.5 ms at 44.1 kHz
    static constexpr int kMaxChannels = 8;       // SDL's most; more are only clamped, without lookahead

    // releaseSeconds: from full reduction most of the way back to unity gain.
    void SetRate(int sampleRate, float releaseSeconds = 0.15f);
    // `frames` frames of `channels` interleaved samples, limited in place (and delayed by the lookahead).
    void Process(float* samples, std::size_t frames, int channels);
    // The gain applied to the last frame out, 0 to 1.
    float Gain() const { return gain_; }

private:
    float gain_ = 1.0f;
    float recovery_ = 0.0005f;  // of the way back to 1 a frame
    // The frames waiting to go out, oldest at next_, and the gain each needs to stay under the ceiling.
    std::array<float, kLookaheadFrames * kMaxChannels> waiting_{};
    std::array<float, kLookaheadFrames> needed_ = Ones();
    std::size_t next_ = 0;

    static constexpr std::array<float, kLookaheadFrames> Ones() {
        std::array<float, kLookaheadFrames> ones{};
        for (float& one : ones) one = 1.0f;
        return ones;
    }
};

}  // namespace tarvokan::app
