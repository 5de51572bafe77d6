#pragma once

#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;

// The roster of dinosaurs. Its set-up and unlock checks arrive with the dinosaurs; until then these
// hooks of start-up and play time exist with empty bodies.
class DinoManager final : public engine::Component {
public:
    DinoManager(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

    void SetupDinoManager(double offlineTicks) { (void)offlineTicks; }
    void TimePlayed(int minutesPlayed) { (void)minutesPlayed; }

private:
    [[maybe_unused]] Scene& scene_;
};

}  // namespace tarvokan
