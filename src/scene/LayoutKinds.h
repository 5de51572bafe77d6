#pragma once

namespace tarvokan::layout_kind {

// Popups of one kind, for the layout check: they drift at random and may cross one another (and a burst's
// pieces fly over one another), never over anything else.
inline constexpr int kXpPopup = 1;
inline constexpr int kStatPopup = 2;
inline constexpr int kDamagePopup = 3;
inline constexpr int kShellPieces = 4;

}  // namespace tarvokan::layout_kind
