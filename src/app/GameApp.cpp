#include "app/GameApp.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <thread>

#include <SDL.h>

#include "app/DesktopServices.h"
#include "app/DrawStack.h"
#include "app/FigureDrawer.h"
#include "app/Gamepads.h"
#include "app/FramePacer.h"
#include "app/IconWriter.h"
#include "app/LayoutCheck.h"
#include "app/MixerAudio.h"
#include "app/RenderTarget.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/ShowcaseApp.h"
#include "app/SessionTape.h"
#include "app/SdlKeys.h"
#include "app/WidgetDrawer.h"
#include "app/WindowPlace.h"
#include "app/WorldDrawer.h"
#include "app/WorldLayerCache.h"
#include "battles/BattleManager.h"
#include "battles/UIHealthBars.h"
#include "core/GameplayManager.h"
#include "core/SaveKeys.h"
#include "engine/SqliteNotifications.h"
#include "engine/SqliteSaveStore.h"
#include "scene/SceneBuilder.h"
#include "scene/ShowcaseBuilder.h"
#include "services/DeviceId.h"
#include "services/HouseAdProvider.h"
#include "tutorial/DialogueManager.h"
#include "ui/FocusNavigator.h"
#include "ui/UIManager.h"
#include "scene/Palette.h"

namespace tarvokan::app {

namespace {

// The one process-wide flag: a signal handler can do nothing else safely.
volatile std::sig_atomic_t gStopRequested = 0;

void RequestStop(int) { gStopRequested = 1; }

void InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal ends the game like a termination request: saved, not lost.
    sigaction(SIGHUP, &action, nullptr);
    // SIGPIPE and SIGXFSZ are ignored from main on, for every command.
}

void Say(const std::string& line) { std::fprintf(stderr, "tarvokan: %s\n", line.c_str()); }

// The exit status when the game quit with progress that did not reach the save.
constexpr int kExitUnsaved = 3;

// Closes the save and says so when it did not take everything: the changes left, or a file left
// needing its write-ahead log. Returns the exit status to use.
int CloseSave(engine::SqliteSaveStore& store, int exitCode) {
    const std::size_t unsaved = store.DirtyCount();
    // The store logs its failures as it closes; the line below says them once, in the player's words.
    engine::DebugLog& log = store.Log();
    const bool echoes = log.Echoes();
    log.SetEcho(false);
    const bool closed = store.Close();
    log.SetEcho(echoes);
    if (closed) return exitCode;
    const std::string cause(store.SaveFailure());
    if (unsaved > 0) {
        Say("your progress was not saved: " + std::to_string(unsaved) + " changes could not be written to " +
            store.Path().string() + " (" + cause + ")");
    } else {
        Say("the save " + store.Path().string() + " was not closed cleanly (" + cause + ")");
    }
    return kExitUnsaved;
}

std::filesystem::path ResolveSavePath(const Options& options) {
    return options.save.empty() ? engine::DefaultSavePath() : options.save;
}

// What the front end draws on and how it gets events.
struct FrontEnd {
    SDL_Window* window = nullptr;
    std::unique_ptr<RenderTarget> target;
    DrawStack draw;
    // Built on the painter and the world drawer, and so let go of first.
    std::unique_ptr<WorldLayerCache> worldCache;
    bool headless = true;
    // The window's size and place while it is neither full screen nor maximised, kept for the next run.
    WindowPlace place;

