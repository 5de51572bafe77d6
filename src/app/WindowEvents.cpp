#include "app/WindowEvents.h"

#include "platform/SdlKeys.h"
#include "engine/CanvasSize.h"

namespace tarvokan::app {

namespace {

bool IsPlayerInput(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION: return true;
    default: return false;
    }
}

void OnWindowEvent(const SDL_WindowEvent& event, Scene& scene, FrontEnd& frontEnd, WindowEventState& state) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: scene.OnApplicationFocus(false); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: scene.OnApplicationFocus(true); break;
    case SDL_WINDOWEVENT_MINIMIZED:
        state.minimised = true;
        scene.OnApplicationPause(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (state.minimised) scene.OnApplicationPause(false);
        state.minimised = false;
        break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: NoteWindowPlace(frontEnd); break;
    default: break;
    }
}

// The mouse events SDL makes of touches are left out.
void OnMouseButton(const SDL_MouseButtonEvent& event, engine::Input& input, WindowEventState& state) {
    if (event.which == SDL_TOUCH_MOUSEID) return;
    // The back button goes back (Escape's close of the top panel), not a press of the canvas.
    if (const auto key = KeyFromMouseButton(event.button)) {
        if (event.type == SDL_MOUSEBUTTONDOWN) input.PressKey(*key);
        return;
    }
    if (event.button == SDL_BUTTON_X2) return;
    const glm::vec2 point(static_cast<float>(event.x), static_cast<float>(event.y));
    const bool inCanvas =
        point.x >= 0 && point.x < engine::kCanvasWidth && point.y >= 0 && point.y < engine::kCanvasHeight;
    const int button = event.button == SDL_BUTTON_LEFT ? 0 : event.button == SDL_BUTTON_RIGHT ? 1 : 2;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // A press in the letterbox is no touch of the canvas.
        if (!inCanvas) return;
        input.SetMousePosition(point);
        input.SetMouseButton(button, true);
    } else if (button == 0 && input.GetMouseButtonDown(0)) {
        // Pressed and released within one frame: the release waits a frame so the touch is seen.
        state.pendingRelease = true;
    } else {
        input.SetMouseButton(button, false);
    }
}

// Notches away from the player; a quick turn sends several events in one frame, and all count.
void OnWheel(const SDL_MouseWheelEvent& event, engine::Input& input) {
    const float flip = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    input.SetScrollDelta(input.ScrollDelta() + flip * event.preciseY);
}

void OnKeyDown(const SDL_KeyboardEvent& event, Scene& scene, FrontEnd& frontEnd) {
    // A held key counts once: Escape held closes one panel, not every panel in turn.
    if (event.repeat != 0) return;
    if (event.keysym.sym == SDLK_F12) SaveScreenshotNow(frontEnd, scene);
    if (const auto key = KeyFromSdl(event.keysym.sym)) scene.input.PressKey(*key);
}

}  // namespace

bool PumpWindowEvents(Scene& scene, FrontEnd& frontEnd, Gamepads& pads, WindowEventState& state, bool& touched) {
    engine::Input& input = scene.input;
    if (state.pendingRelease) {
        input.SetMouseButton(0, false);
        state.pendingRelease = false;
    }
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event) != 0) {
        if (IsPlayerInput(event)) touched = true;
        if (pads.HandleEvent(event)) {
            touched = true;
            continue;
        }
        switch (event.type) {
        case SDL_QUIT: open = false; break;
        case SDL_WINDOWEVENT: OnWindowEvent(event.window, scene, frontEnd, state); break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                input.SetMousePosition(glm::vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: OnMouseButton(event.button, input, state); break;
        case SDL_MOUSEWHEEL: OnWheel(event.wheel, input); break;
        case SDL_KEYDOWN: OnKeyDown(event.key, scene, frontEnd); break;
        default: break;
        }
    }
    return open;
}

}  // namespace tarvokan::app
