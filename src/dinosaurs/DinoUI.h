#pragma once

#include <vector>

#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;
class Dinosaur;
class DinoSelectUI;

// The dinosaur menu. Its screens arrive with the menu; these are the calls the roster and the
// dinosaurs make on it.
class DinoUI final : public engine::Component {
public:
    DinoUI(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

    // The menu button's badges: an egg is ready to hatch; a dinosaur is ready to prestige.
    engine::Widget* eggReadyGO = nullptr;
    engine::Widget* prestigeReadyGO = nullptr;
    std::vector<DinoSelectUI*> dinoSelectUIs;

    void SetupDinoUI(const std::vector<Dinosaur*>& availableDinosaurs) { (void)availableDinosaurs; }
    void AddPrestige() { ++numReadyToPrestige_; }
    void RemovePrestige() { --numReadyToPrestige_; }
    int NumReadyToPrestige() const { return numReadyToPrestige_; }

private:
    [[maybe_unused]] Scene& scene_;
    int numReadyToPrestige_ = 0;
};

}  // namespace tarvokan
