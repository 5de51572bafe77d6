#pragma once

// The dinosaur menu's look: its button on the gym screen, the panel and its cards (card parts measured
// from the card's centre), and the colours of the menu, the info screen and the prestige views. Canvas
// units, y down.

#include <glm/vec2.hpp>

#include "engine/CanvasSize.h"
#include "engine/Color.h"
#include "scene/Palette.h"

namespace tarvokan::dino_menu_layout {

using engine::Color;
using engine::kCanvasWidth;
using glm::vec2;

// The menu button sits under the gym buttons, at the bottom of the gym screen.
inline constexpr vec2 kMenuButtonCenter{kCanvasWidth / 2.0f, 1846.0f};
inline constexpr vec2 kMenuButtonSize{600.0f, 124.0f};

// The panel: a header with the title and two buttons, then the list.
inline constexpr float kHeaderHeight = 176.0f;
inline constexpr float kListTop = 188.0f;
inline constexpr float kListBottom = 1908.0f;
inline constexpr vec2 kCardSize{1016.0f, 344.0f};
inline constexpr float kCardGap = 24.0f;
inline constexpr float kListPadding = 16.0f;
inline constexpr float kRim = 6.0f;

// Inside a card, measured from its centre.
inline constexpr vec2 kPortraitCenter{-kCardSize.x / 2.0f + 24.0f + 130.0f, -4.0f};
inline constexpr float kPortraitTile = 270.0f;
inline constexpr float kInfoLeft = -194.0f;
inline constexpr float kInfoRight = kCardSize.x / 2.0f - 26.0f;
inline constexpr float kInfoWidth = kInfoRight - kInfoLeft;
inline constexpr float kNameRow = -126.0f;
inline constexpr float kStatRow = -56.0f;
inline constexpr float kXpRow = 6.0f;
inline constexpr float kHealthRow = 60.0f;
inline constexpr float kButtonRow = 124.0f;
inline constexpr vec2 kEntryButtonSize{214.0f, 80.0f};
// The not-owned face: its one unlock row, or the hatch button in its place.
inline constexpr float kLockedRow = 10.0f;

inline constexpr Color kClear{1.0f, 1.0f, 1.0f, 0.0f};
inline constexpr Color kMenuBackground = Color::FromHex(0x173126);
inline constexpr Color kCard = Color::FromHex(0x264653);
inline constexpr Color kLockedCard = Color::FromHex(0x1c3530);
inline constexpr Color kLockedRim = Color::FromHex(0x2f4f47);
inline constexpr Color kEggTile = Color::FromHex(0x0e1f19);
inline constexpr Color kMuted = Color::FromHex(0xa9c2b6);
inline constexpr Color kStrip = Color::FromHex(0x10201a, 0.36f);
inline constexpr Color kGain = Color::FromHex(0x95e6a8);
inline constexpr Color kXpFill = Color::FromHex(0x80ed99);
inline constexpr Color kTeal = palette::kActionButton;
inline constexpr Color kBattle = palette::kBattleButton;
inline constexpr Color kPrestige = Color::FromHex(0xe0a100);
inline constexpr Color kHatch = Color::FromHex(0x52b788);
inline constexpr Color kGrey = Color::FromHex(0x6c757d);
inline constexpr Color kOverlay{0.0f, 0.0f, 0.0f, 0.62f};
inline constexpr Color kBadgeRed = Color::FromHex(0xe63946);

// The rarity colour's bands over a card: strong under the name, faint under the buttons.
inline constexpr Color kNameBand{1.0f, 1.0f, 1.0f, 0.42f};
inline constexpr Color kButtonBand{1.0f, 1.0f, 1.0f, 0.16f};
inline constexpr Color kPortraitShade = Color::FromHex(0x10201a, 0.3f);
// The empty part of the experience and health bars.
inline constexpr Color kBarTrack = Color::FromHex(0x10201a, 0.7f);
// The not-owned face: the egg's shadow and dark shape, its "?" and the title.
inline constexpr Color kEggShadow{0.0f, 0.0f, 0.0f, 0.45f};
inline constexpr Color kEggSilhouette{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kQuestionMark = Color::FromHex(0x7f9c8f);
inline constexpr Color kLockedTitle = Color::FromHex(0xc9d6cf);
inline constexpr Color kPlayTimeIcon = Color::FromHex(0x80ed99);
// The info and prestige views: the tile behind the portrait, the strip behind the mood.
inline constexpr Color kPortraitBacking = Color::FromHex(0x1b3540);
inline constexpr Color kMoodStrip = Color::FromHex(0xe9d8a6, 0.14f);
// The prestige flourish: the dimmed menu behind it and its ring.
inline constexpr Color kFlourishBackdrop = Color::FromHex(0x0b1510, 0.72f);
inline constexpr Color kFlourishRing = Color::FromHex(0xfff3b0);

}  // namespace tarvokan::dino_menu_layout
