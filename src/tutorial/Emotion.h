#pragma once

#include <optional>
#include <string_view>

namespace tarvokan {

// The guide's faces; index into TutorialDino::emotionSprites.
enum class Emotion { happy = 0, surprised = 1, wince = 2 };

constexpr int kEmotionCount = 3;

// The enumeration's own spelling, exactly: "happy", "surprised", "wince".
constexpr std::optional<Emotion> EmotionFromName(std::string_view name) {
    if (name == "happy") return Emotion::happy;
    if (name == "surprised") return Emotion::surprised;
    if (name == "wince") return Emotion::wince;
    return std::nullopt;
}

}  // namespace tarvokan
