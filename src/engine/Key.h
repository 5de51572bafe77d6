#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tarvokan::engine {

// The keys the game reads. Each is named with the front end's key name, so scripts and the window
// agree on "G", "F12" or "Escape".
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Return, Escape, Backspace, Tab, Left, Right, Up, Down, F12, F11,
    Count
};

constexpr int kKeyCount = static_cast<int>(Key::Count);

std::string_view KeyName(Key key);
// Case-insensitive, as the front end's own lookup is.
std::optional<Key> KeyFromName(std::string_view name);
std::span<const Key> AllKeys();

}  // namespace tarvokan::engine
