#pragma once

#include <string>

#include "engine/ObjectPool.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// A damage number of the battle screen, taken from the pool at the point that was hit: it rises and
// falls while drifting sideways and fades out over two seconds, then goes back to the pool.
class DamagePopup final : public engine::Component, public engine::PoolListener {
public:
    static constexpr const char* kPoolItem = "DamageNumberPopup";
    static constexpr float kLifetime = 2.0f;  // seconds of the fade, back to the pool at its end
    static constexpr float kRiseSeconds = 1.0f;
    static constexpr int kDriftMin = -180;  // canvas units sideways over the lifetime, kDriftMin to before kDriftEnd
    static constexpr int kDriftEnd = 180;  // canvas units, not itself drawn
    static constexpr int kRiseMin = 150;  // canvas units up before it falls back, kRiseMin to before kRiseEnd
    static constexpr int kRiseEnd = 200;  // canvas units, not itself drawn

    DamagePopup(engine::SceneObject& owner, Scene& scene);

    // Where the number starts, in the popup's own space.
    engine::SceneObject* startPoint = nullptr;
    engine::SceneObject* endPoint = nullptr;
    engine::Text* damageTMP = nullptr;
    // Carries the sideways drift, so that it adds to the text's own rise and fall.
    engine::Widget* driftAnchor = nullptr;

    void UpdateAndLaunch(double damage);

    void OnSpawned() override {}
    void OnDespawned() override;

private:
    void KillTweens();

    Scene& scene_;
    std::string scratch_;
};

}  // namespace tarvokan
