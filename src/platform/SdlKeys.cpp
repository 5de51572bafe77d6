/*
 * Translates between SDL keycodes and the engine's keys. Letters and digits are mapped by their
 * distance from the first of their run; other keys go through one small table, searched from
 * either side.
 */
#include "platform/SdlKeys.h"

#include <array>

namespace tarvokan::app {

namespace {

using engine::Key;

struct Pair {
    Key key;
    SDL_Keycode code;
};

constexpr Pair kOthers[] = {
    {Key::Space, SDLK_SPACE}, {Key::Return, SDLK_RETURN}, {Key::Escape, SDLK_ESCAPE}, {Key::Backspace, SDLK_BACKSPACE},
    {Key::Tab, SDLK_TAB},     {Key::Left, SDLK_LEFT},     {Key::Right, SDLK_RIGHT},   {Key::Up, SDLK_UP},
    {Key::Down, SDLK_DOWN},   {Key::F12, SDLK_F12},     {Key::F11, SDLK_F11},
};

// Relies on Key declaring its letters and its digits in unbroken order: SDLK_c is 2 past SDLK_a,
// so it becomes the key 2 past Key::A.
Key Offset(Key first, int offset) { return static_cast<Key>(static_cast<int>(first) + offset); }

}  // namespace

std::optional<Key> KeyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return Offset(Key::A, code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9) return Offset(Key::Num0, code - SDLK_0);
    // SDL numbers keypad 0 after keypad 9, so it falls outside this run and is matched separately
    // below.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return Offset(Key::Num1, code - SDLK_KP_1);
    if (code == SDLK_KP_0) return Key::Num0;
    if (code == SDLK_KP_ENTER) return Key::Return;
    for (const Pair& pair : kOthers) {
        if (pair.code == code) return pair.key;
    }
    return std::nullopt;
}

std::optional<Key> KeyFromMouseButton(Uint8 button) {
    if (button == SDL_BUTTON_X1) return Key::Escape;
    return std::nullopt;
}

SDL_Keycode SdlFromKey(Key key) {
    const int index = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z) return SDLK_a + (index - static_cast<int>(Key::A));
    if (key >= Key::Num0 && key <= Key::Num9) return SDLK_0 + (index - static_cast<int>(Key::Num0));
    for (const Pair& pair : kOthers) {
        if (pair.key == key) return pair.code;
    }
    return SDLK_UNKNOWN;
}

}  // namespace tarvokan::app
