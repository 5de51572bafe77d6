#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "audio/PeakLimiter.h"

namespace tarvokan::app {
namespace {

// Stereo frames of two summed sines at `amplitude` each.
std::vector<float> TwoSines(float amplitude, int frames) {
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const double t = i / 44100.0;
        const float sum = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * t) +
                                                         std::sin(2 * std::numbers::pi * 443 * t));
        samples[2 * static_cast<std::size_t>(i)] = sum;
        samples[2 * static_cast<std::size_t>(i) + 1] = sum;
    }
    return samples;
}

float Peak(const std::vector<float>& samples, std::size_t from = 0) {
    float peak = 0.0f;
    for (std::size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

TEST(PeakLimiter, ALoudSumStaysUnderTheCeilingAndAQuietOnePassesUntouched) {
    PeakLimiter limiter;
    limiter.SetRate(44100);
    // Two 0.8 sines: a sum to 1.6, which a 16-bit mix would have clipped.
    std::vector<float> loud = TwoSines(0.8f, 44100);
    ASSERT_GT(Peak(loud), 1.5f);
    limiter.Process(loud.data(), loud.size() / 2, 2);
    EXPECT_LE(Peak(loud), PeakLimiter::kCeiling);
    EXPECT_LT(20.0 * std::log10(PeakLimiter::kCeiling), -1.0);
    // Still loud, not squashed to nothing.
    EXPECT_GT(Peak(loud), 0.8f);

    // After the release, quiet sound comes through as it was, a lookahead late.
    std::vector<float> quiet = TwoSines(0.2f, 44100);
    const std::vector<float> original = quiet;
    limiter.Process(quiet.data(), quiet.size() / 2, 2);
    const std::size_t late = 2 * PeakLimiter::kLookaheadFrames;
    for (std::size_t i = quiet.size() - 100; i < quiet.size(); ++i) EXPECT_NEAR(quiet[i], original[i - late], 1e-3f);
    EXPECT_GT(limiter.Gain(), 0.999f);
    // A broken sample is silenced rather than passed on or left to poison the gain.
    std::vector<float> broken(2 * (3 + PeakLimiter::kLookaheadFrames), 0.0f);
    const float brokenFrames[] = {std::numeric_limits<float>::quiet_NaN(), 0.1f, std::numeric_limits<float>::infinity(),
                                  0.1f, 0.1f, 0.1f};
    std::copy(std::begin(brokenFrames), std::end(brokenFrames), broken.begin());
    limiter.Process(broken.data(), broken.size() / 2, 2);
    const std::size_t out = 2 * PeakLimiter::kLookaheadFrames;
    EXPECT_EQ(broken[out], 0.0f);
    EXPECT_EQ(broken[out + 2], 0.0f);
    EXPECT_NEAR(broken[out + 4], 0.1f, 1e-3f);
}

TEST(PeakLimiter, ALoudOnsetIsMetByAGlideNotAStep) {
    PeakLimiter limiter;
    limiter.SetRate(44100);
    // Steady 0.1, then at once 1.6: the gain must fall, but over the lookahead, not in one frame.
    std::vector<float> samples(4000, 0.1f);
    std::fill(samples.begin() + 2000, samples.end(), 1.6f);
    const std::vector<float> input = samples;
    limiter.Process(samples.data(), samples.size(), 1);
    const std::size_t late = PeakLimiter::kLookaheadFrames;
    float previousGain = 1.0f;
    float largestStep = 0.0f;
    for (std::size_t i = late; i < samples.size(); ++i) {
        EXPECT_LE(std::fabs(samples[i]), PeakLimiter::kCeiling);
        const float gain = samples[i] / input[i - late];
        largestStep = std::max(largestStep, std::fabs(gain - previousGain));
        previousGain = gain;
    }
    EXPECT_NEAR(previousGain, PeakLimiter::kCeiling / 1.6f, 1e-3f);
    EXPECT_LE(largestStep, 1.0f / PeakLimiter::kLookaheadFrames + 1e-4f);
}

}  // namespace
}  // namespace tarvokan::app
