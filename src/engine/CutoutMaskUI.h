#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/Widget.h"

namespace tarvokan::engine {

// The tutorial's darkening: its rectangle is filled with its colour except a hole over another
// widget, the control the player is asked to use. A press in the hole goes to what lies beneath it;
// a press on the darkness stops here, so the rest of the UI cannot be used meanwhile, but it still
// reaches the world (blocksWorld is false), so a tutorial can ask for a tap on the gym floor.
class CutoutMaskUI final : public Image {
public:
    CutoutMaskUI(ObjectRegistry& registry, std::string name);

    const Widget* hole = nullptr;    // the widget whose canvas rectangle is the hole; null: no hole
    bool holeIsCircle = false;       // an ellipse inscribed in the hole's rectangle, else a rounded rectangle
    float holeCornerRadius = 24.0f;  // canvas units
    float edgeSoftness = 12.0f;      // canvas units over which the darkness fades in at the hole's edge

    // Inside the mask's rectangle and outside the hole's shape.
    using Widget::CatchesPointerAt;
    bool CatchesPointerAt(glm::vec2 canvasPoint, const Rect& canvasRect) const override;
    bool InHole(glm::vec2 canvasPoint) const;
};

}  // namespace tarvokan::engine
