#pragma once

#include <chrono>
#include <memory>

#include "app/CommandLine.h"
#include "app/FrontEnd.h"
#include "platform/Gamepads.h"
#include "platform/LayoutCheck.h"
#include "audio/MixerAudio.h"
#include "app/ScriptPlayer.h"
#include "app/SessionTape.h"
#include "core/Scene.h"
#include "engine/DebugLog.h"

namespace tarvokan::app {

// What the one frame loop runs, for the game, a replay and a showcase alike: a built scene, the front
// end it shows on, and what feeds its frames (the window, a script, a recording, the controllers).
struct SceneRun {
    SceneRun(const Options& runOptions, Scene& runScene, FrontEnd& runFrontEnd, ScriptPlayer& runPlayer,
             SessionTape& runTape, Gamepads& runPads, engine::DebugLog& runLog)
        : options(runOptions), scene(runScene), frontEnd(runFrontEnd), player(runPlayer), tape(runTape),
          pads(runPads), log(runLog) {}

    const Options& options;
    Scene& scene;
    FrontEnd& frontEnd;
    ScriptPlayer& player;
    SessionTape& tape;
    Gamepads& pads;
    engine::DebugLog& log;
    // Fed the songs each frame starts; a showcase plays none.
    MixerAudio* mixer = nullptr;
    std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
    long frameLimit = 0;    // frames to run; 0 runs until the window closes, the input ends or a stop
    bool fixedStep = true;  // every frame steps by dt; else a window's frame steps by the time it took
    double dt = 1.0 / 60.0; // seconds
    // Judges the drawn frames' layout (--check-layout); none without it.
    std::unique_ptr<LayoutCheck> layoutCheck;
    long lastChecked = -1;  // the last frame the check judged
    long frames = 0;        // the frame the loop stopped at: those before it ran
};

// The step a run without --dt takes, in seconds.
inline constexpr double kDefaultStep = 1.0 / 60.0;

// Starts the scene (and opens the controllers and the layout check); false, with the line said, when a
// script names a widget the scene does not have.
bool StartRun(SceneRun& run);
// The frames, until the frame limit, the window's close, the end of the script's or the recording's
// input, or a stop signal.
void RunFrames(SceneRun& run);
// After the last frame: the scene quits (and saves), the recording ends or the replay is compared, and
// what was asked at the end is done (layout summary, screenshot, widget list). Returns the exit status.
int FinishRun(SceneRun& run, int exitCode);

}  // namespace tarvokan::app
