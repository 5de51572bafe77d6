// The recording's file: what the writer puts down reads back the same, and a bad or hostile file is
// refused in one line naming the file and the line, without reading more than a line at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RecordingReader.h"
#include "app/RecordingWriter.h"
#include "app/ShellText.h"
#include "engine/ScratchDirectory.h"
#include "harness/TestGame.h"

namespace tarvokan::app {
namespace {

using test::ReadFile;
using test::WriteFile;

// Collects events up to and including the end. It also stops when Next returns false, so a
// recording that breaks off shows as a list without an End. The reader is the caller's, who can
// ask it for the final rows afterwards.
std::vector<RecordedEvent> ReadAll(RecordingReader& reader) {
    std::vector<RecordedEvent> events;
    RecordedEvent event;
    while (reader.Next(event)) {
        events.push_back(event);
        if (event.kind == RecordedEvent::Kind::End) break;
    }
    return events;
}

TEST(Recording, WhatTheWriterWritesReadsBackExactly) {
    const test::ScratchDirectory scratch;
    const std::filesystem::path file = scratch.Path() / "r.txt";
    harness::TestGame game;
    game.Start();

    RecordingHeader header;
    // The largest 64-bit unsigned value, which a signed number or a double on the way would not
    // bring back. The rows below probe the same kind of limit: 0.1 + 0.2 needs 17 digits to
    // survive as text, and -2147483648 is the smallest 32-bit integer.
    header.seed = 18446744073709551615ull;
    header.start = *engine::ParseIso8601("2026-12-23T10:00:00.000Z");
    header.adsOn = false;
    header.adFailure = HouseAdFailure::Display;
    header.skipTutorial = true;
    // A key with a space and a percent sign is escaped; a float keeps single precision, a double all of it.
    header.rows = {{"goldStash", {engine::SaveType::Double, 0, 0.1 + 0.2}},
                   {"odd key%", {engine::SaveType::Float, 0, static_cast<double>(1.0f / 3.0f)}},
                   {"savedDateTime", {engine::SaveType::DateTime, 1797933600123, 0.0}},
                   {"battlesWon", {engine::SaveType::Int, -2147483648LL, 0.0}}};
    // These are handed over only at Finish and stand after the end line, apart from the header's
    // rows.
    std::vector<RecordedRow> finalRows = {{"IncomegymLevel", {engine::SaveType::Int, 3, 0.0}},
                                          {"isMusicMuted", {engine::SaveType::Bool, 1, 0.0}}};
    engine::WrittenInput press;
    press.mousePosition = {540.25f, 1799.5f};
    press.held = 1;
    press.down = 1;
    press.keysDown.set(static_cast<std::size_t>(engine::Key::G));
    press.keysDown.set(static_cast<std::size_t>(engine::Key::F12));
    press.scrollDelta = -1.5f;
    // Starts as a copy, so the mouse position stays that of the press while buttons, keys and
    // scroll change.
    engine::WrittenInput release = press;
    release.keysDown.reset();
    release.scrollDelta = 0.0f;
    release.down = 0;
    release.held = 0;
    release.up = 1;
    {
        // The inner block ends the writer's life before the file is read back.
        RecordingWriter writer(file, header);
        ASSERT_TRUE(writer.Ok()) << writer.Error();
        // From here the writer hears of focus and pause through the scene; nothing below reports
        // them to it directly.
        writer.Listen(game.scene());
        engine::WrittenInput quiet;
        // Frame 0 gives a step but no input event, as nothing has happened yet. Frame 1 has the
        // same step, so only its input is written.
        writer.RecordFrame(0, 1.0f / 60.0f, quiet);
        writer.RecordFrame(1, 1.0f / 60.0f, press);
        // Held still on the next frame: nothing to write. Then a window's uneven step and a release.
        engine::WrittenInput held = press;
        // Presses, keys and scroll belong to one frame and are cleared, while held stays set. This
        // state follows from the press alone, so frame 2 leaves no event.
        held.down = 0;
        held.keysDown.reset();
        held.scrollDelta = 0.0f;
        writer.RecordFrame(2, 1.0f / 60.0f, held);
        // Falls between frames 2 and 3 and is recorded with frame 3, ahead of that frame's own
        // step and input.
        game.scene().OnApplicationFocus(false);
        writer.RecordFrame(3, 0.0213f, release);
        game.scene().OnApplicationPause(true);
        ASSERT_TRUE(writer.Finish(finalRows)) << writer.Error();
    }

    // Check goes through the whole file first; if it complains, the file's text is printed with
    // the failure.
    ASSERT_EQ(RecordingReader::Check(file), "") << ReadFile(file);
    RecordingReader reader(file);
    ASSERT_TRUE(reader.Ok()) << reader.Error();
    EXPECT_EQ(reader.Header().seed, header.seed);
    EXPECT_EQ(reader.Header().start, header.start);
    EXPECT_FALSE(reader.Header().adsOn);
    EXPECT_EQ(reader.Header().adFailure, HouseAdFailure::Display);
    EXPECT_TRUE(reader.Header().skipTutorial);
    EXPECT_EQ(reader.Header().rows, header.rows);

    const std::vector<RecordedEvent> events = ReadAll(reader);
    using Kind = RecordedEvent::Kind;
    // The seven are: step at 0, input at 1, focus lost at 3, step at 3, input at 3, pause at 4,
    // end at 4.
    ASSERT_EQ(events.size(), 7u) << ReadFile(file);
    EXPECT_EQ(events[0].kind, Kind::Step);
    // Compared for exact equality, not nearness: the step must come back as the very same float.
    EXPECT_EQ(events[0].step, 1.0f / 60.0f);
    EXPECT_EQ(events[1].kind, Kind::Input);
    EXPECT_EQ(events[1].frame, 1);
    EXPECT_EQ(events[1].input, press);
    EXPECT_EQ(events[2].kind, Kind::Lifecycle);
    EXPECT_EQ(events[2].frame, 3);
    EXPECT_EQ(events[2].lifecycle, Scene::Lifecycle::FocusLost);
    EXPECT_EQ(events[3].kind, Kind::Step);
    EXPECT_EQ(events[3].step, 0.0213f);
    EXPECT_EQ(events[4].kind, Kind::Input);
    EXPECT_EQ(events[4].input, release);
    // The pause came after the last frame: it carries the frame count, and plays before the quit.
    EXPECT_EQ(events[5].kind, Kind::Lifecycle);
    EXPECT_EQ(events[5].frame, 4);
    EXPECT_EQ(events[5].lifecycle, Scene::Lifecycle::Paused);
    EXPECT_EQ(events[6].kind, Kind::End);
    // The end carries the number of frames, 4 for frames 0 to 3, and not the last index.
    EXPECT_EQ(events[6].frame, 4);
    // Asked only now, since the final rows come after the end in the file and have been reached
    // once ReadAll is done.
    EXPECT_EQ(reader.FinalRows(), finalRows);
}

constexpr const char* kHeader =
    "tarvokan-recording 1\n"
    "seed 1\n"
    "start 2026-12-23T10:00:00.000Z\n"
    "ads on\n"
    "ad-failure none\n"
    "skip-tutorial no\n"
    "rows 1\n"
    "row goldStash double 10\n"
    "frames\n";

TEST(Recording, ABadFileIsRefusedNamingItsLine) {
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* says;
    };
    const std::string head = kHeader;
    const std::string tail = "end 2\nfinal 0\n";
    const std::vector<Case> cases = {
        {"empty", "", 1, "ends before"},
        {"another program's file", "hello world\n", 1, "not a recording"},
        {"a newer version", "tarvokan-recording 2\n", 1, "version 2"},
        {"a negative seed", "tarvokan-recording 1\nseed -1\n", 2, "seed"},
        {"a bad start", "tarvokan-recording 1\nseed 1\nstart yesterday\n", 3, "start"},
        {"ads maybe", "tarvokan-recording 1\nseed 1\nstart 2026-12-23T10:00:00.000Z\nads maybe\n", 4, "ads"},
        {"too many rows",
         "tarvokan-recording 1\nseed 1\nstart 2026-12-23T10:00:00.000Z\nads on\nad-failure none\nskip-tutorial no\n"
         "rows 1000000000\n",
         7, "rows N"},
        {"a row of an unknown type",
         "tarvokan-recording 1\nseed 1\nstart 2026-12-23T10:00:00.000Z\nads on\nad-failure none\nskip-tutorial no\n"
         "rows 1\nrow goldStash money 10\n",
         8, "unknown row type"},
        {"a NaN in a row",
         "tarvokan-recording 1\nseed 1\nstart 2026-12-23T10:00:00.000Z\nads on\nad-failure none\nskip-tutorial no\n"
         "rows 1\nrow goldStash double nan\n",
         8, "finite"},
        {"a key twice",
         "tarvokan-recording 1\nseed 1\nstart 2026-12-23T10:00:00.000Z\nads on\nad-failure none\nskip-tutorial no\n"
         "rows 2\nrow battlesWon int 1\nrow battlesWon int 2\n",
         9, "twice"},
        {"no step first", head + "in 0 1 1 0 0 0 0 -\n" + tail, 10, "before the first step"},
        {"a step of infinity", head + "dt 0 inf\n" + tail, 10, "from 0 to 1"},
        {"a step too long", head + "dt 0 2\n" + tail, 10, "from 0 to 1"},
        {"frames backwards", head + "dt 0 0.016\nin 1 5 5 1 1 0 0 -\nin 0 5 5 0 0 1 0 -\n" + tail, 12, "comes after"},
        {"a button mask of 9", head + "dt 0 0.016\nin 1 5 5 9 1 0 0 -\n" + tail, 11, "masks"},
        {"a mouse far off", head + "dt 0 0.016\nin 1 1e30 5 1 1 0 0 -\n" + tail, 11, "mouse"},
        {"an unknown key", head + "dt 0 0.016\nin 1 5 5 0 0 0 0 G,Hyper\n" + tail, 11, "keys"},
        {"an unknown change", head + "dt 0 0.016\nlife 1 asleep\n" + tail, 11, "focus-lost"},
        {"a frame past the end", head + "dt 0 0.016\nin 1 5 5 0 0 0 0 G\nend 1\nfinal 0\n", 12, "did not reach"},
        {"a frame count past the limit", head + "dt 0 0.016\nend 99999999999\n", 11, "frame from 0"},
        {"cut short", head + "dt 0 0.016\n", 11, "ends before"},
        {"a control character", head + "dt 0 0.016\n" + std::string("in 1 5\0 5", 9) + "\n" + tail, 11, "control"},
        {"a line a megabyte long", head + std::string(1 << 20, 'x') + "\n" + tail, 10, "longer than 1024"},
        {"text after the final rows", head + "dt 0 0.016\n" + tail + "dt 3 0.016\n", 13, "after the final"},
        {"too many changes in a frame", head + "dt 0 0.016\n" + [] {
             std::string lines;
             for (int i = 0; i < 17; ++i) lines += "life 1 focus-lost\n";
             return lines;
         }() + tail,
         27, "more than 16"},
    };
    const test::ScratchDirectory scratch;
    const std::filesystem::path file = scratch.Path() / "bad.txt";
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.what);
        WriteFile(file, bad.text);
        const std::string error = RecordingReader::Check(file);
        // The message must fit on one line, whatever the file held.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_NE(error.find("recording " + file.string() + " line " + std::to_string(bad.line) + ": "),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find(bad.says), std::string::npos) << error;
    }
    // The sound file those were cut from passes.
    WriteFile(file, head + "dt 0 0.016\nin 1 5 5 1 1 0 0 G,F\nlife 2 focus-lost\n" + tail);
    // Without this the cases above could pass because the shared head or tail was itself refused.
    // The change at frame 2 equals the count in the end line and is accepted, like the pause after
    // the last frame in the test above.
    EXPECT_EQ(RecordingReader::Check(file), "");
    // A path that cannot be read as a file must give a message too, not an empty string, which
    // would mean a good recording.
    EXPECT_NE(RecordingReader::Check(scratch.Path()).find("is a directory"), std::string::npos);
    EXPECT_NE(RecordingReader::Check(scratch.Path() / "missing.txt").find("missing.txt"), std::string::npos);
}

}  // namespace
}  // namespace tarvokan::app
