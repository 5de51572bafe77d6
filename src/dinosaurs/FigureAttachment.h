#pragma once

#include <vector>

#include "dinosaurs/DinoFigure.h"
#include "engine/SceneObject.h"

namespace tarvokan {

// Shapes drawn with a dinosaur's figure while their object is shown: a pooled item in its item slot
// (a dumbbell in its hand), or parts grown onto it (the fused T-rex's spines, tail and horns). They
// are painted over the figure with its outline, so they show in front of it.
class FigureAttachment final : public engine::Component {
public:
    explicit FigureAttachment(engine::SceneObject& owner) : Component(owner) {}

    // In the figure's body lengths, as its own parts are; from the ground under the body's centre, or
    // from the front hand when held.
    std::vector<FigurePart> parts;
    // Held in the front hand (the front arm's end, else the head): it moves with the arm's swing.
    bool held = false;
};

}  // namespace tarvokan
