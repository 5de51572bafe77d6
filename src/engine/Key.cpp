/*
 * Translates between keys and their names through one table indexed by the key's numeric value;
 * KeyFromName scans that table, ignoring case.
 */
#include "engine/Key.h"

#include <array>
#include <cctype>

namespace tarvokan::engine {

namespace {

// Entry i names the Key whose value is i, so the order must follow the enum. A list that is too
// short still compiles and leaves empty names at the end.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Space",
    "Return", "Escape", "Backspace", "Tab", "Left", "Right", "Up", "Down", "F12", "F11",
};

constexpr std::array<Key, kKeyCount> MakeAllKeys() {
    std::array<Key, kKeyCount> keys{};
    for (int i = 0; i < kKeyCount; ++i) keys[static_cast<std::size_t>(i)] = static_cast<Key>(i);
    return keys;
}

constexpr std::array<Key, kKeyCount> kAllKeys = MakeAllKeys();

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // can be, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view KeyName(Key key) {
    const int index = static_cast<int>(key);
    if (index < 0 || index >= kKeyCount) return {};
    return kNames[static_cast<std::size_t>(index)];
}

// "space" matches entry 36 and so returns the Key with value 36.
std::optional<Key> KeyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (EqualsIgnoringCase(kNames[static_cast<std::size_t>(i)], name)) return static_cast<Key>(i);
    }
    return std::nullopt;
}

std::span<const Key> AllKeys() { return kAllKeys; }

}  // namespace tarvokan::engine
