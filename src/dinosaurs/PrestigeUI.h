#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class PrestigeFlourish;

class Scene;
class Dinosaur;

// The prestige confirmation: for one dinosaur its level, present and next maximum and the growth of
// each factor; or, in its second view, the confirmation of prestiging every dinosaur that is ready.
class PrestigeUI final : public engine::Component {
public:
    PrestigeUI(engine::SceneObject& owner, Scene& scene);

    engine::Widget* prestigeContentGO = nullptr;
    engine::Widget* prestigeOneGO = nullptr;
    engine::Widget* prestigeAllGO = nullptr;
    engine::Button* cancelButton = nullptr;
    engine::Image* dinoImage = nullptr;
    engine::Text* currentLevelTMP = nullptr;
    engine::Text* currentMaxLevelTMP = nullptr;
    engine::Text* nextMaxLevelTMP = nullptr;
    engine::Text* healthValueDiffTMP = nullptr;
    engine::Text* attackValueDiffTMP = nullptr;
    engine::Text* specialValueDiffTMP = nullptr;
    engine::Text* incomeValueDiffTMP = nullptr;
    engine::Text* prestigeAllButtonTMP = nullptr;
    Dinosaur* activeDinosaur = nullptr;
    bool isTutorialActive = false;
    // The moment a confirmed prestige gets; none in a bare scene.
    PrestigeFlourish* flourish = nullptr;
    engine::Button* confirmOneButton = nullptr;
    engine::Button* confirmAllButton = nullptr;
    // The name over the portrait of the one-dinosaur view.
    engine::Text* dinoNameTMP = nullptr;

    void SetupPrestigeOneMenu(Dinosaur& passedDinosaur);
    void OnPrestigeAllButtonPressed();
    void OnConfirmPrestigeOneButtonPressed();
    void OnConfirmPrestigeAllButtonPressed();
    void OnCancelButtonPressed();
    void SetPrestigeAllButtonText(int numToPrestige);
    void ToggleTutorialActive(bool isEnabled);
    void ShowPrestigeMenuAfterTutorial();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void WriteGain(engine::Text& text, float gain);
    // The prestiges of every owned dinosaur together.
    int RosterStars() const;

    Scene& scene_;
    engine::Subscription cancelSubscription_;
    engine::Subscription confirmOneSubscription_;
    engine::Subscription confirmAllSubscription_;
    std::string scratch_;
};

}  // namespace tarvokan
