#pragma once

#include <cstdint>

namespace tarvokan::engine {

// Straight (not premultiplied) RGBA, each 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color FromHex(std::uint32_t rgb, float alpha = 1.0f) {
        return Color{static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                     static_cast<float>(rgb & 0xff) / 255.0f, alpha};
    }
    constexpr Color WithAlpha(float alpha) const { return Color{r, g, b, alpha}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// Each channel scaled towards black by `factor` (1 keeps the colour).
constexpr Color Darker(Color color, float factor) {
    return Color{color.r * factor, color.g * factor, color.b * factor, color.a};
}

// Each channel moved `amount` of the way towards white.
constexpr Color Lighter(Color color, float amount) {
    return Color{color.r + (1.0f - color.r) * amount, color.g + (1.0f - color.g) * amount,
                 color.b + (1.0f - color.b) * amount, color.a};
}

// `amount` of the way from one colour to the other, alpha included.
constexpr Color Mix(Color from, Color to, float amount) {
    return Color{from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
                 from.b + (to.b - from.b) * amount, from.a + (to.a - from.a) * amount};
}

}  // namespace tarvokan::engine
