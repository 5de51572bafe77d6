#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/Recording.h"
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/OutputFile.h"

namespace tarvokan::app {

// Writes a session recording as the run goes (`--record FILE`): the header before the scene starts,
// then each frame's step and input as the loop hands them over and each focus or pause change the
// scene raises, and at the end the frame count and the final save. A frame writes at most a few short
// lines into the stream's buffer and allocates nothing.
class RecordingWriter {
public:
    // Opens the file and writes the header; on failure Ok() is false and Error() says why.
    RecordingWriter(const std::filesystem::path& file, const RecordingHeader& header);
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    bool Ok() const { return file_.IsOpen() && error_.empty() && !file_.Failed(); }
    const std::string& Error() const { return error_; }

    // Keeps the scene's focus and pause changes, each with the frame about to run.
    void Listen(Scene& scene);
    void StopListening() { lifecycleSubscription_.Reset(); }
    // The frame about to run: its step and the input the front end wrote, before touch 0 is mirrored.
    void RecordFrame(long frame, float step, const engine::WrittenInput& input);
    // After the quit: the frames that ran and the save as the game left it. False when anything failed
    // to reach the file (Error() says what).
    bool Finish(const std::vector<RecordedRow>& finalRows);

private:
    void Line(const char* text, std::size_t length);

    std::filesystem::path path_;
    // Written as the run goes; a run that ends without Finish (or fails it) leaves no file.
    engine::OutputFile file_;
    std::string error_;
    engine::Subscription lifecycleSubscription_;
    // Frames recorded so far: the frame a lifecycle change belongs to.
    long frames_ = 0;
    bool hasStep_ = false;
    float lastStep_ = 0.0f;  // seconds
    // What the frame after a quiet one holds without a line.
    std::uint8_t lastHeld_ = 0;
    glm::vec2 lastMouse_{0.0f};
};

}  // namespace tarvokan::app
