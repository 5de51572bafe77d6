#pragma once

#include "core/Scene.h"
#include "scene/UiBuilder.h"

namespace tarvokan {

// The notice that saving fails: its own canvas over every screen but the click effects, a red strip
// just under the header with one line of text, hidden until the store reports a failure. Neither
// catches the pointer, so a tap on it reaches what lies beneath.
void BuildSaveNotice(Scene& scene, UiBuilder& ui);

}  // namespace tarvokan
