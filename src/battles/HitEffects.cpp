#include "battles/HitEffects.h"

#include <algorithm>

#include "battles/HitEffect.h"

namespace tarvokan {

HitEffects::HitEffects(engine::SceneObject& owner) : Component(owner) {}

void HitEffects::Update(float deltaTime) {
    // A step only deactivates its item, so the list stays as it is while it is walked.
    for (HitEffect* effect : effects_) {
        if (effect->IsLive()) effect->Step(deltaTime);
    }
}

int HitEffects::LiveCount() const {
    return static_cast<int>(
        std::count_if(effects_.begin(), effects_.end(), [](const HitEffect* effect) { return effect->IsLive(); }));
}

void HitEffects::Remove(HitEffect* effect) { std::erase(effects_, effect); }

}  // namespace tarvokan
