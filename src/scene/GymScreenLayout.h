#pragma once

// The gym screen's look over the room: the experience row, the gym cards, the explanation card
// (canvas units, y down) and their colours.

#include <glm/vec2.hpp>

#include "engine/CanvasSize.h"
#include "engine/Color.h"

namespace tarvokan::gym_screen_layout {

using engine::Color;
using engine::kCanvasWidth;
using glm::vec2;

// The experience row, under the header.
inline constexpr float kExpRowY = 238.0f;
inline constexpr vec2 kRingCenter{88.0f, kExpRowY};
inline constexpr float kRingSize = 128.0f;
inline constexpr float kRingThickness = 12.0f;
inline constexpr vec2 kBarCenter{408.0f, kExpRowY};
inline constexpr vec2 kBarSize{460.0f, 44.0f};

// The four gym buttons, two by two between the gym room and the menu button.
inline constexpr float kCardsTop = 1304.0f;
inline constexpr vec2 kCardSize{506.0f, 222.0f};
inline constexpr float kCardGap = 20.0f;
inline constexpr float kCardMargin = (kCanvasWidth - 2.0f * kCardSize.x - kCardGap) / 2.0f;

// The explanation card floats over the lower part of the room, just above the buttons.
inline constexpr vec2 kExplanationCenter{kCanvasWidth / 2.0f, 1138.0f};
inline constexpr vec2 kExplanationSize{1010.0f, 260.0f};

inline constexpr Color kTrack = Color::FromHex(0x10201a, 0.6f);
// Opaque, so that the double-speed halo behind it shows only round its edge.
inline constexpr Color kBarTrack = Color::FromHex(0x18302f);
inline constexpr Color kStrip = Color::FromHex(0x10201a, 0.32f);
inline constexpr Color kGain = Color::FromHex(0x95e6a8);
inline constexpr Color kRingColor = Color::FromHex(0x80ed99);
inline constexpr Color kDoubleSpeedBar = Color::FromHex(0xfff3b0);
inline constexpr Color kDoubleSpeedGlow = Color::FromHex(0xffe066, 0.5f);
inline constexpr Color kSparkle = Color::FromHex(0xfffbe6);

}  // namespace tarvokan::gym_screen_layout
