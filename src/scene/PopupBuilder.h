#pragma once

#include "core/Scene.h"
#include "scene/UiBuilder.h"

namespace tarvokan {

// Builds what floats over the dinosaurs on the in-world health layer: the health-bar overlay and the
// pooled "LevelPopup" and "XPPopup" items. Runs after the UI manager's canvases exist.
void BuildPopups(Scene& scene, UiBuilder& ui);

}  // namespace tarvokan
