#pragma once

#include "core/Scene.h"
#include "scene/UiBuilder.h"
#include "ui/UIManager.h"

namespace tarvokan {

// Lays out the dinosaur menu into the manager's dinoCanvas (the sliding panel with one entry per roster
// dinosaur, the info screen and the prestige screen over it) and its button with the two badges at the
// bottom of the gym screen, and sets the manager's dinoUI.
void BuildDinoMenu(Scene& scene, UiBuilder& ui, UIManager& manager);

}  // namespace tarvokan
