#pragma once

#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "engine/ObjectPool.h"
#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;
class HitEffects;

// How a burst looks: a blow landing, a special ability leaving its caster, or a special striking home.
enum class HitEffectStyle { Impact, Cast, Blast };

// One pooled burst of the battle: spawned where a blow lands or a special starts, it grows and fades
// over its lifetime and then returns itself to the pool. The front end draws it through the battle
// camera from its style, colours, size and progress.
class HitEffect final : public engine::Component, public engine::PoolListener {
public:
    static constexpr float kLifetime = 0.4f;  // seconds from spawn back to the pool

    HitEffect(engine::SceneObject& owner, Scene& scene, HitEffects& effects, HitEffectStyle burstStyle);
    ~HitEffect() override;

    const HitEffectStyle style;
    engine::Color color{};
    engine::Color rimColor{};
    // World radius at full size, before the object's scale.
    float radius = 1.0f;
    // A burst shared by every kind (the basic blow) takes the attacker's colours each time it appears.
    bool takesAttackerColor = false;

    void OnSpawned() override;
    // Ages the burst; once its lifetime has passed it goes back to the pool.
    void Step(float deltaTime);

    bool IsLive() const { return Owner().ActiveInHierarchy(); }
    float Age() const { return age_; }
    // 0 when spawned, 1 when done.
    float Progress() const { return age_ / kLifetime; }
    // Where the burst points: the direction the item was turned to look along.
    glm::vec3 Direction() const;
    // The radius in world units, after the object's scale.
    float WorldRadius() const;

private:
    void TakeAttackerColor();

    friend class HitEffects;

    Scene& scene_;
    HitEffects& effects_;
    float age_ = 0.0f;  // seconds since it was spawned, up to kLifetime
    bool listed_ = false;  // on its HitEffects' list of spawned bursts
};

}  // namespace tarvokan
