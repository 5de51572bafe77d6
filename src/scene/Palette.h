#pragma once

#include "engine/Color.h"

namespace tarvokan::palette {

using engine::Color;

inline constexpr Color kJungle = Color::FromHex(0x1f3b2d);
inline constexpr Color kSand = Color::FromHex(0xe9d8a6);
inline constexpr Color kSandLine = Color::FromHex(0xd4c08a);
inline constexpr Color kPanel = Color::FromHex(0x264653, 0.92f);
inline constexpr Color kText = Color::FromHex(0xffffff);
inline constexpr Color kOutline = Color::FromHex(0x10201a);
// A stat's colour as text: a third of the way to white, so the deep red and purple read 4.5 : 1 against
// the dark outline and the panels.
constexpr Color StatText(Color stat) {
    return Color{stat.r + (1.0f - stat.r) * 0.35f, stat.g + (1.0f - stat.g) * 0.35f, stat.b + (1.0f - stat.b) * 0.35f,
                 stat.a};
}

// A switch's track while off, and the face of a control without a label: 3 : 1 on a panel.
inline constexpr Color kControlOff = Color::FromHex(0x8fa3ab);
inline constexpr Color kHealth = Color::FromHex(0xe63946);
inline constexpr Color kAttack = Color::FromHex(0xf4a261);
inline constexpr Color kSpecial = Color::FromHex(0x9b5de5);
inline constexpr Color kIncome = Color::FromHex(0xffd166);
inline constexpr Color kAffordable = Color::FromHex(0xffffff);
inline constexpr Color kNotAffordable = Color::FromHex(0xff4d4d);
inline constexpr Color kFossil = Color::FromHex(0xf1ead8);
// The buttons every screen shares: a plain action (Continue, Info, Back) and a fight.
inline constexpr Color kActionButton = Color::FromHex(0x2a9d8f);
inline constexpr Color kBattleButton = Color::FromHex(0xe76f51);
inline constexpr float kPanelCorner = 24.0f;

}  // namespace tarvokan::palette
