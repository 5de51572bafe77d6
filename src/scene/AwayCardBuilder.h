#pragma once

#include "core/Scene.h"
#include "scene/UiBuilder.h"

namespace tarvokan {

// The "While you were away" card: its own canvas over the gym screens and the tutorial's, under the
// review prompt, the ad card and the save notice; hidden until a start pays offline production. Paths
// "awayCard.*"; one tap on awayCard.background or awayCard.closeButton closes it.
void BuildAwayCard(Scene& scene, UiBuilder& ui);

}  // namespace tarvokan
