#pragma once

#include "core/Scene.h"
#include "scene/UiBuilder.h"

namespace tarvokan {

class EggHatching;

// Gives the roster its egg-scene template and registers the roar's pooled effect, "DinoShoutParticle".
void BuildEggTemplate(Scene& scene, UiBuilder& ui);

// One egg scene made from the template: the egg node under the roster's node and, over the gym, a
// full-screen canvas with the dark room, the spotlight, the egg with its spots and three cracks, the
// shell burst, the dinosaur's portrait, the tutorial hint and the stats panel. Enabled and ready for
// SetupEgg; its widgets are registered under "eggHatching.".
EggHatching& BuildEggScene(Scene& scene, engine::SceneObject& rosterNode);

}  // namespace tarvokan
