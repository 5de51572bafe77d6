#pragma once

// The tutorial's look: the darkness round the hole it cuts, the guide's speech bubble and where it
// stands on each screen (canvas units, y down), and the guide's colours.

#include <glm/vec2.hpp>

#include "engine/CanvasSize.h"
#include "engine/Color.h"

namespace tarvokan::tutorial_layout {

using engine::Color;
using engine::kCanvasHeight;
using engine::kCanvasWidth;
using glm::vec2;

inline constexpr Color kFade = Color::FromHex(0x0b1510, 0.7f);
// A hint that the player may go on playing around the hole: the same darkness, lighter.
inline constexpr Color kPartialFade = Color::FromHex(0x0b1510, 0.5f);
// Large enough to cover the canvas from any hole position, since the masks hang under the hole.
inline constexpr vec2 kMaskSize{4.0f * kCanvasWidth, 4.0f * kCanvasHeight};
inline constexpr Color kBubble = Color::FromHex(0xffffff);
inline constexpr Color kBubbleText = Color::FromHex(0x1f2a24);
inline constexpr vec2 kBubbleSize{780.0f, 236.0f};

// The guide: a small round dinosaur in greens with an orange crest.
inline constexpr Color kGuideSkin = Color::FromHex(0x7bc96f);
inline constexpr Color kGuideShade = Color::FromHex(0x4f9a4a);
inline constexpr Color kGuideOutline = Color::FromHex(0x24502c);
inline constexpr Color kGuideBelly = Color::FromHex(0xeaf5c8);
inline constexpr Color kGuideCrest = Color::FromHex(0xf4a261);
inline constexpr Color kGuideEye = Color::FromHex(0x14241c);
inline constexpr Color kGuideCheek = Color::FromHex(0xf29e9e, 0.8f);
inline constexpr Color kWhite = Color::FromHex(0xffffff);
inline constexpr Color kSweat = Color::FromHex(0x8ecae6);

// Anchors of the bubble: over the guide in the gym, below the first entries in the menu, in a battle
// between the enemy's bar and the enemy, name plate and all clear of both. The floor hint stands in the
// middle of the floor, above the name plate.
inline constexpr vec2 kGuideCenter{150.0f, 1150.0f};
inline constexpr vec2 kGymBubble{660.0f, 1100.0f};
inline constexpr vec2 kMenuBubble{540.0f, 1730.0f};
inline constexpr vec2 kBattleBubble{540.0f, 366.0f};
// High enough that the guide's name plate, when the bubble stands mid-screen, stays clear of it.
inline constexpr vec2 kTapHint{540.0f, 700.0f};
// The cut-out's own image draws nothing: it only marks the hole the masks leave open.
inline constexpr Color kClear{1.0f, 1.0f, 1.0f, 0.0f};

}  // namespace tarvokan::tutorial_layout
