#pragma once

#include "core/Scene.h"
#include "scene/UiBuilder.h"
#include "ui/UIManager.h"

namespace tarvokan {

// The settings: the gear at the right end of the header and the screen it opens on the UI manager's
// optionsCanvas (a panel over the dimmed gym with five labelled switches, the version and a close
// button), driven by the Options component. Paths "options.*" and "headerCanvas.optionsButton". Built
// after the header.
void BuildOptions(Scene& scene, UiBuilder& ui, UIManager& manager);

}  // namespace tarvokan
