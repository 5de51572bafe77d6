#pragma once

#include "engine/SceneObject.h"

namespace tarvokan {

class Scene;

// The roster of dinosaurs. Its set-up, income and unlock checks arrive with the dinosaurs; until then
// these hooks of start-up, play time and the gyms exist with empty bodies.
class DinoManager final : public engine::Component {
public:
    DinoManager(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

    // The summed income of the owned dinosaurs, paid at every fill.
    double currentIncome = 0.0;

    void SetupDinoManager(double offlineTicks) { (void)offlineTicks; }
    void TimePlayed(int minutesPlayed) { (void)minutesPlayed; }
    void CalculateCurrentIncome() {}
    void RefreshDinoUI() {}
    void GymLeveled(int totalGymLevel) { (void)totalGymLevel; }

private:
    [[maybe_unused]] Scene& scene_;
};

}  // namespace tarvokan
