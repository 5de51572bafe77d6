#include "app/FrameLoop.h"

#include <malloc.h>

#include <cstdio>
#include <thread>

#include "app/Say.h"
#include "app/Signals.h"
#include "app/WindowEvents.h"
#include "battles/BattleManager.h"
#include "tutorial/DialogueManager.h"
#include "ui/FocusNavigator.h"

namespace tarvokan::app {

namespace {

using SteadyClock = std::chrono::steady_clock;

// What the loop keeps from one frame to the next.
struct LoopState {
    explicit LoopState(SteadyClock::time_point start) : lastTick(start), lastPadTick(start), pacer(start) {}

    WindowEventState window;
    SteadyClock::time_point lastTick;
    SteadyClock::time_point lastPadTick;
    FramePacer pacer;
};

bool IsWindowed(const SceneRun& run) { return !run.frontEnd.headless; }
bool IsRealTime(const SceneRun& run) { return IsWindowed(run) && !run.fixedStep; }

// What must keep the full frame rate even when the player does nothing: a battle's motion, and a line of
// the guide whose letters appear one by one.
bool NeedsFullRate(const Scene& scene) {
    if (scene.battleManager != nullptr && scene.battleManager->isBattling) return true;
    return scene.dialogueManager != nullptr && scene.dialogueManager->isReading;
}

// This frame's input, from the recording during a replay, else from the window, the script and the
// controllers; false when the window closed or the input is over.
bool FeedInput(SceneRun& run, LoopState& state, long frame, bool& touched) {
    Scene& scene = run.scene;
    if (run.tape.IsReplay()) {
        if (IsWindowed(run) && !DrainWindowEvents()) return false;
        return run.tape.ApplyFrame(frame, scene);
    }
    if (IsWindowed(run) && !PumpWindowEvents(scene, run.frontEnd, run.pads, state.window, touched)) return false;
    if (!run.player.ApplyFrame(frame)) return false;
    // The controllers last, as the mouse and keys: a recording keeps what they did as those.
    const auto padTick = SteadyClock::now();
    const PadFrame pad = run.pads.TakeFrame(std::chrono::duration<float>(padTick - state.lastPadTick).count());
    state.lastPadTick = padTick;
    if (scene.focusNavigator != nullptr) {
        scene.focusNavigator->Queue(pad);
        scene.focusNavigator->Apply(scene.input);
    }
    return true;
}

// The frame's step in seconds (a fixed one, or the real time since the last frame in a window), and
// in `realElapsed` the real seconds since the last frame.
float FrameStep(SceneRun& run, LoopState& state, double& realElapsed) {
    float step = static_cast<float>(run.dt);
    const auto tick = SteadyClock::now();
    realElapsed = std::chrono::duration<double>(tick - state.lastTick).count();
    if (IsRealTime(run)) {
        // A frame longer than a third of a second (a dragged window) counts as a third.
        step = std::min(std::chrono::duration<float>(tick - state.lastTick).count(), 1.0f / 3.0f);
    }
    state.lastTick = tick;
    return step;
}

// Headless runs draw only what they must: a software frame costs about 10 ms. The layout is judged on
// the frames that are looked at: each F12, or all of them when asked.
void ShowFrame(SceneRun& run, bool minimised, long frame) {
    LayoutCheck* check = nullptr;
    if (run.layoutCheck && (run.options.drawEveryFrame || run.scene.input.GetKeyDown(engine::Key::F12))) {
        check = run.layoutCheck.get();
        run.lastChecked = frame;
    }
    if (IsWindowed(run) && !minimised) {
        DrawChecked(run.frontEnd, run.scene, check, frame);
        run.frontEnd.target->Present();
    } else if (run.options.drawEveryFrame || check != nullptr) {
        DrawChecked(run.frontEnd, run.scene, check, frame);
    }
}

void LogFirstFrame(const SceneRun& run) {
    const double milliseconds = std::chrono::duration<double, std::milli>(SteadyClock::now() - run.launched).count();
    run.log.Write("start-up: first frame " + std::to_string(static_cast<long>(milliseconds * 1000.0)) + " us after launch");
}

// A window's frames keep to the frame rate: the full one while the player acts or something quick
// shows, the idle one after.
void PaceFrame(const SceneRun& run, LoopState& state, IdleRate& idleRate, double realElapsed, bool touched) {
    const engine::Input& input = run.scene.input;
    // A held press or a scripted touch counts as input too.
    touched = touched || input.TouchCount() > 0 || input.ScrollDelta() != 0.0f;
    const int framesPerSecond = idleRate.Next(realElapsed, touched, NeedsFullRate(run.scene));
    const auto wait = state.pacer.WaitAfterFrame(SteadyClock::now(), FramePeriod(framesPerSecond));
    if (wait > FramePacer::Duration::zero()) std::this_thread::sleep_for(wait);
}

// One frame: its input, its step, the scene's frame, the sound between frames, the picture. False when
// the input is over.
bool RunOneFrame(SceneRun& run, LoopState& state, IdleRate& idleRate, long frame) {
    Scene& scene = run.scene;
    scene.input.BeginFrame();
    bool touched = false;
    if (!FeedInput(run, state, frame, touched)) return false;
    // Pressed, scripted or replayed alike; a battle or a lesson goes on behind it, letterboxed anew.
    if (IsWindowed(run) && scene.input.GetKeyDown(engine::Key::F11)) ToggleFullscreen(run.frontEnd);
    scene.input.MirrorMouseAsTouch();
    double realElapsed = 0.0;
    const float step = run.tape.Step(frame, FrameStep(run, state, realElapsed), scene.input);
    scene.RunFrame(step);
    if (scene.focusNavigator != nullptr) scene.focusNavigator->Refresh(step);
    // The songs the frame started (or ended) and the loads finished meanwhile, between frames.
    if (run.mixer != nullptr) run.mixer->Update(scene.musicPlaylist);
    ShowFrame(run, state.window.minimised, frame);
    if (frame == 0) LogFirstFrame(run);
    if (IsWindowed(run)) PaceFrame(run, state, idleRate, realElapsed, touched);
    return true;
}

// What the window cost, for whoever measures it: the heap in use (every allocator arena and mapped
// block, so the GL driver's and the audio's too) and how often the room came from its texture.
void LogFrontEndFigures(engine::DebugLog& log, const FrontEnd& frontEnd, long frames) {
    const struct mallinfo2 heap = mallinfo2();
    const double megabytes = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
    char line[256];
    std::snprintf(line, sizeof line,
                  "heap in use at quit: %.1f MB; the room came from its texture in %ld of %ld frames (%ld redraws)",
                  megabytes, frontEnd.worldCache->FramesFromTexture(), frames, frontEnd.worldCache->Redraws());
    log.Write(line);
    if (const FrameComposer* composer = frontEnd.draw.composer.get()) {
        std::snprintf(line, sizeof line, "composed frames: %ld, %ld of them drawn whole; %.1f %% of the pixels redrawn",
                      composer->Frames(), composer->WholeFrames(), 100.0 * composer->RedrawnShare());
        log.Write(line);
    }
}

// The layout check's last frame (unless it was judged already) and its summary; findings fail the run.
int FinishLayoutCheck(SceneRun& run, int exitCode) {
    if (!run.layoutCheck) return exitCode;
    if (run.lastChecked != run.frames - 1) DrawChecked(run.frontEnd, run.scene, run.layoutCheck.get(), run.frames - 1);
    std::printf("%s\n", run.layoutCheck->Summary().c_str());
    if (run.layoutCheck->Findings() > 0 && exitCode == 0) exitCode = 1;
    run.layoutCheck.reset();
    return exitCode;
}

}  // namespace

bool StartRun(SceneRun& run) {
    if (IsWindowed(run)) {
        if (run.mixer != nullptr) run.mixer->Open();
        // Read only with a window: its event queue brings them.
        run.pads.Open();
    }
    run.scene.Start();
    // Paths resolve after start-up, before frame 0: start-up itself may open a scene (the first egg).
    if (const std::string badPath = run.player.CheckWidgetPaths(); !badPath.empty()) {
        Say(badPath);
        return false;
    }
    if (run.options.checkLayout) {
        run.layoutCheck = std::make_unique<LayoutCheck>(run.frontEnd.draw, run.frontEnd.target->Renderer(),
                                                        run.scene.widgetPaths, stdout);
    }
    return true;
}

void RunFrames(SceneRun& run) {
    LoopState state(SteadyClock::now());
    // A fixed step ties game speed to the frame count, so it keeps the full rate.
    IdleRate idleRate(IsRealTime(run) ? run.options.fpsIdle : IdleRate::kFullRate);
    long frame = 0;
    for (;; ++frame) {
        if (run.frameLimit > 0 && frame >= run.frameLimit) break;
        if (StopRequested()) {
            Say("stopped by a signal; saving");
            break;
        }
        if (!RunOneFrame(run, state, idleRate, frame)) break;
    }
    run.frames = frame;
}

int FinishRun(SceneRun& run, int exitCode) {
    if (const std::string warning = run.player.UnrunWarning(); !warning.empty()) Say(warning);
    run.scene.OnApplicationQuit();
    exitCode = run.tape.End(run.scene.store, exitCode);
    if (run.options.verbose) LogFrontEndFigures(run.log, run.frontEnd, run.frames);
    exitCode = FinishLayoutCheck(run, exitCode);
    if (!run.options.screenshot.empty()) {
        DrawScene(run.frontEnd, run.scene);
        std::string error;
        if (!run.frontEnd.target->SavePng(run.options.screenshot, error)) {
            Say("screenshot failed: " + error);
            exitCode = 2;
        }
    }
    if (run.options.listWidgets) {
        for (const std::string& path : run.scene.widgetPaths.ListExisting(*run.scene.ui)) std::printf("%s\n", path.c_str());
    }
    return exitCode;
}

}  // namespace tarvokan::app
