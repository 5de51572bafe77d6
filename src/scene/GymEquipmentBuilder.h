#pragma once

#include "core/Scene.h"
#include "scene/UiBuilder.h"

namespace tarvokan {

// The room's living equipment, on the areas BuildGymRoom made: the punching bag's swing (the roster's
// fakeAnim) and dust, the dumbbell handed over from the pool, the crystal's spin, sparks and glow, the
// mine cart's rocking on its scrolling track, and the wall clock. Gives each dinosaur kind the
// equipment the content's table names.
void BuildGymEquipment(Scene& scene, engine::SceneObject& room);

// The rings out of the gym cards at each upgrade (with a short "LEVEL UP" slide) and out of the
// dinosaur menu button while an egg is ready: the pools "Ring" and "RingRectangle" and their spawners.
// Runs once the gym screen and the dinosaur menu exist.
void BuildGymRings(Scene& scene, UiBuilder& ui);

}  // namespace tarvokan
