/*
 * Keeps one list of steps per phase and runs the lists in turn.
 */
#include "engine/FramePhases.h"

#include <utility>

namespace tarvokan::engine {

void FramePhases::Add(FramePhase phase, Step step) { phases_[Index(phase)].push_back(Entry{nullptr, std::move(step)}); }

void FramePhases::AddWhileEnabled(FramePhase phase, const Component& gate, Step step) {
    phases_[Index(phase)].push_back(Entry{&gate, std::move(step)});
}

void FramePhases::Run(const FrameTime& time) const {
    for (const std::vector<Entry>& phase : phases_) {
        for (const Entry& entry : phase) {
            // The gate is asked just before its step, so an earlier step can still switch it
            // within the frame.
            if (entry.gate != nullptr && !entry.gate->IsEnabled()) continue;
            entry.step(time);
        }
    }
}

}  // namespace tarvokan::engine
