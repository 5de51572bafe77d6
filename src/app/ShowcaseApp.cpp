#include "app/ShowcaseApp.h"

#include <cstdio>
#include <memory>

#include <SDL.h>

#include "app/Say.h"
#include "app/DesktopServices.h"
#include "app/DrawStack.h"
#include "app/RenderTarget.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/SdlKeys.h"
#include "content/GameContent.h"
#include "engine/MemorySaveStore.h"
#include "scene/Palette.h"
#include "scene/ShowcaseBuilder.h"
#include "services/HouseAdProvider.h"

namespace tarvokan::app {

namespace {

// The showcase's own small front end: the world, its figures and particles, then the screen.
struct ShowcaseFrontEnd {
    SDL_Window* window = nullptr;
    std::unique_ptr<RenderTarget> target;
    DrawStack draw;

    ~ShowcaseFrontEnd() {
        draw.Close();
        target.reset();
        if (window != nullptr) {
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    bool Open(bool headless, std::string& error) {
        if (!headless && (SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr) &&
            SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            window = SDL_CreateWindow("Tarvokan: fusion showcase", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                      960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (window != nullptr) target = RenderTarget::CreateForWindow(window, error);
        }
        if (!target) target = RenderTarget::CreateHeadless(error);
        if (!target) return false;
        return draw.Open(target->Renderer(), error);
    }

    void Draw(const Scene& scene) {
        draw.painter->Clear(Color(0x0f1e26));
        if (scene.showcaseCamera != nullptr) draw.world->Draw(*scene.showcaseCamera, scene.worldShapes);
        draw.figures->Draw(scene);
        draw.widgets->Draw(*scene.ui);
        draw.painter->Flush();
    }

    static engine::Color Color(std::uint32_t hex) { return engine::Color::FromHex(hex); }
};

// Keys, the mouse and closing the window; false when it closes.
bool PumpEvents(Scene& scene) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEMOTION:
            scene.input.SetMousePosition(glm::vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            scene.input.SetMousePosition(glm::vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            scene.input.SetMouseButton(0, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) break;
            if (const auto key = KeyFromSdl(event.key.keysym.sym)) scene.input.PressKey(*key);
            break;
        default: break;
        }
    }
    return true;
}

}  // namespace

int RunShowcase(const Options& options) {
    engine::DebugLog log(options.verbose);
    auto loaded = LoadGameContent(DefaultAssetDirectory());
    if (const auto* error = std::get_if<ContentError>(&loaded)) {
        Say(error->message);
        return 2;
    }
    const GameContent& content = std::get<GameContent>(loaded);
    const double dt = options.dt > 0.0 ? options.dt : 1.0 / 60.0;
    std::optional<Script> script = Script{};
    if (!options.script.empty()) {
        const ScriptText file = ReadScriptFile(options.script);
        if (!file.text) {
            Say(file.error);
            return 2;
        }
        ScriptParse parse = ParseScript(*file.text, dt);
        if (!parse.script) {
            Say(parse.error);
            return 2;
        }
        script = std::move(parse.script);
    }

    engine::Clock clock;
    if (options.now) clock.FixUtcStart(*options.now);
    // A showcase keeps nothing: its store, notifications and analytics live in memory.
    engine::MemorySaveStore store;
    engine::MemoryNotifications notifications;
    RecordingAnalyticsSink analytics;
    LoggingHaptics haptics(log);
    engine::SilentAudio audio;
    HouseAdProvider ads(HouseAdSettings{false, HouseAdFailure::None}, log);
    std::unique_ptr<Scene> scene = BuildFusionShowcase(SceneServices{
        store, clock, haptics, notifications, analytics, ads, log, audio, content, ServiceSettings{}, {}, options.seed});
    if (options.demoCursor) BuildDemoCursor(*scene);
    ScriptPlayer player(std::move(*script), *scene);

    ShowcaseFrontEnd frontEnd;
    std::string error;
    if (!frontEnd.Open(options.headless, error)) {
        Say(error);
        return 2;
    }
    scene->Start();
    if (const std::string badPath = player.CheckWidgetPaths(); !badPath.empty()) {
        Say(badPath);
        return 2;
    }
    const bool windowed = frontEnd.window != nullptr;
    // Headless without --frames: ten seconds, time for a whole fusion.
    const long frames = options.frames > 0 ? options.frames : windowed ? 0 : 600;
    for (long frame = 0; frames <= 0 || frame < frames; ++frame) {
        scene->input.BeginFrame();
        if (windowed && !PumpEvents(*scene)) break;
        if (!player.ApplyFrame(frame)) break;
        scene->input.MirrorMouseAsTouch();
        scene->RunFrame(static_cast<float>(dt));
        if (windowed) {
            frontEnd.Draw(*scene);
            frontEnd.target->Present();
            SDL_Delay(static_cast<Uint32>(dt * 1000.0));
        }
    }
    if (const std::string warning = player.UnrunWarning(); !warning.empty()) Say(warning);
    if (!options.screenshot.empty()) {
        frontEnd.Draw(*scene);
        if (!frontEnd.target->SavePng(options.screenshot, error)) {
            Say("screenshot failed: " + error);
            return 2;
        }
    }
    return 0;
}

}  // namespace tarvokan::app
