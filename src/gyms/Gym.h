#pragma once

#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "gyms/GymType.h"

namespace tarvokan {

class Scene;

// One of the four gyms. It keeps its level in the store; upgrades arrive with the gym screen.
class Gym final : public engine::Component {
public:
    Gym(engine::SceneObject& owner, Scene& scene, GymType type);

    GymType Type() const { return type_; }
    int gymLevel = 0;
    int GetGymLevel() const { return gymLevel; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ESave();
    void ELoad();

    Scene& scene_;
    GymType type_;
    std::string levelKey_;
    engine::Subscription saveSubscription_;
    engine::Subscription loadSubscription_;
};

}  // namespace tarvokan
