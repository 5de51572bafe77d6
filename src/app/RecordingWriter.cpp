/*
 * Turns a run into a text recording, one line per fact. The constructor writes the header up to
 * the "frames" line; after that the lifecycle callback and RecordFrame append lines as things
 * happen, and Finish closes the list with the frame count and the final save rows. The callback
 * and RecordFrame share frames_, which holds the number of the frame about to run. A step or input
 * line is left out when it would repeat what is already known, so what a frame lacks has to be
 * carried over from earlier lines.
 */
#include "app/RecordingWriter.h"

#include <charconv>
#include <cstring>

namespace tarvokan::app {

namespace {

// Appends to a fixed buffer, as the frame's lines are made without allocating.
struct LineBuffer {
    char text[kMaxRecordingLine];
    std::size_t length = 0;

    // Copies what fits and drops the rest of the part, so a full buffer cuts a line short instead
    // of being overrun.
    void Add(std::string_view part) {
        const std::size_t room = sizeof text - length;
        const std::size_t count = part.size() < room ? part.size() : room;
        std::memcpy(text + length, part.data(), count);
        length += count;
    }
    template <class Number>
    void AddNumber(Number value) {
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // float, so a step or a position survives the trip through the file exactly. A number that
        // does not fit leaves length as it was.
        const auto result = std::to_chars(text + length, text + sizeof text, value);
        if (result.ec == std::errc()) length = static_cast<std::size_t>(result.ptr - text);
    }
};

}  // namespace

RecordingWriter::RecordingWriter(const std::filesystem::path& file, const RecordingHeader& header) : path_(file) {
    if (std::string why; !file_.Open(file, why)) {
        error_ = "cannot write the recording " + file.string() + ": " + why;
        return;
    }
    std::string text = std::string(kRecordingMagic) + " " + std::to_string(kRecordingVersion) + "\n";
    text += "seed " + std::to_string(header.seed) + "\n";
    text += "start " + engine::FormatIso8601(header.start) + "\n";
    text += std::string("ads ") + (header.adsOn ? "on" : "off") + "\n";
    text += "ad-failure " + std::string(AdFailureName(header.adFailure)) + "\n";
    text += std::string("skip-tutorial ") + (header.skipTutorial ? "yes" : "no") + "\n";
    text += "rows " + std::to_string(header.rows.size()) + "\n";
    for (const RecordedRow& row : header.rows) text += "row " + FormatRow(row) + "\n";
    text += "frames\n";
    Line(text.data(), text.size());
}

void RecordingWriter::Line(const char* text, std::size_t length) { file_.Write(std::string_view(text, length)); }

void RecordingWriter::Listen(Scene& scene) {
    // The callback captures this, so the subscription must not outlive the writer.
    lifecycleSubscription_ = scene.OnLifecycle.Subscribe([this](Scene::Lifecycle change) {
        LineBuffer line;
        line.Add("life ");
        // After RecordFrame(7) frames_ is 8, so a change raised before the next frame is written
        // as "life 8". If no frame follows, that number equals the one on the "end 8" line, and
        // the change counts as coming after the last frame.
        line.AddNumber(frames_);
        line.Add(" ");
        line.Add(LifecycleName(change));
        line.Add("\n");
        Line(line.text, line.length);
    });
}

void RecordingWriter::RecordFrame(long frame, float step, const engine::WrittenInput& input) {
    frames_ = frame + 1;
    // Compared exactly, since even a tiny difference would alter a replay. hasStep_ makes the
    // first frame write its step even when it is 0, the value lastStep_ starts with.
    if (!hasStep_ || step != lastStep_) {
        LineBuffer line;
        line.Add("dt ");
        line.AddNumber(frame);
        line.Add(" ");
        line.AddNumber(step);
        line.Add("\n");
        Line(line.text, line.length);
        hasStep_ = true;
        lastStep_ = step;
    }
    // Keys, presses, releases and scrolling belong to one frame, so a frame having one of them
    // needs a line. Held buttons and the pointer's position last, and need a line only when they
    // differ from the last one written.
    const bool quiet = input.keysDown.none() && input.down == 0 && input.up == 0 && input.scrollDelta == 0.0f &&
                       input.held == lastHeld_ && input.mousePosition == lastMouse_;
    if (quiet) return;
    LineBuffer line;
    line.Add("in ");
    line.AddNumber(frame);
    line.Add(" ");
    line.AddNumber(input.mousePosition.x);
    line.Add(" ");
    line.AddNumber(input.mousePosition.y);
    for (const std::uint8_t mask : {input.held, input.down, input.up}) {
        line.Add(" ");
        line.AddNumber(static_cast<int>(mask));
    }
    line.Add(" ");
    line.AddNumber(input.scrollDelta);
    line.Add(" ");
    bool anyKey = false;
    for (const engine::Key key : engine::AllKeys()) {
        if (!input.keysDown.test(static_cast<std::size_t>(key))) continue;
        if (anyKey) line.Add(",");
        line.Add(engine::KeyName(key));
        anyKey = true;
    }
    // A dash stands for no keys, so the last field is not left empty.
    if (!anyKey) line.Add("-");
    line.Add("\n");
    Line(line.text, line.length);
    lastHeld_ = input.held;
    lastMouse_ = input.mousePosition;
}

bool RecordingWriter::Finish(const std::vector<RecordedRow>& finalRows) {
    // Unsubscribing comes first, so that no "life" line can land behind the "end" line.
    StopListening();
    if (!file_.IsOpen()) return false;
    std::string text = "end " + std::to_string(frames_) + "\n";
    text += "final " + std::to_string(finalRows.size()) + "\n";
    for (const RecordedRow& row : finalRows) text += "row " + FormatRow(row) + "\n";
    Line(text.data(), text.size());
    // A recording cut short replays nothing: it is removed rather than left behind.
    if (std::string why; !file_.Finish(why)) error_ = "cannot write the recording " + path_.string() + ": " + why;
    return error_.empty();
}

}  // namespace tarvokan::app
