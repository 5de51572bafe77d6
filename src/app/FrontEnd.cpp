#include "app/FrontEnd.h"

#include <algorithm>

#include "platform/FigureDrawer.h"
#include "app/Say.h"
#include "battles/UIHealthBars.h"
#include "scene/Palette.h"
#include "ui/UIManager.h"

namespace tarvokan::app {

namespace {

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

// Without a display SDL would quietly pick an invisible driver; ask for real ones only, and not at
// all when no display is named (the probe itself would complain on stderr).
bool StartVideo(std::string& error) {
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
    return true;
}

// The saved place when it still lies on a display (its size either way), else most of the display's
// height, centred.
SDL_Rect WindowRect(const std::optional<WindowPlace>& saved) {
    SDL_DisplayMode mode{};
    int height = 960;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0) height = std::max(640, mode.h * 85 / 100);
    SDL_Rect rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, height * 9 / 16, height};
    if (saved) {
        rect.w = saved->width;
        rect.h = saved->height;
        if (LiesOnADisplay(SDL_Rect{saved->x, saved->y, rect.w, rect.h})) {
            rect.x = saved->x;
            rect.y = saved->y;
        }
    }
    return rect;
}

bool OpenWindow(FrontEnd& frontEnd, const FrontEndRequest& request, std::string& error) {
    if (!StartVideo(error)) return false;
    const SDL_Rect rect = WindowRect(request.saved);
    frontEnd.window =
        SDL_CreateWindow(request.title, rect.x, rect.y, rect.w, rect.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
    if (rect.x != SDL_WINDOWPOS_CENTERED) {
        // The window manager framed the window only once it showed, and placed the frame, not the
        // window, where it was asked: asked again now that the frame is known, the window stands where
        // it stood (and does not creep down by a title bar each run).
        SDL_PumpEvents();
        SDL_SetWindowPosition(frontEnd.window, rect.x, rect.y);
    }
    NoteWindowPlace(frontEnd);
    if (request.saved && request.saved->fullscreen) ToggleFullscreen(frontEnd);
    return true;
}

// The game: the gym camera, or the battle camera while a battle runs (the other place lies far out of
// sight), the room's still part from the cache's texture.
void DrawGame(FrontEnd& frontEnd, const Scene& scene) {
    frontEnd.worldCache->Draw(palette::kJungle, FigureDrawer::ViewCamera(scene), scene.worldShapes);
    // The dinosaurs stand in the room's open middle (or on the clearing of the arena, with the hit
    // bursts over them), so they go over every world shape, and their health bars over them, under the
    // widgets.
    frontEnd.draw.figures->Draw(scene);
    if (const engine::Canvas* layer = scene.uiManager->InWorldHealthCanvas) {
        if (const auto* overlay = layer->GetComponent<UIHealthBars>()) frontEnd.draw.figures->DrawHealthBars(*overlay);
    }
}

// A showcase: its own camera's world on the lab's dark floor, then its figures and particles.
void DrawShowcase(FrontEnd& frontEnd, const Scene& scene) {
    frontEnd.draw.painter->Clear(engine::Color::FromHex(0x0f1e26));
    frontEnd.draw.world->Draw(*scene.showcaseCamera, scene.worldShapes);
    frontEnd.draw.figures->Draw(scene);
}

std::filesystem::path ScreenshotName(const Scene& scene) {
    return "tarvokan-" + engine::FormatFileStamp(scene.clock.UtcNow()) + ".png";
}

}  // namespace

FrontEnd::~FrontEnd() {
    worldCache.reset();
    draw.Close();
    target.reset();
    if (window != nullptr) SDL_DestroyWindow(window);
    if (!headless) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool OpenFrontEnd(FrontEnd& frontEnd, const FrontEndRequest& request, std::string& error) {
    if (!request.headless) {
        std::string windowError;
        if (!OpenWindow(frontEnd, request, windowError)) Say("no display (" + windowError + "): running headless");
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

bool IsFullscreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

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

void ToggleFullscreen(FrontEnd& frontEnd) {
    if (frontEnd.window == nullptr) return;
    const bool entering = !IsFullscreen(frontEnd.window);
    if (entering) NoteWindowPlace(frontEnd);
    const Uint32 next = entering ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    if (SDL_SetWindowFullscreen(frontEnd.window, next) != 0) Say(std::string("full screen failed: ") + SDL_GetError());
}

void DrawScene(FrontEnd& frontEnd, Scene& scene) {
    scene.PrepareDraw();
    switch (scene.kind) {
    case SceneKind::Game: DrawGame(frontEnd, scene); break;
    case SceneKind::Showcase: DrawShowcase(frontEnd, scene); break;
    }
    frontEnd.draw.widgets->Draw(*scene.ui);
    frontEnd.draw.EndFrame();
}

void DrawChecked(FrontEnd& frontEnd, Scene& scene, LayoutCheck* check, long frame) {
    if (check != nullptr) check->Begin(frame);
    DrawScene(frontEnd, scene);
    if (check != nullptr) check->End();
}

void SaveScreenshotNow(FrontEnd& frontEnd, Scene& scene) {
    std::string error;
    DrawScene(frontEnd, scene);
    const std::filesystem::path file = ScreenshotName(scene);
    if (frontEnd.target->SavePng(file, error)) {
        Say("screenshot written to " + file.string());
    } else {
        Say("screenshot failed: " + error);
    }
}

}  // namespace tarvokan::app
