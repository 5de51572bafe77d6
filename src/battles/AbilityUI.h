#pragma once

#include <array>
#include <vector>

#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "engine/Tweens.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;
class Dinosaur;

// One ability button of the battle screen: locked until the dinosaur's level reaches the ability, then
// dark until the battle energy reaches its requirement, lit (with a passing shine) until any special
// ability spends the energy. Once the battle is decided it neither lights nor fires.
class AbilityUI final : public engine::Component {
public:
    static constexpr float kShineSeconds = 0.6f;
    static constexpr float kShineAlpha = 0.85f;  // the shine's opacity as it starts, 0..1
    static constexpr float kShineGrowth = 1.3f;  // the shine's scale when it ends

    AbilityUI(engine::SceneObject& owner, Scene& scene);

    engine::Widget* lockedGO = nullptr;
    engine::Widget* unlockedGO = nullptr;
    engine::Text* lockLevelTMP = nullptr;
    // Sits inside unlockedGO, so a locked ability cannot be pressed.
    engine::Button* abilityButton = nullptr;
    engine::Image* cooldownImage = nullptr;
    std::vector<engine::Image*> abilityImages;
    std::vector<engine::Image*> abilityBackgrounds;
    std::vector<engine::Image*> abilityBorders;
    float energyRequired = 0.0f;  // battle energy a use costs, as the ability's
    bool isOnCooldown = false;
    Dinosaur* activeDinosaur = nullptr;
    int abilityNum = 0;  // index into the dinosaur's dinoInfo.abilities
    engine::Image* shineObject = nullptr;
    bool abilityCharged = false;
    // Dims the whole button while it cannot be pressed; the button's own tint covers only its face.
    engine::Widget* chargeShade = nullptr;

    void SetupAbilityUI(Dinosaur& passedDinosaur, int passedAbilityNum);
    void OnAbilityButtonPressed();
    void EnergyGained(int passedEnergyValue);
    void EnergySpent();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetPressable(bool isPressable);
    void PlayShine();
    void WriteLockLevel(int unlockLevel);

    Scene& scene_;
    engine::Subscription energyGainedSubscription_;
    engine::Subscription energySpentSubscription_;
    engine::Subscription clickSubscription_;
    engine::TweenHandle shineFade_{};
    engine::TweenHandle shineGrow_{};
};

}  // namespace tarvokan