    ~FrontEnd() {
        worldCache.reset();
        draw.Close();
        target.reset();
        if (window != nullptr) SDL_DestroyWindow(window);
        if (!headless) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Whether enough of the rectangle lies on some display to be grabbed and moved: a place saved on a
// monitor since unplugged is not used.
bool LiesOnADisplay(const SDL_Rect& rect) {
    constexpr int kGrabbable = 100;  // window coordinates of it that must show, each way
    const int displays = SDL_GetNumVideoDisplays();
    for (int display = 0; display < displays; ++display) {
        SDL_Rect bounds{};
        SDL_Rect shared{};
        if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 && SDL_GetDisplayBounds(display, &bounds) != 0) continue;
        if (SDL_IntersectRect(&rect, &bounds, &shared) == SDL_TRUE && shared.w >= kGrabbable && shared.h >= kGrabbable) {
            return true;
        }
    }
    return false;
}

bool IsFullscreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

// Follows the window as the player moves and sizes it; full screen and maximised are left out, so
// the next run opens as the window was.
void NoteWindowPlace(FrontEnd& frontEnd) {
    if (frontEnd.window == nullptr) return;
    if ((SDL_GetWindowFlags(frontEnd.window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
        return;
    }
    WindowPlace now;
    SDL_GetWindowPosition(frontEnd.window, &now.x, &now.y);
    SDL_GetWindowSize(frontEnd.window, &now.width, &now.height);
    // Leaving full screen, a late resize can still report the whole display: that size is full
    // screen's, not the window's.
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(frontEnd.window);
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 && now.width == mode.w && now.height == mode.h) {
        return;
    }
    if (now.width < WindowPlace::kMinSide || now.height < WindowPlace::kMinSide) return;
    frontEnd.place = now;
}

// F11: full screen on the desktop's own mode (the canvas letterboxed in it as in any window), or back.
void ToggleFullscreen(FrontEnd& frontEnd) {
    if (frontEnd.window == nullptr) return;
    const bool entering = !IsFullscreen(frontEnd.window);
    if (entering) NoteWindowPlace(frontEnd);
    const Uint32 next = entering ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    if (SDL_SetWindowFullscreen(frontEnd.window, next) != 0) Say(std::string("full screen failed: ") + SDL_GetError());
}

bool OpenWindow(FrontEnd& frontEnd, const std::optional<WindowPlace>& saved, std::string& error) {
    // Without a display SDL would quietly pick an invisible driver; ask for real ones only, and not at
    // all when no display is named (the probe itself would complain on stderr).
    if (SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
            error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_DisplayMode mode{};
    int height = 960;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0) height = std::max(640, mode.h * 85 / 100);
    int width = height * 9 / 16;
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    if (saved) {
        width = saved->width;
        height = saved->height;
        const SDL_Rect rect{saved->x, saved->y, width, height};
        if (LiesOnADisplay(rect)) {
            x = saved->x;
            y = saved->y;
        }
    }
    frontEnd.window = SDL_CreateWindow("Tarvokan", x, y, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (frontEnd.window == nullptr) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    frontEnd.target = RenderTarget::CreateForWindow(frontEnd.window, error);
    if (!frontEnd.target) {
        SDL_DestroyWindow(frontEnd.window);
        frontEnd.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    frontEnd.headless = false;
    if (x != SDL_WINDOWPOS_CENTERED) {
        // The window manager framed the window only once it showed, and placed the frame, not the
        // window, where it was asked: asked again now that the frame is known, the window stands where
        // it stood (and does not creep down by a title bar each run).
        SDL_PumpEvents();
        SDL_SetWindowPosition(frontEnd.window, x, y);
    }
    NoteWindowPlace(frontEnd);
    if (saved && saved->fullscreen) ToggleFullscreen(frontEnd);
    return true;
}

bool OpenFrontEnd(FrontEnd& frontEnd, bool wantHeadless, const std::optional<WindowPlace>& saved, std::string& error) {
    if (!wantHeadless) {
        std::string windowError;
        if (!OpenWindow(frontEnd, saved, windowError)) Say("no display (" + windowError + "): running headless");
    }
    if (!frontEnd.target) {
        frontEnd.target = RenderTarget::CreateHeadless(error);
        if (!frontEnd.target) return false;
        frontEnd.headless = true;
    }
    if (!frontEnd.draw.Open(frontEnd.target->Renderer(), error)) return false;
    if (!frontEnd.headless) frontEnd.draw.ComposeFrames(frontEnd.target->Renderer());
    frontEnd.worldCache =
        std::make_unique<WorldLayerCache>(frontEnd.target->Renderer(), *frontEnd.draw.painter, *frontEnd.draw.world);
    return true;
}

void DrawFrame(FrontEnd& frontEnd, Scene& scene) {
    scene.PrepareDraw();
    // The gym camera, or the battle camera while a battle runs: the other place lies far out of sight.
    // The room's still part comes from the cache's texture.
    frontEnd.worldCache->Draw(palette::kJungle, FigureDrawer::ViewCamera(scene), scene.worldShapes);
    // The dinosaurs stand in the room's open middle (or on the clearing of the arena, with the hit
    // bursts over them), so they go over every world shape, and their health bars over them, under the
    // widgets.
    frontEnd.draw.figures->Draw(scene);
    if (const engine::Canvas* layer = scene.uiManager->InWorldHealthCanvas) {
        if (const auto* overlay = layer->GetComponent<UIHealthBars>()) frontEnd.draw.figures->DrawHealthBars(*overlay);
    }
    frontEnd.draw.widgets->Draw(*scene.ui);
    frontEnd.draw.EndFrame();
}

// A frame drawn with its layout judged when the check is on (the same drawing, watched).
void DrawChecked(FrontEnd& frontEnd, Scene& scene, LayoutCheck* check, long frame) {
    if (check != nullptr) check->Begin(frame);
    DrawFrame(frontEnd, scene);
    if (check != nullptr) check->End();
}

std::filesystem::path ScreenshotName(const Scene& scene) {
    return "tarvokan-" + engine::FormatFileStamp(scene.clock.UtcNow()) + ".png";
}

// The window's pointer, keys and lifecycle for one frame; `touched` tells whether the player gave any
// input. Returns false when the window closes.
bool PumpWindowEvents(Scene& scene, FrontEnd& frontEnd, Gamepads& pads, bool& minimised, bool& pendingRelease,
                      bool& touched) {
    engine::Input& input = scene.input;
    if (pendingRelease) {
        input.SetMouseButton(0, false);
        pendingRelease = false;
    }
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_KEYDOWN:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION: touched = true; break;
        default: break;
        }
        if (pads.HandleEvent(event)) {
            touched = true;
            continue;
        }
        switch (event.type) {
        case SDL_QUIT: open = false; break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: scene.OnApplicationFocus(false); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: scene.OnApplicationFocus(true); break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised = true;
                scene.OnApplicationPause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                if (minimised) scene.OnApplicationPause(false);
                minimised = false;
                break;
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: NoteWindowPlace(frontEnd); break;
            default: break;
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                input.SetMousePosition(glm::vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            // The back button goes back (Escape's close of the top panel), not a press of the canvas.
            if (const auto key = KeyFromMouseButton(event.button.button)) {
                if (event.type == SDL_MOUSEBUTTONDOWN) input.PressKey(*key);
                break;
            }
            if (event.button.button == SDL_BUTTON_X2) break;
            const glm::vec2 point(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            const bool inCanvas = point.x >= 0 && point.x < 1080 && point.y >= 0 && point.y < 1920;
            const int button = event.button.button == SDL_BUTTON_LEFT ? 0 : event.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                // A press in the letterbox is no touch of the canvas.
                if (!inCanvas) break;
                input.SetMousePosition(point);
                input.SetMouseButton(button, true);
            } else if (button == 0 && input.GetMouseButtonDown(0)) {
                // Pressed and released within one frame: the release waits a frame so the touch is seen.
                pendingRelease = true;
            } else {
                input.SetMouseButton(button, false);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            // Notches away from the player; a quick turn sends several events in one frame, and all count.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            const float notches = flip * event.wheel.preciseY;
            input.SetScrollDelta(input.ScrollDelta() + notches);
            break;
        }
        case SDL_KEYDOWN:
            // A held key counts once: Escape held closes one panel, not every panel in turn.
            if (event.key.repeat != 0) break;
            if (event.key.keysym.sym == SDLK_F12) {
                std::string error;
                DrawFrame(frontEnd, scene);
                const std::filesystem::path file = ScreenshotName(scene);
                if (frontEnd.target->SavePng(file, error)) {
                    Say("screenshot written to " + file.string());
                } else {
                    Say("screenshot failed: " + error);
                }
            }
            if (const auto key = KeyFromSdl(event.key.keysym.sym)) input.PressKey(*key);
            break;
        default: break;
        }
    }
    return open;
}

// What must keep the full frame rate even when the player does nothing: a battle's motion, and a line of
// the guide whose letters appear one by one.
bool NeedsFullRate(const Scene& scene) {
    if (scene.battleManager != nullptr && scene.battleManager->isBattling) return true;
    return scene.dialogueManager != nullptr && scene.dialogueManager->isReading;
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

std::optional<Script> LoadScript(const Options& options, double dt, int& exitCode) {
    if (options.script.empty()) return Script{};
    const ScriptText file = ReadScriptFile(options.script);
    if (!file.text) {
        Say(file.error);
        exitCode = 2;
        return std::nullopt;
    }
    ScriptParse parse = ParseScript(*file.text, dt);
    if (!parse.script) {
        Say(parse.error);
        exitCode = 2;
        return std::nullopt;
    }
    return std::move(parse.script);
}

}  // namespace

int PrintPendingNotifications(const Options& options) {
    const std::filesystem::path savePath = ResolveSavePath(options);
    std::string error;
    const std::vector<engine::ScheduledNotification> pending = engine::SqliteNotifications::ReadPending(savePath, error);
    if (!error.empty()) {
        Say(error);
        return 2;
    }
    if (pending.empty()) {
        std::printf("no pending notifications\n");
        return 0;
    }
    for (const engine::ScheduledNotification& notification : pending) {
        std::printf("%s  %s | %s | %s\n", engine::FormatIso8601(notification.due).c_str(),
                    notification.content.title.c_str(), notification.content.subtitle.c_str(),
                    notification.content.body.c_str());
    }
    return 0;
}

int RunGame(const Options& options, std::unique_ptr<Replayer> replayer) {
    const auto launched = std::chrono::steady_clock::now();
    // First of all: a stop asked for while the game starts is then answered by the frame loop's first
    // check, which quits the normal way and saves, rather than by the signal's default, which kills.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    InstallSignalHandlers();
    if (!options.writeIcon.empty()) return WriteIconFile(options.writeIcon);
    if (!options.showcase.empty()) return RunShowcase(options);
    engine::DebugLog log(options.verbose);
    const std::filesystem::path savePath = ResolveSavePath(options);
    if (savePath.empty()) {
        Say("no save location: set XDG_DATA_HOME or HOME, or pass --save PATH");
        return 2;
    }

    // The house ads' failure for trying the failure paths; a misspelt one is refused, not ignored.
    const char* adFailureName = std::getenv("TARVOKAN_AD_FAIL");
    const std::optional<HouseAdFailure> adFailure = ParseHouseAdFailure(adFailureName != nullptr ? adFailureName : "");
    if (!adFailure) {
        Say("TARVOKAN_AD_FAIL must be load or display (or unset)");
        return 2;
    }

    // A bad content file stops the start before the save is touched.
    auto loadedContent = LoadGameContent(DefaultAssetDirectory());
    if (const auto* error = std::get_if<ContentError>(&loadedContent)) {
        Say(error->message);
        return 2;
    }
    GameContent& content = std::get<GameContent>(loadedContent);
    if (options.skipTutorial) content.dinosaurs.startup.skipTutorial = true;

    engine::Clock clock;
    if (options.now) clock.FixUtcStart(*options.now);
    SessionTape tape(options, std::move(replayer));
    tape.FixClock(clock);

    // The store keeps its one line in the log and hands it back: it is said here, once, echo or not.
    log.SetEcho(false);
    engine::SaveOpenResult opened = engine::SqliteSaveStore::Open(savePath, GameSaveKeyRule, log, clock.UtcNow());
    log.SetEcho(options.verbose);
    if (!opened.message.empty()) Say(opened.message);
    switch (opened.status) {
    case engine::SaveOpenResult::Status::Ok:
    case engine::SaveOpenResult::Status::RecoveredFromDamage:
    case engine::SaveOpenResult::Status::Mended: break;
    case engine::SaveOpenResult::Status::Unwritable:
    case engine::SaveOpenResult::Status::Busy:
    case engine::SaveOpenResult::Status::Newer:
    case engine::SaveOpenResult::Status::NotASave: return 2;
    }
    engine::SqliteSaveStore& store = *opened.store;
    engine::SqliteNotifications notifications(store);
    JsonLinesAnalyticsSink analytics(savePath.parent_path() / "analytics.jsonl");
    if (!analytics.IsOpen()) Say("cannot write analytics.jsonl beside the save; analytics are not recorded");
    LoggingHaptics haptics(log);
    // Silent until the window opens the sound device; a headless run never opens one.
    MixerAudio audio(content.music, log);
    // Declared before the scene, which lets go of it as it ends.
    HouseAdProvider ads(HouseAdSettings{options.ads, *adFailure}, log);
    const std::string deviceId = ResolveDeviceId(SystemMachineId{}, savePath.parent_path() / "device-id", log);

    const bool fixedStep = options.dt > 0.0 || options.headless;
    const double dt = options.dt > 0.0 ? options.dt : 1.0 / 60.0;
    int exitCode = 0;
    std::unique_ptr<Scene> scene;
    // Every return once the save is open comes through here: the scene lets go of the store before it
    // closes, so nothing writes after the close and no exit leaves the write-ahead log behind.
    const auto finish = [&scene, &store, &tape](int code) {
        tape.StopListening();
        scene.reset();
        return CloseSave(store, code);
    };
    std::optional<Script> script = LoadScript(options, dt, exitCode);
    if (!script) return finish(exitCode);
    if (std::string tapeError; !tape.Begin(store, clock, options.seed, content.dinosaurs.startup.skipTutorial, options.ads,
                                           *adFailure, tapeError)) {
        Say(tapeError);
        return finish(2);
    }


    scene = BuildScene(SceneServices{store, clock, haptics, notifications, analytics, ads, log, audio, content,
                                     ServiceSettings::FromBuildAndEnvironment(), deviceId, options.seed});
    if (options.demoCursor) BuildDemoCursor(*scene);
    ScriptPlayer player(std::move(*script), *scene);
    tape.Listen(*scene);

    FrontEnd frontEnd;
    std::string frontEndError;
    const std::filesystem::path placeFile = WindowPlaceFile(savePath);
    std::optional<WindowPlace> savedPlace;
    if (!options.headless) {
        WindowPlaceRead read = ReadWindowPlace(placeFile);
        if (!read.problem.empty()) log.Write(read.problem);
        savedPlace = read.place;
    }
    if (!OpenFrontEnd(frontEnd, options.headless, savedPlace, frontEndError)) {
        Say(frontEndError);
        return finish(2);
    }
    if (!frontEnd.headless) audio.Open();
    // Read only with a window: its event queue brings them.
    Gamepads pads(log);
    if (!frontEnd.headless) pads.Open();

    scene->Start();
    // Paths resolve after start-up, before frame 0: start-up itself may open a scene (the first egg).
    if (const std::string badPath = player.CheckWidgetPaths(); !badPath.empty()) {
        Say(badPath);
        return finish(2);
    }

    std::unique_ptr<LayoutCheck> layoutCheck;
    if (options.checkLayout) {
        layoutCheck = std::make_unique<LayoutCheck>(frontEnd.draw, frontEnd.target->Renderer(), scene->widgetPaths, stdout);
    }
    long lastChecked = -1;

    bool minimised = false;
    bool pendingRelease = false;
    long frame = 0;
    auto lastTick = std::chrono::steady_clock::now();
    const bool windowed = !frontEnd.headless;
    const bool realTime = windowed && !fixedStep;
    FramePacer pacer(lastTick);
    auto lastPadTick = lastTick;
    // A fixed step ties game speed to the frame count, so it keeps the full rate.
    IdleRate idleRate(realTime ? options.fpsIdle : IdleRate::kFullRate);
    for (;; ++frame) {
        if (options.frames > 0 && frame >= options.frames) break;
        if (gStopRequested != 0) {
            Say("stopped by a signal; saving");
            break;
        }
        scene->input.BeginFrame();
        bool touched = false;
        if (tape.IsReplay()) {
            if (windowed && !DrainWindowEvents()) break;
            if (!tape.ApplyFrame(frame, *scene)) break;
        } else {
            if (windowed && !PumpWindowEvents(*scene, frontEnd, pads, minimised, pendingRelease, touched)) break;
            if (!player.ApplyFrame(frame)) break;
            // The controllers last, as the mouse and keys: a recording keeps what they did as those.
            const auto padTick = std::chrono::steady_clock::now();
            scene->focusNavigator->Queue(pads.TakeFrame(std::chrono::duration<float>(padTick - lastPadTick).count()));
            lastPadTick = padTick;
            scene->focusNavigator->Apply(scene->input);
        }
        // Pressed, scripted or replayed alike; a battle or a lesson goes on behind it, letterboxed anew.
        if (windowed && scene->input.GetKeyDown(engine::Key::F11)) ToggleFullscreen(frontEnd);
        scene->input.MirrorMouseAsTouch();

        float step = static_cast<float>(dt);
        const auto tick = std::chrono::steady_clock::now();
        const double realElapsed = std::chrono::duration<double>(tick - lastTick).count();
        if (realTime) {
            // A frame longer than a third of a second (a dragged window) counts as a third.
            step = std::min(std::chrono::duration<float>(tick - lastTick).count(), 1.0f / 3.0f);
        }
        lastTick = tick;
        step = tape.Step(frame, step, scene->input);
        scene->RunFrame(step);
        scene->focusNavigator->Refresh(step);
        // The songs the frame started (or ended) and the loads finished meanwhile, between frames.
        audio.Update(scene->musicPlaylist);

        // Headless runs draw only what they must: a software frame costs about 10 ms.
        // The layout is judged on the frames that are looked at: each F12, or all of them when asked.
        LayoutCheck* check = nullptr;
        if (layoutCheck && (options.drawEveryFrame || scene->input.GetKeyDown(engine::Key::F12))) {
            check = layoutCheck.get();
            lastChecked = frame;
        }
        if (windowed && !minimised) {
            DrawChecked(frontEnd, *scene, check, frame);
            frontEnd.target->Present();
        } else if (options.drawEveryFrame || check != nullptr) {
            DrawChecked(frontEnd, *scene, check, frame);
        }
        if (frame == 0) {
            const double milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched).count();
            log.Write("start-up: first frame " + std::to_string(static_cast<long>(milliseconds * 1000.0)) + " us after launch");
        }
        if (windowed) {
            // A held press or a scripted touch counts as input too.
            touched = touched || scene->input.TouchCount() > 0 || scene->input.ScrollDelta() != 0.0f;
            const int framesPerSecond = idleRate.Next(realElapsed, touched, NeedsFullRate(*scene));
            const auto wait = pacer.WaitAfterFrame(std::chrono::steady_clock::now(), FramePeriod(framesPerSecond));
            if (wait > FramePacer::Duration::zero()) std::this_thread::sleep_for(wait);
        }
    }

    if (windowed && frontEnd.place.width >= WindowPlace::kMinSide) {
        frontEnd.place.fullscreen = IsFullscreen(frontEnd.window);
        if (std::string why; !WriteWindowPlace(placeFile, frontEnd.place, why)) {
            log.Write("window: cannot write " + placeFile.string() + ": " + why);
        }
    }
    if (const std::string warning = player.UnrunWarning(); !warning.empty()) Say(warning);
    scene->OnApplicationQuit();
    exitCode = tape.End(store, exitCode);
    if (options.verbose) LogFrontEndFigures(log, frontEnd, frame);

    if (layoutCheck) {
        // The last frame, unless it was judged already.
        if (lastChecked != frame - 1) DrawChecked(frontEnd, *scene, layoutCheck.get(), frame - 1);
        std::printf("%s\n", layoutCheck->Summary().c_str());
        if (layoutCheck->Findings() > 0 && exitCode == 0) exitCode = 1;
        layoutCheck.reset();
    }
    if (!options.screenshot.empty()) {
        DrawFrame(frontEnd, *scene);
        std::string error;
        if (!frontEnd.target->SavePng(options.screenshot, error)) {
            Say("screenshot failed: " + error);
            exitCode = 2;
        }
    }
    if (options.listWidgets) {
        for (const std::string& path : scene->widgetPaths.ListExisting(*scene->ui)) std::printf("%s\n", path.c_str());
    }
    // A save that did not take everything outweighs any other failure: its exit status is 3.
    return finish(exitCode);
}

}  // namespace tarvokan::app
