#pragma once

// The gym room's look: the painter's layers of its floor, the walls, the camera over it, and the
// colours of its walls, equipment, props and the jungle past it. World units, degrees.

#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "scene/WorldShapeBuilder.h"

namespace tarvokan::gym_room_layout {

using engine::Color;
using glm::vec3;

// Painter's layers: the floor's border bands, the tiled floor, light on the floor, mats, what lies on
// the mats (a few layers of it), rails, then everything standing, sorted by distance among themselves.
inline constexpr int kFloorEdgeOrder = 0;
inline constexpr int kFloorOrder = 2;
inline constexpr int kFloorLightOrder = 3;
inline constexpr int kOnFloorOrder = 4;
inline constexpr int kOnMatOrder = 5;
inline constexpr int kRailOrder = 9;
inline constexpr int kStandingOrder = WorldShapeBuilder::kStandingOrder;

inline constexpr float kWallThickness = 0.45f;
inline constexpr float kWallHeight = 0.8f;

// The gym camera: high and steep enough that the whole room fits between the experience bar and the
// gym cards, with a little jungle showing past the far corners.
inline constexpr vec3 kCameraOffset{0.0f, 21.75f, -15.0f};
inline constexpr float kCameraPitch = 60.0f;
inline constexpr float kCameraFieldOfView = 40.0f;

inline constexpr Color kShadow = Color{0.06f, 0.1f, 0.08f, 0.2f};
inline constexpr Color kWallTop = Color::FromHex(0x3a6b50);
inline constexpr Color kWallSide = Color::FromHex(0x152c21);
inline constexpr Color kIron = Color::FromHex(0x4a4e5a);
inline constexpr Color kIronDark = Color::FromHex(0x2b2e36);
inline constexpr Color kSteel = Color::FromHex(0xc3c8d0);
inline constexpr Color kSteelDark = Color::FromHex(0x7d828c);
inline constexpr Color kWood = Color::FromHex(0x9c6b3f);
inline constexpr Color kWoodDark = Color::FromHex(0x6b4526);

// Lanterns on the far posts: the flame, the pool of light it throws, the lantern's sides.
inline constexpr Color kLanternFlame = Color::FromHex(0xffe29a);
inline constexpr Color kLanternGlow = Color::FromHex(0xffe7a8);
inline constexpr Color kLanternSide = Color::FromHex(0xe0a940);
// The punching bag, its cap and its band (top, then side).
inline constexpr Color kBagTop = Color::FromHex(0xe76f51);
inline constexpr Color kBagSide = Color::FromHex(0xa8452c);
inline constexpr Color kBagCapTop = Color::FromHex(0x5b2a1c);
inline constexpr Color kBagCapSide = Color::FromHex(0x3e1c12);
inline constexpr Color kBagBandTop = Color::FromHex(0xf4f1de);
inline constexpr Color kBagBandSide = Color::FromHex(0xcfc6a8);
// The crystal's plinth and its blocks, lightening towards the tip.
inline constexpr Color kPlinthTop = Color::FromHex(0x6f4aa3);
inline constexpr Color kPlinthSide = Color::FromHex(0x3e2761);
inline constexpr Color kPlinthInlay = Color::FromHex(0x8a63c4);
inline constexpr Color kCrystalTiers[3] = {Color::FromHex(0xa57be8), Color::FromHex(0xbc9cf0), Color::FromHex(0xd9c4fa)};
// The gold cart: its body's top and its load's sides.
inline constexpr Color kCartBody = Color::FromHex(0x4a3320);
inline constexpr Color kCartLoadSide = Color::FromHex(0xe09a2e);
// The jungle's leaves: three greens for the tops, one for the sides.
inline constexpr Color kLeafTops[3] = {Color::FromHex(0x2f6a46), Color::FromHex(0x3b7d52), Color::FromHex(0x285c3c)};
inline constexpr Color kLeafSide = Color::FromHex(0x173626);

}  // namespace tarvokan::gym_room_layout
