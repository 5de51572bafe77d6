#pragma once

#include "platform/Painter.h"
#include "engine/Camera.h"
#include "engine/WorldParticles.h"

namespace tarvokan::app {

// Draws the world's particle emitters through the view camera, over the figures: motes as small
// round sparks that fade, sparks as short bright streaks along their motion, glows as soft discs that
// swell as they fade. A particle's size is world units, so it shrinks with distance.
class WorldParticleDrawer {
public:
    explicit WorldParticleDrawer(Painter& painter) : painter_(painter) {}

    void Draw(const engine::Camera& camera, const engine::WorldParticleSystems& systems);

private:
    Painter& painter_;
};

}  // namespace tarvokan::app
