#pragma once

#include "engine/Event.h"
#include "engine/SceneObject.h"

namespace tarvokan {

class Gym;
class UiRingSpawner;

// What a gym card does when its gym levels up: a ring out of the card and the short slide of its
// "LEVEL UP" tag (an object with an ActivateTween, which hides itself again).
class GymUpgradeFlourish final : public engine::Component {
public:
    explicit GymUpgradeFlourish(engine::SceneObject& owner) : Component(owner) {}

    Gym* gym = nullptr;
    UiRingSpawner* spawner = nullptr;
    engine::SceneObject* tag = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription upgraded_;
};

}  // namespace tarvokan
