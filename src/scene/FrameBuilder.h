#pragma once

#include "core/Scene.h"

namespace tarvokan {

// Registers the scene's systems into its frame's phases, once everything is built. The order within
// each phase is the frame's order: the tests, the replays and the pictures depend on it.
void BuildGameFrame(Scene& scene);
// The engine's share only: no game managers.
void BuildShowcaseFrame(Scene& scene);

}  // namespace tarvokan
