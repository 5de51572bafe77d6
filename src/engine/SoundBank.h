#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tarvokan::engine {

// What an effect is made of: layers of enveloped tones, chirps and noise bursts, summed. The silent and
// recording managers read only the lengths; the desktop backend synthesises the samples from the layers.
enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct ToneLayer {
    Wave wave = Wave::Sine;
    float startHz = 440.0f;  // pitch at the layer's start; for noise, the low-pass cut-off
    float endHz = 440.0f;    // glided to linearly over the layer (a chirp when it differs from startHz)
    float delay = 0.0f;      // seconds from the start of the effect
    float duration = 0.1f;   // seconds, attack included
    float attack = 0.005f;   // seconds of rise; the rest of the layer decays to silence
    float gain = 0.5f;       // 0 to 1, before the play's own volume
};

struct SoundVariation {
    std::string name;
    std::vector<ToneLayer> layers;
    float gain = 1.0f;  // > 0, over the summed layers: the level of its effect group in the mix

    // Seconds from the start to the end of the last layer, at pitch 1.
    float Length() const {
        float length = 0.0f;
        for (const ToneLayer& layer : layers) length = std::max(length, layer.delay + layer.duration);
        return length;
    }
};

struct SoundGroup {
    std::string name;
    std::vector<SoundVariation> variations;  // at least one
    // The pitches callers ask of this group, rendered ahead: pitchSteps evenly from minPitch to maxPitch
    // (one step: pitch 1 only). A play takes the nearest step; pitch p plays the clip in Length() / p.
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
    int pitchSteps = 1;
};

// Every effect the game plays, by group.
struct SoundBank {
    std::vector<SoundGroup> groups;

    // The group's index, or -1 when no group has the name.
    int IndexOf(std::string_view group) const {
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (groups[i].name == group) return static_cast<int>(i);
        }
        return -1;
    }
};

// The nearest rendered step of a group for a pitch a caller asks (clamped to the group's range).
inline int NearestPitchStep(const SoundGroup& group, float pitch) {
    if (group.pitchSteps <= 1 || !(group.maxPitch > group.minPitch)) return 0;
    const float span = group.maxPitch - group.minPitch;
    float t = (pitch - group.minPitch) / span;
    if (!(t > 0.0f)) t = 0.0f;  // NaN too
    if (t > 1.0f) t = 1.0f;
    return static_cast<int>(t * static_cast<float>(group.pitchSteps - 1) + 0.5f);
}

inline float PitchOfStep(const SoundGroup& group, int step) {
    if (group.pitchSteps <= 1) return 1.0f;
    return group.minPitch + (group.maxPitch - group.minPitch) * static_cast<float>(step) /
                                static_cast<float>(group.pitchSteps - 1);
}

}  // namespace tarvokan::engine
