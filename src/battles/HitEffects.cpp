#include "battles/HitEffects.h"

#include <algorithm>

#include "battles/HitEffect.h"

namespace tarvokan {

HitEffects::HitEffects(engine::SceneObject& owner) : Component(owner) {}

void HitEffects::Update(float deltaTime) {
    // A step only deactivates its item, so the list stays as it is while it is walked. A burst free
    // again (its lifetime over, or deactivated by its user) leaves the list; one under a hidden parent
    // stays, still, until it shows again.
    std::size_t kept = 0;
    for (HitEffect* effect : spawned_) {
        if (effect->IsLive()) effect->Step(deltaTime);
        if (effect->Owner().ActiveSelf()) {
            spawned_[kept++] = effect;
        } else {
            effect->listed_ = false;
        }
    }
    spawned_.resize(kept);
}

void HitEffects::Spawned(HitEffect* effect) {
    if (effect->listed_) return;
    effect->listed_ = true;
    spawned_.push_back(effect);
}

int HitEffects::LiveCount() const {
    return static_cast<int>(
        std::count_if(effects_.begin(), effects_.end(), [](const HitEffect* effect) { return effect->IsLive(); }));
}

void HitEffects::Remove(HitEffect* effect) {
    std::erase(effects_, effect);
    std::erase(spawned_, effect);
}

}  // namespace tarvokan
