#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/SceneObject.h"

namespace tarvokan::engine {

// The times one frame runs with, in seconds.
struct FrameTime {
    float delta = 0.0f;     // game time: scaled, and zero while paused
    float unscaled = 0.0f;  // the real time the frame stands for
};

// The named phases of a frame, run in this order: what came from outside (sounds that ended, the ad
// SDK's events, the pointer), the game's own work, what moves only to be seen (timed sequences,
// tweens, the shake), the work that follows everything that moved, and the commit of what the frame
// wrote.
enum class FramePhase { Input, Simulation, Presentation, Late, Commit };
inline constexpr std::size_t kFramePhaseCount = 5;

// A frame's work as a scene's builder registers it: each phase runs its steps in the order they were
// added, the phases in FramePhase's order. Built once; running it allocates nothing.
class FramePhases {
public:
    using Step = std::function<void(const FrameTime&)>;

    void Add(FramePhase phase, Step step);
    // Runs only while `gate` is enabled (its OnEnable has run and OnDisable has not since).
    void AddWhileEnabled(FramePhase phase, const Component& gate, Step step);
    void Run(const FrameTime& time) const;

private:
    struct Entry {
        const Component* gate = nullptr;  // none: always runs
        Step step;
    };

    static std::size_t Index(FramePhase phase) { return static_cast<std::size_t>(phase); }

    std::array<std::vector<Entry>, kFramePhaseCount> phases_;
};

}  // namespace tarvokan::engine
