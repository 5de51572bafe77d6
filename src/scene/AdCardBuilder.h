#pragma once

#include "core/Scene.h"
#include "scene/UiBuilder.h"

namespace tarvokan {

// The house interstitial's card: its own canvas over every screen of the game, under the save notice
// and the click effects, hidden until the house provider shows an ad. Paths "adCard.*"; the player
// (or a script) closes it with adCard.closeButton.
void BuildAdCard(Scene& scene, UiBuilder& ui);

}  // namespace tarvokan
