/*
 * Callers ask for feedback through an abstract interface; the recording implementation appends
 * each request to a public list in call order, so that a test can read back what was played.
 */
#pragma once

#include <string>
#include <vector>

namespace tarvokan::engine {

enum class HapticKind { LightImpact, MediumImpact };

// The device's haptics. The desktop has none: its backend logs; tests record.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void PlayImpact(HapticKind kind) = 0;
    virtual void PlayContinuous(float intensity, float sharpness, float durationSeconds) = 0;
};

class RecordingHaptics final : public Haptics {
public:
    // One entry serves both calls, and continuous tells which fields count: an impact leaves the
    // floats at 0, a continuous effect carries LightImpact only as filler.
    struct Played {
        bool continuous = false;
        HapticKind kind = HapticKind::LightImpact;
        float intensity = 0.0f;
        float sharpness = 0.0f;
        float duration = 0.0f;
    };
    void PlayImpact(HapticKind kind) override { played.push_back(Played{false, kind, 0, 0, 0}); }
    void PlayContinuous(float intensity, float sharpness, float duration) override {
        played.push_back(Played{true, HapticKind::LightImpact, intensity, sharpness, duration});
    }
    std::vector<Played> played;
};

}  // namespace tarvokan::engine
