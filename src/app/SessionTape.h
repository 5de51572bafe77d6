#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/RecordingWriter.h"
#include "app/Replayer.h"
#include "engine/Clock.h"
#include "engine/SaveStore.h"

namespace tarvokan::app {

// What the frame loop calls for `--record` and `--replay`, at a few points of the run; without either
// option every call does nothing.
class SessionTape {
public:
    // `replayer` plays a recording back (RunReplay made it); null for a game that records or plays.
    SessionTape(const Options& options, std::unique_ptr<Replayer> replayer);

    bool IsReplay() const { return replayer_ != nullptr; }
    // A recording's UTC clock follows the frames from the moment the run starts (a replay's start was
    // fixed from its file already).
    void FixClock(engine::Clock& clock) const;
    // Once the save is open, before the scene is built: writes the recording's header with the save as
    // the game found it. False with one line in `error` when the file cannot be written.
    bool Begin(const engine::SaveStore& store, const engine::Clock& clock, std::uint64_t seed, bool skipTutorial,
               bool adsOn, HouseAdFailure adFailure, std::string& error);
    // After the scene is built: keeps its focus and pause changes. Stop before the scene goes.
    void Listen(Scene& scene);
    void StopListening();
    // A replay, after Input::BeginFrame: applies the recorded frame; false when the recording is over.
    bool ApplyFrame(long frame, Scene& scene);
    // The step the frame runs with: a replay's recorded one; a recording keeps `step` and the input.
    float Step(long frame, float step, const engine::Input& input);
    // After the quit: finishes the recording, or compares the replay's save with the recording's and says
    // how it went. Returns the exit status to use (1 for a replay that differs, 2 for a recording that
    // could not be written whole), else `exitCode`.
    int End(const engine::SaveStore& store, int exitCode);

private:
    std::filesystem::path recordFile_;
    std::unique_ptr<RecordingWriter> writer_;
    std::unique_ptr<Replayer> replayer_;
};

// The window's events during a replay: drained so that it stays responsive, none of them the game's.
// Returns false once the window is closed.
bool DrainWindowEvents();

// `tarvokan --replay FILE`: checks the file whole, writes its save rows into a new save (the --save
// given, which must not exist yet, or one in a temporary folder removed afterwards) and runs the game
// on it with the recording's seed, start and settings. Returns the exit status.
int RunReplay(const Options& options);

}  // namespace tarvokan::app
