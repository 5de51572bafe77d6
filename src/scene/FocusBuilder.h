#pragma once

#include "core/Scene.h"
#include "scene/UiBuilder.h"

namespace tarvokan {

// The controller's focus: the navigator beside the UI manager, and the frame it draws round the focus on
// a canvas over every screen but the click effects, hidden until a controller is used. Nothing of it
// catches the pointer.
void BuildFocusHighlight(Scene& scene, UiBuilder& ui);

}  // namespace tarvokan
