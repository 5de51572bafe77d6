#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/RecordingReader.h"
#include "core/Scene.h"

namespace tarvokan::app {

// Plays a recording's frames back into the scene (`--replay FILE`): each frame's focus and pause
// changes, then its input exactly as the front end wrote it, and its step. The window's own events
// are not the game's during a replay.
class Replayer {
public:
    // `reader` has passed CheckWhole, which left it at the start of the frames: they are read line by
    // line as they run.
    explicit Replayer(std::unique_ptr<RecordingReader> reader) : reader_(std::move(reader)) {}

    const RecordingHeader& Header() const { return reader_->Header(); }
    // Call after Input::BeginFrame. Returns false when the recording has no frame `frame` (its end, or
    // a line that went bad since the check: Error() then says so), after applying the changes that came
    // after the last frame.
    bool ApplyFrame(long frame, Scene& scene);
    // Seconds the frame just applied steps by.
    float Step() const { return step_; }
    const std::string& Error() const { return reader_->Error(); }

    // After the quit: empty when the save holds what the recording's run left, else one line naming the
    // first key that differs.
    std::string CompareFinal(const std::vector<RecordedRow>& rows) const;

private:
    bool Fetch();

    std::unique_ptr<RecordingReader> reader_;
    RecordedEvent pending_;
    bool hasPending_ = false;
    float step_ = 0.0f;  // seconds
};

}  // namespace tarvokan::app
