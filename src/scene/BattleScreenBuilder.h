#pragma once

#include "core/Scene.h"
#include "scene/UiBuilder.h"
#include "ui/UIManager.h"

namespace tarvokan {

// Lays out the battle screen on the manager's battle canvas (both health bars, the energy bar, the
// ability and potion buttons, the pending-damage counter, the damage popup pool, the fight-start overlay
// and the battle-complete card) and the battle selection panel on a canvas of its own. Sets the manager's
// battleUI and plugs the screens into the scene's battle flow.
void BuildBattleScreen(Scene& scene, UiBuilder& ui, UIManager& manager);

}  // namespace tarvokan
