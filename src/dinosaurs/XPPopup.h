#pragma once

#include <string>

#include "engine/ObjectPool.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// The experience text that rises from a dinosaur ("XPPopup" in the pool): "+N xp", or "Level Up!" when
// the gain levels it up. The item lives in the world at the dinosaur's feet; the text drifts in world
// space and its label on the in-world layer is put at the gym camera's view of it each frame, kept
// inside the canvas and below the HUD. Back to the pool when its fade ends.
class XPPopup final : public engine::Component, public engine::PoolListener {
public:
    XPPopup(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) { scratch_.reserve(32); }

    // Where the text starts, a child of the item.
    engine::SceneObject* startPoint = nullptr;
    // The drifting point in the world: sideAnchor moves sideways, textAnchor (its child) up and down, so
    // the two moves add up instead of fighting over one position.
    engine::SceneObject* sideAnchor = nullptr;
    engine::SceneObject* textAnchor = nullptr;
    // The text on the in-world layer.
    engine::Text* damageTMP = nullptr;
    engine::Color xpColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color levelUpColor{1.0f, 0.82f, 0.4f, 1.0f};
    float xpFontSize = 40.0f;       // canvas units, before the text's scale
    float levelUpFontSize = 50.0f;  // canvas units, before the text's scale
    // Seconds from launch to the return to the pool: the length of the fade.
    float lifetime = 2.0f;

    void OnSpawned() override;
    void OnDespawned() override;
    void UpdateAndLaunch(double xp, bool isLevelUp);

    // Late work of the frame: the label follows the drifting point.
    void LateUpdate();

private:
    Scene& scene_;
    std::string scratch_;
};

}  // namespace tarvokan
