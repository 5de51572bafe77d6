#pragma once

#include <memory>

#include "core/Scene.h"

namespace tarvokan {

// Builds the authored scene: every object, component, collider and widget, and the links between
// them. Nothing is enabled yet; Scene::Start does that.
std::unique_ptr<Scene> BuildScene(const SceneServices& services);

}  // namespace tarvokan
