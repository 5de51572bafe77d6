#include "audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvokan::app {

namespace {

// A small fixed-seed generator: the same recipe always renders the same noise.
struct NoiseSource {
    std::uint32_t state = 0x9e3779b9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// A square or a saw summed from its harmonics up to Nyquist, so none folds back as a harsh alias:
// t is the phase 0 to 1 through a period, dt the phase a sample moves (the tone's Hz over the rate).
// The harmonics fade out over the top tenth of the band, so a gliding tone gains and loses them smoothly.
double BandLimited(engine::Wave wave, double t, double dt) {
    const double theta = 2.0 * std::numbers::pi * t;
    const double twiceCos = 2.0 * std::cos(theta);
    const bool oddOnly = wave == engine::Wave::Square;
    double previous = 0.0;           // sin((k - 1) theta)
    double current = std::sin(theta);  // sin(k theta)
    double sum = 0.0;
    for (int k = 1;; ++k) {
        const double along = static_cast<double>(k) * dt;  // the harmonic's frequency over the rate
        if (along >= 0.5) break;
        const double fade = std::min(1.0, (0.5 - along) / 0.05);
        if (!oddOnly || k % 2 == 1) sum += fade * current / static_cast<double>(k);
        const double next = twiceCos * current - previous;
        previous = current;
        current = next;
    }
    // The series of a unit square (4/pi, odd harmonics) and of the saw 2t - 1 (-2/pi, all of them).
    return oddOnly ? 4.0 / std::numbers::pi * sum : -2.0 / std::numbers::pi * sum;
}

// One sample of a wave at `phase` (periods since the start), moving `dt` periods a sample.
float Oscillator(engine::Wave wave, double phase, double dt) {
    const double t = phase - std::floor(phase);  // 0 to 1 through one period
    switch (wave) {
    case engine::Wave::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * t));
    case engine::Wave::Square:
    case engine::Wave::Saw: return static_cast<float>(BandLimited(wave, t, dt));
    case engine::Wave::Triangle: return static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
    case engine::Wave::Noise: return 0.0f;
    }
    return 0.0f;
}

// Rises linearly over the attack, then falls along a curve that reaches silence at the layer's end
// (no click where it stops).
float Envelope(float time, float attack, float duration) {
    if (time < 0.0f || time >= duration) return 0.0f;
    if (attack > 0.0f && time < attack) return time / attack;
    const float fall = duration - attack;
    if (fall <= 0.0f) return 1.0f;
    const float left = 1.0f - (time - attack) / fall;
    return left * left;
}

void AddLayer(const engine::ToneLayer& layer, int sampleRate, float pitch, std::vector<float>& out) {
    const double rate = sampleRate;
    const float duration = layer.duration / pitch;
    const float attack = layer.attack / pitch;
    const std::size_t first = static_cast<std::size_t>(std::lround(layer.delay / pitch * rate));
    const std::size_t count = static_cast<std::size_t>(std::lround(duration * rate));
    double phase = 0.0;
    float lowPassed = 0.0f;
    NoiseSource noise;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float time = static_cast<float>(static_cast<double>(i) / rate);
        const float along = duration > 0.0f ? time / duration : 0.0f;
        const double hz = (layer.startHz + (layer.endHz - layer.startHz) * along) * pitch;
        float sample = 0.0f;
        if (layer.wave == engine::Wave::Noise) {
            // A one-pole low-pass: the frequency is the noise's brightness.
            const float k = static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * hz / rate));
            lowPassed += k * (noise.Next() - lowPassed);
            sample = lowPassed;
        } else {
            const double dt = hz / rate;
            phase += dt;
            sample = Oscillator(layer.wave, phase, dt);
        }
        out[first + i] += sample * layer.gain * Envelope(time, attack, duration);
    }
}

}  // namespace

std::vector<float> RenderMono(const engine::SoundVariation& variation, int sampleRate, float pitch) {
    if (!(pitch > 0.0f)) pitch = 1.0f;
    const std::size_t length =
        static_cast<std::size_t>(std::lround(static_cast<double>(variation.Length()) / pitch * sampleRate));
    std::vector<float> samples(length, 0.0f);
    for (const engine::ToneLayer& layer : variation.layers) AddLayer(layer, sampleRate, pitch, samples);
    for (float& sample : samples) sample = std::clamp(sample * variation.gain, -1.0f, 1.0f);
    return samples;
}

std::vector<std::uint8_t> ToDeviceFormat(const std::vector<float>& mono, int sampleRate, SDL_AudioFormat format,
                                         int channels, std::string& error) {
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, AUDIO_F32SYS, 1, sampleRate, format, static_cast<Uint8>(channels), sampleRate) < 0) {
        error = SDL_GetError();
        return {};
    }
    const int inBytes = static_cast<int>(mono.size() * sizeof(float));
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(inBytes) * static_cast<std::size_t>(std::max(1, convert.len_mult)));
    if (inBytes > 0) std::memcpy(buffer.data(), mono.data(), static_cast<std::size_t>(inBytes));
    if (convert.needed == 0) {
        buffer.resize(static_cast<std::size_t>(inBytes));
        return buffer;
    }
    convert.buf = buffer.data();
    convert.len = inBytes;
    if (SDL_ConvertAudio(&convert) != 0) {
        error = SDL_GetError();
        return {};
    }
    buffer.resize(static_cast<std::size_t>(convert.len_cvt));
    return buffer;
}

}  // namespace tarvokan::app
