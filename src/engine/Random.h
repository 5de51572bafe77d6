#pragma once

#include <cstdint>
#include <random>

namespace tarvokan::engine {

// The scene's one random source; seeded, so a scripted run repeats.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }

    // [min, max) for floats, as the platform's Range does.
    float Range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, max)(engine_);
    }
    // [min, max) for integers; an empty range gives min.
    int RangeInt(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine_);
    }
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

}  // namespace tarvokan::engine
