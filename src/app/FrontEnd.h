#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/DrawStack.h"
#include "platform/LayoutCheck.h"
#include "platform/RenderTarget.h"
#include "platform/WindowPlace.h"
#include "platform/WorldLayerCache.h"
#include "core/Scene.h"

namespace tarvokan::app {

// What the front end draws on and how it gets events: a window, or a software canvas when there is
// none (or none was asked for).
struct FrontEnd {
    SDL_Window* window = nullptr;
    std::unique_ptr<RenderTarget> target;
    DrawStack draw;
    // Built on the painter and the world drawer, and so let go of first.
    std::unique_ptr<WorldLayerCache> worldCache;
    bool headless = true;
    // The window's size and place while it is neither full screen nor maximised, kept for the next run.
    WindowPlace place;

    FrontEnd() = default;
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;
    ~FrontEnd();
};

// How the front end is to open: headless, or a window with this title at the place it had last time.
struct FrontEndRequest {
    bool headless = false;
    const char* title = "Tarvokan";
    std::optional<WindowPlace> saved;
};

// A window when one is asked for and a display answers (else a line says why and it runs headless);
// false, with the reason in `error`, when not even the software canvas opens.
bool OpenFrontEnd(FrontEnd& frontEnd, const FrontEndRequest& request, std::string& error);

bool IsFullscreen(SDL_Window* window);
// Follows the window as the player moves and sizes it; full screen and maximised are left out, so
// the next run opens as the window was.
void NoteWindowPlace(FrontEnd& frontEnd);
// F11: full screen on the desktop's own mode (the canvas letterboxed in it as in any window), or back.
void ToggleFullscreen(FrontEnd& frontEnd);

// One frame of the scene, as its kind shows it; with a check, its layout judged on the way.
void DrawScene(FrontEnd& frontEnd, Scene& scene);
void DrawChecked(FrontEnd& frontEnd, Scene& scene, LayoutCheck* check, long frame);
// F12: the frame as it stands, to a file named after the scene's time; a line says how it went.
void SaveScreenshotNow(FrontEnd& frontEnd, Scene& scene);

}  // namespace tarvokan::app
