#pragma once

// The fusion showcase's colours: the lab, its screen, the fused parts and the demo cursor.

#include "engine/Color.h"
#include "scene/Palette.h"

namespace tarvokan::showcase_layout {

using engine::Color;

inline constexpr Color kLabFloor = Color::FromHex(0x1d3440);
inline constexpr Color kLabLine = Color::FromHex(0x2a4a5a);
inline constexpr Color kMetal = Color::FromHex(0x8d99ae);
inline constexpr Color kMetalDark = Color::FromHex(0x4a5566);
inline constexpr Color kGlass = Color::FromHex(0x9bf6ff, 0.25f);
inline constexpr Color kRed = Color::FromHex(0xe63946);
inline constexpr Color kGreen = Color::FromHex(0x52d273);
// The lab: its back wall (top, side), the light on the platform and the cables to it (top, side).
inline constexpr Color kBackWallTop = Color::FromHex(0x264653);
inline constexpr Color kBackWallSide = Color::FromHex(0x16303a);
inline constexpr Color kPlatformLight = Color::FromHex(0x3a86ff, 0.35f);
inline constexpr Color kCableTop = Color::FromHex(0xffd166);
inline constexpr Color kCableSide = Color::FromHex(0xb8860b);
// The screen: the computer's words, the two DNA vials, the battle button.
inline constexpr Color kComputerText = Color::FromHex(0x9bf6ff);
inline constexpr Color kStegoVial = Color::FromHex(0x81b29a);
inline constexpr Color kTricVial = Color::FromHex(0x5c80bc);
inline constexpr Color kBattleButton = palette::kBattleButton;
// The parts fused on the T-rex: bone-white spines and horns, plates of orange.
inline constexpr Color kFusedBone = Color::FromHex(0xf1faee);
inline constexpr Color kFusedPlate = Color::FromHex(0xe76f51);
// The crack in the platform under the T-rex, and the flash of the impact.
inline constexpr Color kCrackDark = Color::FromHex(0x0b1510, 0.8f);
inline constexpr Color kCrackLine = Color::FromHex(0x0b1510);
inline constexpr Color kImpactFlash = Color::FromHex(0xffd166, 0.45f);
// The demo cursor: its shadow, its face and its ring.
inline constexpr Color kCursorShadow{0.0f, 0.0f, 0.0f, 0.35f};
inline constexpr Color kCursorFace = Color::FromHex(0xffffff, 0.9f);
inline constexpr Color kCursorRing = Color::FromHex(0x10201a);

}  // namespace tarvokan::showcase_layout
