/*
 * Feeds a recording back one frame at a time. Fetch keeps a single event read ahead in pending_,
 * and ApplyFrame uses up events while they carry the frame asked for. Frames have to be asked for
 * in order and without gaps, as an event whose frame was skipped would stay pending and block
 * those behind it.
 */
#include "app/Replayer.h"

namespace tarvokan::app {

bool Replayer::Fetch() {
    if (hasPending_) return true;
    hasPending_ = reader_->Next(pending_);
    return hasPending_;
}

bool Replayer::ApplyFrame(long frame, Scene& scene) {
    while (Fetch() && pending_.frame == frame) {
        switch (pending_.kind) {
        // End stays pending, so asking for this frame again gives false again.
        case RecordedEvent::Kind::End: return false;
        // Holds until the next step line, as the writer records a step only when it changes.
        case RecordedEvent::Kind::Step: step_ = pending_.step; break;
        case RecordedEvent::Kind::Input: scene.input.RestoreWritten(pending_.input); break;
        case RecordedEvent::Kind::Lifecycle:
            switch (pending_.lifecycle) {
            case Scene::Lifecycle::FocusLost: scene.OnApplicationFocus(false); break;
            case Scene::Lifecycle::FocusGained: scene.OnApplicationFocus(true); break;
            case Scene::Lifecycle::Paused: scene.OnApplicationPause(true); break;
            case Scene::Lifecycle::Resumed: scene.OnApplicationPause(false); break;
            }
            break;
        }
        hasPending_ = false;
    }
    // A line of a later frame waits for it; no line at all is a file that changed since its check.
    return hasPending_;
}

std::string Replayer::CompareFinal(const std::vector<RecordedRow>& rows) const {
    const std::vector<RecordedRow>& recorded = reader_->FinalRows();
    // Runs to the longer list's length, so a missing or extra row counts as a difference too.
    for (std::size_t i = 0; i < recorded.size() || i < rows.size(); ++i) {
        if (i < recorded.size() && i < rows.size() && recorded[i] == rows[i]) continue;
        const std::string was = i < recorded.size() ? FormatRow(recorded[i]) : "nothing";
        const std::string now = i < rows.size() ? FormatRow(rows[i]) : "nothing";
        return "the replay's save differs from the recording's: recorded " + was + ", replayed " + now;
    }
    return {};
}

}  // namespace tarvokan::app
