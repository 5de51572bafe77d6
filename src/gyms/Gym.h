#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "gyms/GymInfo.h"
#include "gyms/GymType.h"

namespace tarvokan {

class Scene;

// One of the four gyms: a level that sets its stat value and the price of its next upgrade.
class Gym final : public engine::Component {
public:
    Gym(engine::SceneObject& owner, Scene& scene, const GymInfo& info);

    // Raised after each successful upgrade, with the gym.
    engine::Event<Gym&> OnGymUpgraded;

    const GymInfo& gymInfo;
    int gymLevel = 0;  // upgrades bought, from 0; at most kMaxGymLevel

    GymType Type() const { return gymInfo.gymType; }
    bool AttemptGymUpgrade();
    int GetGymLevel() const { return gymLevel; }
    double GetCurrentGymValue() const;
    double GetNextGymValue() const;
    double GetGoldUpgradeCost() const;
    double GetFossilUpgradeCost() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ESave();
    void ELoad();

    Scene& scene_;
    std::string levelKey_;
    engine::Subscription saveSubscription_;
    engine::Subscription loadSubscription_;
};

}  // namespace tarvokan
