#pragma once

#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "tutorial/TutorialStep.h"

namespace tarvokan {

class Scene;

// The scripted introduction. For now it holds the current step, writes it in every game save and
// answers whether it is over; the steps themselves arrive with the tutorial.
class TutorialManager final : public engine::Component {
public:
    TutorialManager(engine::SceneObject& owner, Scene& scene);

    TutorialStep activeTutorialStep = TutorialStep::Welcome;
    // A developer switch from the content: the tutorial never runs and counts as complete.
    bool skipTutorial = false;
    // Resumed since the game started; not saved.
    bool isTutorialActive = false;

    void SetupTutorialManager();
    bool IsTutorialComplete() const { return skipTutorial || activeTutorialStep == TutorialStep::Finished; }

    // Hooks of the gym screen, the roster and the dinosaurs: empty until the tutorial is built.
    void GymUpgraded() {}
    void GymExplanationHidden() {}
    void EnterGym() {}
    void DinoLeveledUp(int passedLevel) { (void)passedLevel; }
    void DinoMenuPressed() {}
    void DinoMenuOpened() {}
    void PrestigeAvailable() {}
    void PrestigeAttempted() {}
    void ConfirmPrestige() {}
    // Hooks of the battles, empty likewise.
    void EnterBattle() {}
    void BattleTap() {}
    void UseSpecialAbility() {}
    void BattleCompleted() {}
    void BattleMenuReady() {}
    void BattleRewardsClaimed() {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ESave();
    void ELoad();

    Scene& scene_;
    engine::Subscription saveSubscription_;
};

}  // namespace tarvokan
