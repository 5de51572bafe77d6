#pragma once

#include "dinosaurs/StatGroup.h"
#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;
class Dinosaur;

// One entry of the dinosaur menu. The entry's faces and buttons arrive with the menu; these are the
// calls the dinosaurs make on it.
class DinoSelectUI final : public engine::Component {
public:
    DinoSelectUI(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

    void SetupDinoSelectUI(Dinosaur& passedDinosaur) { dinosaur_ = &passedDinosaur; }
    void UnlockDinosaur(int dinoLevel) { (void)dinoLevel; }
    void LevelUpDinosaur(int passedLevel, bool isReadyToPrestige) { (void)passedLevel, (void)isReadyToPrestige; }
    void ResetDinosaurLevel(int passedLevel) { (void)passedLevel; }
    void RefreshDinoSelectUI(const StatGroup& passedStatGroup, double passedCurrentXP, double passedRequiredXP,
                             double passedCurrentHealth) {
        (void)passedStatGroup, (void)passedCurrentXP, (void)passedRequiredXP, (void)passedCurrentHealth;
    }
    void RefreshDinoSelectUI() {}

private:
    [[maybe_unused]] Scene& scene_;
    Dinosaur* dinosaur_ = nullptr;
};

}  // namespace tarvokan
