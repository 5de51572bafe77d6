#pragma once

#include "app/FrontEnd.h"
#include "platform/Gamepads.h"
#include "core/Scene.h"

namespace tarvokan::app {

// What the window's events leave from one frame to the next.
struct WindowEventState {
    bool minimised = false;
    // A tap pressed and released within one frame: its release waits for the next frame.
    bool pendingRelease = false;
};

// The window's pointer, keys, controllers and lifecycle for one frame, into the scene's input; `touched`
// tells whether the player gave any input. Returns false when the window closes.
bool PumpWindowEvents(Scene& scene, FrontEnd& frontEnd, Gamepads& pads, WindowEventState& state, bool& touched);

}  // namespace tarvokan::app
