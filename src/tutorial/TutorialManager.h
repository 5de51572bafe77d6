#pragma once

#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "tutorial/TutorialStep.h"

namespace tarvokan {

class Scene;

// The scripted introduction. For now it holds the current step and writes it in every game save;
// the steps themselves arrive with the tutorial.
class TutorialManager final : public engine::Component {
public:
    TutorialManager(engine::SceneObject& owner, Scene& scene);

    TutorialStep activeTutorialStep = TutorialStep::Welcome;

    // Hooks of start-up and the gym screen: empty until the tutorial is built.
    void SetupTutorialManager() {}
    void GymUpgraded() {}
    void GymExplanationHidden() {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ESave();

    Scene& scene_;
    engine::Subscription saveSubscription_;
};

}  // namespace tarvokan
