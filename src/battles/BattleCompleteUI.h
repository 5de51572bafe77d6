#pragma once

#include <string>

#include "economy/ResourceGroup.h"
#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// The card at the end of a battle: the outcome, the gold and fossils won, and the way back to the gym.
class BattleCompleteUI final : public engine::Component {
public:
    static constexpr float kAppearSeconds = 0.25f;
    static constexpr float kAppearFromScale = 0.8f;  // the card's scale as it starts to grow to 1

    BattleCompleteUI(engine::SceneObject& owner, Scene& scene);

    engine::Widget* menuContent = nullptr;
    engine::Widget* victoriousGO = nullptr;
    engine::Widget* defeatGO = nullptr;
    engine::Text* goldRewardTMP = nullptr;
    engine::Text* fossilRewardTMP = nullptr;
    engine::Button* continueButton = nullptr;
    // The card inside the menu, which grows in when the menu opens.
    engine::Widget* menuCard = nullptr;

    void SetupBattleCompleteMenu(bool isVictorious, ResourceGroup rewardGroup);
    void OnContinueButtonPressed();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void WriteReward(engine::Text& text, double amount);

    Scene& scene_;
    std::string scratch_;
    engine::Subscription continueSubscription_;
};

}  // namespace tarvokan
