#pragma once

#include "dinosaurs/StatGroup.h"
#include "engine/ObjectPool.h"
#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;
class Dinosaur;

// The stat popup over a dinosaur ("LevelPopup" in the pool). Its look arrives with the popups.
class LevelUpPopup final : public engine::Component, public engine::PoolListener {
public:
    LevelUpPopup(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

    void OnSpawned() override {}
    void DinoLevelUp(const StatGroup& stats, Dinosaur& dino) { (void)stats, (void)dino; }
    void UpdateDinoLevelUP(const StatGroup& valueToAdd) { (void)valueToAdd; }
    void GymLevelUp(double stat, int statInt, Dinosaur& dino) { (void)stat, (void)statInt, (void)dino; }
    void UpdateGymLevelUP(double valueToAdd, int statInt) { (void)valueToAdd, (void)statInt; }

private:
    [[maybe_unused]] Scene& scene_;
};

}  // namespace tarvokan
