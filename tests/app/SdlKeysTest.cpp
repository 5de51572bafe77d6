/*
 * Checks the mapping between SDL keycodes and engine keys in both directions, and which mouse
 * buttons count as keys. A keycode or button without an engine key gives an empty optional.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/SdlKeys.h"

namespace tarvokan::app {
namespace {

// Scripts name keys by the engine's names; the window receives SDL keycodes. Both must meet.
TEST(SdlKeys, EveryEngineKeyNameIsAnSdlKeyThatMapsBack) {
    for (const engine::Key key : engine::AllKeys()) {
        const std::string name(engine::KeyName(key));
        const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
        // SDL answers SDLK_UNKNOWN for a name it does not know, which would make the round trip
        // below meaningless.
        ASSERT_NE(code, SDLK_UNKNOWN) << name;
        EXPECT_EQ(KeyFromSdl(code), key) << name;
        EXPECT_EQ(SdlFromKey(key), code) << name;
    }
}

TEST(SdlKeys, KeypadCountsAsTheMainKeysAndOthersAreIgnored) {
    EXPECT_EQ(KeyFromSdl(SDLK_KP_0), engine::Key::Num0);
    EXPECT_EQ(KeyFromSdl(SDLK_KP_7), engine::Key::Num7);
    EXPECT_EQ(KeyFromSdl(SDLK_KP_ENTER), engine::Key::Return);
    EXPECT_FALSE(KeyFromSdl(SDLK_F1).has_value());
    EXPECT_FALSE(KeyFromSdl(SDLK_LSHIFT).has_value());
    EXPECT_FALSE(KeyFromSdl(SDLK_UNKNOWN).has_value());
    // Count is not a key, so it has no keycode to map to.
    EXPECT_EQ(SdlFromKey(engine::Key::Count), SDLK_UNKNOWN);
}

TEST(SdlKeys, TheMouseBackButtonIsEscapeAndTheOthersAreNoKey) {
    EXPECT_EQ(KeyFromMouseButton(SDL_BUTTON_X1), engine::Key::Escape);
    for (const Uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_X2}) {
        EXPECT_FALSE(KeyFromMouseButton(button).has_value()) << static_cast<int>(button);
    }
}

}  // namespace
}  // namespace tarvokan::app
