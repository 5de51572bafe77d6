#pragma once

#include <memory>

#include "core/Scene.h"

namespace tarvokan {

// The fusion showcase's own small scene: a lab with the two source dinosaurs on their pods, the super
// T-rex on the middle platform (its spines, tail and horns hidden until fused on), the electrify and
// glow effects, and on the screen the status line, two indicator lights, the two draggable DNA
// selectors and the battle button. No game managers: the frame runs only the engine's share.
std::unique_ptr<Scene> BuildFusionShowcase(const SceneServices& services);

// A drawn mouse cursor over everything, for recording videos (--demo-cursor).
void BuildDemoCursor(Scene& scene);

}  // namespace tarvokan
