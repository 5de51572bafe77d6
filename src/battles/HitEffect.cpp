#include "battles/HitEffect.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "battles/BattleManager.h"
#include "battles/HitEffects.h"
#include "core/Scene.h"
#include "dinosaurs/Dinosaur.h"
#include "engine/Camera.h"

namespace tarvokan {

namespace {

// The colour a figure reads as: its largest body part.
engine::Color FigureColor(const DinoFigure& figure) {
    const FigurePart* largest = nullptr;
    for (const FigurePart& part : figure.parts) {
        if (part.kind != FigurePartKind::Body) continue;
        if (largest == nullptr || part.size.x * part.size.y > largest->size.x * largest->size.y) largest = &part;
    }
    return largest != nullptr ? largest->color : figure.outlineColor;
}

}  // namespace

HitEffect::HitEffect(engine::SceneObject& owner, Scene& scene, HitEffects& effects, HitEffectStyle burstStyle)
    : Component(owner), style(burstStyle), scene_(scene), effects_(effects) {
    effects_.Add(this);
}

HitEffect::~HitEffect() { effects_.Remove(this); }

void HitEffect::OnSpawned() {
    age_ = 0.0f;
    effects_.Spawned(this);
    if (takesAttackerColor) TakeAttackerColor();
}

void HitEffect::Step(float deltaTime) {
    age_ += deltaTime;
    if (age_ >= kLifetime) scene_.pool.Despawn(Owner());
}

// The blow lands on one combatant, so the attacker is the other: the one farther from the burst.
void HitEffect::TakeAttackerColor() {
    const BattleManager* battle = scene_.battleManager;
    if (battle == nullptr || battle->playerDinosaur == nullptr || battle->enemyDinosaur == nullptr) return;
    const glm::vec3 at = Owner().WorldPosition();
    const bool onEnemy = glm::distance(at, battle->enemyParticlePos) < glm::distance(at, battle->playerParticlePos);
    const Dinosaur& attacker = onEnemy ? *battle->playerDinosaur : *battle->enemyDinosaur;
    // Light rays in a dark ring, so the burst shows on the sand and on a target of the same colour.
    color = Lighter(FigureColor(attacker.dinoInfo.figure), 0.5f);
    rimColor = attacker.dinoInfo.figure.outlineColor;
}

glm::vec3 HitEffect::Direction() const {
    return engine::RotationFromEuler(Owner().localEulerAngles) * glm::vec3{0.0f, 0.0f, 1.0f};
}

float HitEffect::WorldRadius() const {
    const glm::vec3 scale = glm::abs(Owner().WorldScale());
    return radius * (scale.x + scale.y + scale.z) / 3.0f;
}

}  // namespace tarvokan
