#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Recording.h"
#include "engine/Input.h"

namespace tarvokan::app {

// One line of a recording's frames section.
struct RecordedEvent {
    enum class Kind { Step, Input, Lifecycle, End };
    Kind kind = Kind::End;
    // The frame it belongs to; for End, the number of frames the run lasted.
    long frame = 0;
    float step = 0.0f;  // seconds, for Step
    engine::WrittenInput input;
    Scene::Lifecycle lifecycle = Scene::Lifecycle::FocusLost;
};

// Reads a recording line by line, never holding more than one line and the save rows: the frames of
// a long session are streamed, not loaded. Every line is checked as it is read; the first bad one
// stops the reader with "recording FILE line N: what is wrong".
class RecordingReader {
public:
    // Opens the file and reads the header up to the frames section.
    explicit RecordingReader(const std::filesystem::path& file);
    ~RecordingReader();
    RecordingReader(const RecordingReader&) = delete;
    RecordingReader& operator=(const RecordingReader&) = delete;

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    const RecordingHeader& Header() const { return header_; }

    // The next line of the frames section; false at a bad line (Error() says which) or after End and
    // the final rows have been read.
    bool Next(RecordedEvent& event);
    // Once Next has returned End: the final save rows (read with it).
    const std::vector<RecordedRow>& FinalRows() const { return finalRows_; }
    bool ReachedEnd() const { return ended_; }

    // Reads the whole file: empty when it is sound, the reader then back at the start of the frames
    // (the same descriptor, read again), else the one line naming what is wrong.
    std::string CheckWhole();
    // RecordingReader(file).CheckWhole().
    static std::string Check(const std::filesystem::path& file);

private:
    // Back to the start of the file, the header read again.
    bool Rewind();
    bool ReadLine();
    bool Fail(const std::string& what);
    bool ReadHeader();
    bool ReadMagicLine();
    bool ReadRows(std::string_view section, std::vector<RecordedRow>& rows);
    bool ParseEvent(RecordedEvent& event);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::string error_;
    // The current line, without its end; at most kMaxRecordingLine bytes.
    char line_[kMaxRecordingLine + 1] = {};
    std::size_t lineLength_ = 0;
    long lineNumber_ = 0;
    RecordingHeader header_;
    std::vector<RecordedRow> finalRows_;
    bool ended_ = false;
    // What the checks of the frames section remember: the last frame named, the frames that already
    // have a step or an input line, and the focus and pause changes of the current frame.
    long lastFrame_ = 0;
    long lastStepFrame_ = -1;
    long lastInputFrame_ = -1;
    int lifecycleInFrame_ = 0;
    bool anyStep_ = false;
};

}  // namespace tarvokan::app
