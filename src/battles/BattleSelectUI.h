#pragma once

#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;
class Dinosaur;

// A panel that lets the player choose the kind of battle for a dinosaur: one fitted to its level, or the
// next fight of its campaign. Built and working, but nothing in the game opens it yet: battles start
// from the dinosaur menu.
class BattleSelectUI final : public engine::Component {
public:
    BattleSelectUI(engine::SceneObject& owner, Scene& scene);

    engine::Widget* battleSelectContent = nullptr;
    Dinosaur* activeDinosaur = nullptr;
    engine::Button* levelBattleButton = nullptr;
    engine::Button* campaignBattleButton = nullptr;
    engine::Button* backButton = nullptr;

    void OpenBattleSelectMenu(Dinosaur& passedDinosaur);
    void OnBattleButtonPressed(bool isLevelAppBattle);
    void OnBackButtonPressed();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Scene& scene_;
    engine::Subscription levelSubscription_;
    engine::Subscription campaignSubscription_;
    engine::Subscription backSubscription_;
};

}  // namespace tarvokan
