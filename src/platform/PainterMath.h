/*
 * Stateless inline arithmetic: engine colours become SDL's 8-bit ones, and points and directions
 * are worked out with positive angles turning clockwise on the canvas.
 */
#pragma once

// Small helpers shared by the Painter's files (Painter*.cpp); not for other drawers.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <glm/vec2.hpp>

#include "engine/Color.h"

namespace tarvokan::app {

inline constexpr float kPi = 3.14159265358979f;

inline SDL_Color ToSdl(engine::Color color) {
    const auto channel = [](float value) {
        // Clamped before scaling, so an out-of-range channel saturates instead of wrapping in the
        // cast; 0.5 becomes 127.5 and rounds to 128.
        return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return SDL_Color{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

// Keeps the colour channels, so a fade towards it changes alpha alone and does not darken on the
// way.
inline SDL_Color Transparent(SDL_Color color) { return SDL_Color{color.r, color.g, color.b, 0}; }

inline float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Unit vector at `degrees` clockwise from straight up, on a y-down canvas.
inline glm::vec2 DirectionFromTop(float degrees) {
    const float radians = degrees * kPi / 180.0f;
    return {std::sin(radians), -std::cos(radians)};
}

inline glm::vec2 Rotate(glm::vec2 point, glm::vec2 pivot, float cosAngle, float sinAngle) {
    const glm::vec2 local = point - pivot;
    return pivot + glm::vec2{local.x * cosAngle - local.y * sinAngle, local.x * sinAngle + local.y * cosAngle};
}

// Expects t within 0 to 1: it is not clamped here, and beyond that a channel can leave the byte's
// range.
inline SDL_Color LerpColor(SDL_Color a, SDL_Color b, float t) {
    const auto mix = [t](Uint8 x, Uint8 y) {
        return static_cast<Uint8>(
            std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
    };
    return SDL_Color{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

}  // namespace tarvokan::app
