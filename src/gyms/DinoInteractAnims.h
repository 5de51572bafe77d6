#pragma once

#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;

// The hook that lets a dinosaur's punch reach the shared punching bag: its animation calls it at the
// moment the blow lands.
class DinoInteractAnims final : public engine::Component {
public:
    DinoInteractAnims(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

    // Fires "interact" on the roster's punching-bag animator.
    void PunchingBag();

private:
    Scene& scene_;
};

}  // namespace tarvokan
