#pragma once

#include "economy/ResourceGroup.h"
#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// One potion button of the battle screen: the stash's count of its kind, and a cooldown after each use
// shown as a dark overlay that empties and the seconds left.
class PotionUI final : public engine::Component {
public:
    static constexpr float kCooldownSeconds = 15.0f;

    PotionUI(engine::SceneObject& owner, Scene& scene);

    PotionType potionType = PotionType::Health;
    engine::Button* potionButton = nullptr;
    engine::Text* numPotionsTMP = nullptr;
    // Fill 1 when none are left, the share of the cooldown left while cooling, 0 when ready.
    engine::Image* cooldownImage = nullptr;
    engine::Text* cooldownTMP = nullptr;
    bool isAvailable = true;
    float cooldownTimer = 0.0f;  // seconds of cooldown left; from kCooldownSeconds down to 0
    // The count last read from the stash: at battle set-up and after each use of this button.
    int numPotions = 0;

    void SetupPotionValues();
    void OnPotionButtonPressed();
    // The cooldown step, once per frame.
    void Update(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void NoPotionsAvailable();
    void SetPotionAvailable();
    void RefreshNumPotions();
    void WriteCooldown();

    Scene& scene_;
    engine::Subscription clickSubscription_;
};

}  // namespace tarvokan
