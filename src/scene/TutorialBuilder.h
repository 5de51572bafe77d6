#pragma once

#include "core/Scene.h"
#include "scene/UiBuilder.h"

namespace tarvokan {

// The tutorial canvas over every screen: the plain fade, the highlight hole with its darkening masks
// and tap pulse, the tap hint on the gym floor, the guide (Tarvo) with its three faces and effects, the
// speech bubble with its name plate and continue arrow, and the bubble's three anchors. Links the
// tutorial manager and the dialogue presenter to them and to their targets on the other screens, so it
// runs after the gym, menu and battle screens are built.
void BuildTutorial(Scene& scene, UiBuilder& ui);

}  // namespace tarvokan
