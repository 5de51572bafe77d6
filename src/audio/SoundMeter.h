#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tarvokan::app {

// Measures what the player hears from a render: interleaved samples as the device wrote them (the disk
// driver's file), looked at as a mono sum's loudness in short windows. For the sound tests and the
// figures tool; nothing in the game's frame uses it.

enum class SampleFormat { S16, F32 };

// Interleaved samples of `bytes` (little-endian, as the disk driver writes on this machine), as floats
// where full scale is 1.
std::vector<float> DecodeSamples(std::string_view bytes, SampleFormat format);

// Decibels of an amplitude against full scale; -200 for silence.
double ToDecibels(double amplitude);

struct Hole {
    double startSeconds = 0.0;
    double seconds = 0.0;  // a whole number of windows
};

struct SoundFigures {
    double seconds = 0.0;
    double peakDb = -200.0;  // the largest sample on any channel
    double rmsDb = -200.0;   // over the span, all channels
    // Runs of consecutive windows whose RMS is under the threshold, in time order.
    std::vector<Hole> holes;
    double LargestHoleSeconds() const;
};

// Figures of frames [firstFrame, firstFrame + frames) of `samples` (`channels` interleaved, at `rate`);
// windows of `windowSeconds` under `holeDb` RMS count as holes. frames < 0: to the end.
SoundFigures Measure(const std::vector<float>& samples, int channels, int rate, std::size_t firstFrame, long frames,
                     double windowSeconds = 0.01, double holeDb = -35.0);

// The first frame whose sample on any channel passes `amplitude`; the frame count when none does.
std::size_t FirstFrameAbove(const std::vector<float>& samples, int channels, float amplitude);

// RMS in dBFS of a mono clip scaled by `volume`.
double ClipRmsDb(const std::vector<float>& mono, float volume);

}  // namespace tarvokan::app
