#pragma once

#include <string>

#include "core/Scene.h"

namespace tarvokan {

// A pool of ground slashes under this name: a bright crescent on the ground with a trail of sparks,
// its body launched by whoever spawns it, pinned flat to the ground (LockRotAndPos) and slowed and
// removed by its GroundSlash.
void BuildGroundSlashPool(Scene& scene, engine::SceneObject& storage, const std::string& name);

}  // namespace tarvokan
