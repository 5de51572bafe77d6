#pragma once

#include <string>

#include "economy/ResourceGroup.h"
#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// The HUD of gold and fossils, and the income badge that slides out of the gold counter at each payout
// and rests between the two counters for a second.
class ResourceUI final : public engine::Component {
public:
    ResourceUI(engine::SceneObject& owner, Scene& scene);

    engine::Text* goldStashTMP = nullptr;
    engine::Text* fossilStashTMP = nullptr;
    // Its parent is the income badge that moves.
    engine::Text* goldIncomeTMP = nullptr;
    engine::SceneObject* incomeStartPoint = nullptr;
    engine::SceneObject* incomeEndPoint = nullptr;
    // The header's backing panel; what floats over the gym keeps below its bottom edge.
    engine::Widget* headerPanel = nullptr;

    void RefreshCurrentIncomeUI(double passedIncomeValue);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshResourceUI(const ResourceGroup& passedResourceGroup);
    void AnimateIncome();

    static constexpr float kIncomeWaitSeconds = 1.0f;

    Scene& scene_;
    engine::Subscription resourcesSubscription_;
    std::string scratch_;
};

}  // namespace tarvokan
