#pragma once

#include "engine/ObjectPool.h"
#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;

// The experience text that rises over a dinosaur ("XPPopup" in the pool). Its look arrives with the
// popups.
class XPPopup final : public engine::Component, public engine::PoolListener {
public:
    XPPopup(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

    void OnSpawned() override {}
    void UpdateAndLaunch(double xp, bool isLevelUp) { (void)xp, (void)isLevelUp; }

private:
    [[maybe_unused]] Scene& scene_;
};

}  // namespace tarvokan
