#pragma once

#include "engine/SceneObject.h"

namespace tarvokan {

// Pans and zooms the gym camera by touch. It lives on the camera rig; the game only switches it on
// and off with the gym view. Panning and zooming arrive with the gym room.
class TouchCameraController final : public engine::Component {
public:
    using Component::Component;
};

}  // namespace tarvokan
