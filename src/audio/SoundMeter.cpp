/*
 * Turns raw device bytes into float samples and reduces them to loudness figures in decibels.
 * Samples from DecodeSamples go to Measure, which walks a span window by window for peak, overall
 * RMS and quiet runs, or to FirstFrameAbove, whose result can serve as Measure's firstFrame.
 * Channels are pooled sample by sample, not mixed down first, so in stereo one silent side lowers
 * the RMS by about 3 dB. Nothing is kept between calls.
 */
#include "audio/SoundMeter.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tarvokan::app {

std::vector<float> DecodeSamples(std::string_view bytes, SampleFormat format) {
    std::vector<float> samples;
    if (format == SampleFormat::S16) {
        // Division drops an incomplete sample at the end, so the loop never reads past the bytes.
        samples.resize(bytes.size() / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const auto low = static_cast<std::uint8_t>(bytes[2 * i]);
            const auto high = static_cast<std::uint8_t>(bytes[2 * i + 1]);
            // The pass through int16_t restores the sign: bytes 00 80 make 0x8000, which is -32768
            // and so -1.0.
            samples[i] = static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8))) / 32768.0f;
        }
    } else {
        samples.resize(bytes.size() / 4);
        if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
    }
    return samples;
}

// The cutoff 1e-10 is itself -200 dB, so the floor meets the curve without a jump and log10 never
// sees zero.
double ToDecibels(double amplitude) { return amplitude > 1e-10 ? 20.0 * std::log10(amplitude) : -200.0; }

double SoundFigures::LargestHoleSeconds() const {
    double largest = 0.0;
    for (const Hole& hole : holes) largest = std::max(largest, hole.seconds);
    return largest;
}

SoundFigures Measure(const std::vector<float>& samples, int channels, int rate, std::size_t firstFrame, long frames,
                     double windowSeconds, double holeDb) {
    SoundFigures figures;
    if (channels < 1 || rate < 1) return figures;
    const std::size_t total = samples.size() / static_cast<std::size_t>(channels);
    if (firstFrame >= total) return figures;
    std::size_t end = frames < 0 ? total : std::min(total, firstFrame + static_cast<std::size_t>(frames));
    // At least one frame, or the loop below would never advance; 0.01 s at 44100 Hz gives 441.
    const std::size_t window = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(windowSeconds * rate)));
    const double holeAmplitude = std::pow(10.0, holeDb / 20.0);
    double sum = 0.0;
    double peak = 0.0;
    bool inHole = false;
    for (std::size_t at = firstFrame; at < end; at += window) {
        const std::size_t stop = std::min(end, at + window);
        double windowSum = 0.0;
        for (std::size_t frame = at; frame < stop; ++frame) {
            for (int c = 0; c < channels; ++c) {
                const double sample = samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
                windowSum += sample * sample;
                peak = std::max(peak, std::fabs(sample));
            }
        }
        // Added before the break below, so a ragged tail still counts towards rmsDb.
        sum += windowSum;
        // Only whole windows judge a hole: a ragged last one is too short to say.
        if (stop - at < window) break;
        const double rms = std::sqrt(windowSum / static_cast<double>(window * static_cast<std::size_t>(channels)));
        // Relative to firstFrame, not to the start of the samples.
        const double startSeconds = static_cast<double>(at - firstFrame) / rate;
        if (rms < holeAmplitude) {
            // Adjoining quiet windows extend one entry: three of 10 ms make a single hole of 0.03
            // s.
            if (!inHole) figures.holes.push_back(Hole{startSeconds, 0.0});
            figures.holes.back().seconds += static_cast<double>(window) / rate;
            inHole = true;
        } else {
            inHole = false;
        }
    }
    const std::size_t counted = (end - firstFrame) * static_cast<std::size_t>(channels);
    figures.seconds = static_cast<double>(end - firstFrame) / rate;
    figures.peakDb = ToDecibels(peak);
    figures.rmsDb = ToDecibels(counted > 0 ? std::sqrt(sum / static_cast<double>(counted)) : 0.0);
    return figures;
}

std::size_t FirstFrameAbove(const std::vector<float>& samples, int channels, float amplitude) {
    if (channels < 1) return 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // An index becomes its frame: in stereo, sample 5 lies in frame 2.
        if (std::fabs(samples[i]) > amplitude) return i / static_cast<std::size_t>(channels);
    }
    return samples.size() / static_cast<std::size_t>(channels);
}

double ClipRmsDb(const std::vector<float>& mono, float volume) {
    double sum = 0.0;
    for (float sample : mono) sum += static_cast<double>(sample) * sample;
    // Scaling the RMS equals scaling each sample: a volume of 0.5 takes off about 6 dB.
    return mono.empty() ? -200.0 : ToDecibels(std::sqrt(sum / static_cast<double>(mono.size())) * volume);
}

}  // namespace tarvokan::app
