#pragma once

#include <vector>

#include "engine/SceneObject.h"

namespace tarvokan {

class HitEffect;

// Every hit burst of the battle area, live or waiting in the pool, in creation order; steps the live
// ones once a frame, from a list of those spawned, so that a pool with none out costs nothing. Must outlive them: it sits on the battle area, above their storage.
class HitEffects final : public engine::Component {
public:
    explicit HitEffects(engine::SceneObject& owner);

    void Update(float deltaTime);
    const std::vector<HitEffect*>& All() const { return effects_; }
    int LiveCount() const;

    // Room for this many bursts, so building the pool's first items does not grow the list each time.
    void Reserve(int count) {
        effects_.reserve(static_cast<std::size_t>(count));
        spawned_.reserve(static_cast<std::size_t>(count));
    }

private:
    friend class HitEffect;
    void Add(HitEffect* effect) { effects_.push_back(effect); }
    void Remove(HitEffect* effect);
    // A burst taken from the pool; it stays listed until it is found free again.
    void Spawned(HitEffect* effect);

    std::vector<HitEffect*> effects_;
    // The bursts spawned and not yet seen free, in the order they were spawned; no duplicates.
    std::vector<HitEffect*> spawned_;
};

}  // namespace tarvokan
