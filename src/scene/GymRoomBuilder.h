#pragma once

#include "core/Scene.h"

namespace tarvokan {

// The sand floor of the gym room spans x in [-kGymFloorHalfWidth, kGymFloorHalfWidth] and z in
// [-kGymFloorHalfDepth, kGymFloorHalfDepth] on the plane y = 0; walls stand around it.
inline constexpr float kGymFloorHalfWidth = 5.0f;
inline constexpr float kGymFloorHalfDepth = 5.5f;

// Builds the gym room under the world: floor (with the collider a tap on the gym hits, on the layer
// "Gym"), walls, the four equipment areas and the jungle around. Frames the gym camera on the room and
// gives the touch camera controller its bounds, so it runs after the gym camera is built.
void BuildGymRoom(Scene& scene);

}  // namespace tarvokan
