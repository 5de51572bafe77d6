#pragma once

#include <SDL.h>

#include <optional>

#include "engine/Key.h"

namespace tarvokan::app {

// SDL keycode to the engine's key; keys the game does not read give nothing. The keypad's digits and
// Enter count as the main ones.
std::optional<engine::Key> KeyFromSdl(SDL_Keycode code);
// A mouse button that stands for a key: the back button (X1) for Escape. The others press the canvas
// (or, as the forward button, nothing) and give no key.
std::optional<engine::Key> KeyFromMouseButton(Uint8 button);
// The engine's key to its SDL keycode (the main keyboard's); SDLK_UNKNOWN for Key::Count.
SDL_Keycode SdlFromKey(engine::Key key);

}  // namespace tarvokan::app
