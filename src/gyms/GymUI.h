#pragma once

#include <string>

#include "economy/ResourceGroup.h"
#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"
#include "gyms/GymType.h"

namespace tarvokan {

class Scene;
class Gym;

// One gym's button: level, value, the gain of the next level and the price of it, coloured by what the
// stash can pay. A short press buys the level; holding it shows the gym's explanation card instead.
class GymUI final : public engine::Component {
public:
    GymUI(engine::SceneObject& owner, Scene& scene);

    GymType gymType = GymType::Health;
    std::string gymExplanation;
    engine::Button* gymButton = nullptr;
    engine::Image* gymImage = nullptr;
    engine::Image* backgroundImage = nullptr;
    engine::Text* currentValueTMP = nullptr;
    engine::Text* nextValueTMP = nullptr;
    engine::Text* levelTMP = nullptr;
    engine::Widget* goldCostGO = nullptr;
    engine::Widget* fossilCostGO = nullptr;
    engine::Text* goldCostTMP = nullptr;
    engine::Text* fossilCostTMP = nullptr;
    // The cost texts' colours while the stash can pay and while it cannot; the builder sets the look's.
    engine::Color affordableColor{};
    engine::Color notAffordableColor{};

    // Wires the button to its gym; a gym of another type is ignored.
    void SetupInitialInformation(Gym& passedGym);
    void OnInputDown();
    void OnInputUp();
    void OnUpgradeGymButtonPressed() {}
    // The hold timer; once per frame, after the pointer has been processed.
    void Update(float deltaTime);

    Gym* AssociatedGym() const { return associatedGym_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetupNewLevelInformation();
    void RefreshCosts(const ResourceGroup& passedResourceGroup);
    void WriteAmount(engine::Text& text, double amount, char prefix);
    void PunchScale(engine::SceneObject& target);

    static constexpr float kHoldDelay = 0.4f;  // seconds a press is held before the gym's explanation shows

    Scene& scene_;
    Gym* associatedGym_ = nullptr;
    double currentGoldCost_ = 0.0;    // gold the next upgrade costs; 0: none, its price hidden
    double currentFossilCost_ = 0.0;  // fossils the next upgrade costs; 0: none, its price hidden
    bool isShowingInfo_ = false;
    bool isHoldingDown_ = false;
    // The frame of the press: its delta is time from before the press, so the hold counts from the next.
    long pressFrame_ = -1;
    float holdDelay_ = kHoldDelay;  // seconds
    float heldTimer_ = 0.0f;  // seconds held since the frame after the press
    std::string scratch_;
    engine::Subscription resourcesSubscription_;
    engine::Subscription pointerDownSubscription_;
    engine::Subscription releaseSubscription_;
};

}  // namespace tarvokan
