#pragma once

#include "engine/Color.h"

namespace tarvokan {

// How the dinosaur comes out of its egg.
struct AnimationSettings {
    // The model scale the hatched dinosaur grows to.
    float eggHatchScale = 1.0f;
    // Seconds from the intro animation to the greeting roar.
    float roarWaitTime = 0.5f;
    // The colour of this dinosaur's egg shell in the egg scene.
    engine::Color dinoEggMaterial{};
};

}  // namespace tarvokan
