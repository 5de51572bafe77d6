#pragma once

#include "engine/SceneObject.h"

namespace tarvokan::engine {

// A component with work every frame. The scene keeps a list of them in build order and runs it at one
// place of its frame's phases (Update after the game's managers, LateUpdate after the tweens), only for
// those enabled.
class Behaviour : public Component {
public:
    using Component::Component;

    virtual void Update(float /*deltaTime*/) {}
    // After every other per-frame update of the frame, the tweens included.
    virtual void LateUpdate(float /*deltaTime*/) {}
};

}  // namespace tarvokan::engine
