#pragma once

// The egg's hatching screen: where the egg stands in its room (canvas units, y down), the room's and the
// cracks' colours, the rarities' card colours, and the spots and burst shards of the shell.

#include <glm/vec2.hpp>

#include "dinosaurs/EggProgressUI.h"
#include "engine/Color.h"
#include "scene/Palette.h"

namespace tarvokan::egg_layout {

using engine::Color;
using glm::vec2;

inline constexpr vec2 kEggCenter{540.0f, 900.0f};
inline constexpr vec2 kEggSize{360.0f, 460.0f};
inline constexpr float kFloorY = 1150.0f;
inline constexpr float kPortraitSide = 560.0f;

inline constexpr Color kRoom = Color::FromHex(0x0a1410);
inline constexpr Color kBackWall = Color::FromHex(0x122019);
inline constexpr Color kSpotlight = Color::FromHex(0xfff4cf);
inline constexpr Color kCrackCore = Color::FromHex(0xfffbe8);
inline constexpr Color kContinue = palette::kActionButton;
inline constexpr Color kClear{1.0f, 1.0f, 1.0f, 0.0f};
// The rarities' card colours, common to legendary.
inline constexpr Color kRarityColours[EggProgressUI::kRarities] = {Color::FromHex(0x6b8f71), Color::FromHex(0x3a86ff),
                                                            Color::FromHex(0x8338ec), Color::FromHex(0xffbe0b)};

inline constexpr float kCrackCoreWidth = 9.0f;
inline constexpr float kCrackGlowWidth = 26.0f;

// Spots on the shell, in fractions of the egg from its centre, with their diameters in fractions of its width.
struct Spot {
    vec2 at;
    float diameter;
};
inline constexpr Spot kSpots[] = {{{-0.2f, -0.22f}, 0.16f}, {{0.18f, -0.3f}, 0.1f}, {{0.24f, 0.24f}, 0.18f},
                           {{-0.26f, 0.22f}, 0.12f}, {{0.02f, 0.34f}, 0.1f}, {{-0.04f, -0.02f}, 0.08f}};

// Shell pieces of the burst: where each sits on the egg, its size and its tilt.
struct Piece {
    vec2 at;
    vec2 size;
    float rotation;
};
inline constexpr Piece kShards[] = {
    {{-0.3f, -0.3f}, {110.0f, 80.0f}, -30.0f}, {{0.3f, -0.3f}, {110.0f, 80.0f}, 30.0f}, {{0.0f, -0.42f}, {120.0f, 70.0f}, 0.0f},
    {{-0.4f, 0.05f}, {90.0f, 110.0f}, -70.0f}, {{0.4f, 0.05f}, {90.0f, 110.0f}, 70.0f}, {{-0.22f, 0.3f}, {100.0f, 80.0f}, -140.0f},
    {{0.22f, 0.3f}, {100.0f, 80.0f}, 140.0f},  {{0.0f, 0.4f}, {120.0f, 70.0f}, 180.0f},
};

// Darkenings: the egg's shadow on the floor, a stat's tile on the card, the hatch progress bar's track.
inline constexpr Color kEggShadow{0.0f, 0.0f, 0.0f, 0.45f};
inline constexpr Color kStatTile{0.0f, 0.0f, 0.0f, 0.22f};
inline constexpr Color kProgressTrack{0.0f, 0.0f, 0.0f, 0.3f};

}  // namespace tarvokan::egg_layout
