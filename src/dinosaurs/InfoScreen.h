#pragma once

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;
class Dinosaur;

// One dinosaur's details over the menu: portrait, name, level, its four factors as percentages, its
// four stats and a mood line drawn anew each time it opens. It is not refreshed while open.
class InfoScreen final : public engine::Component {
public:
    InfoScreen(engine::SceneObject& owner, Scene& scene);

    engine::Widget* infoContent = nullptr;
    engine::Image* dinoImage = nullptr;
    engine::Text* dinoName = nullptr;
    engine::Text* currentLevelTMP = nullptr;
    engine::Text* healthScalingTMP = nullptr;
    engine::Text* attackScalingTMP = nullptr;
    engine::Text* specialScalingTMP = nullptr;
    engine::Text* incomeScalingTMP = nullptr;
    engine::Text* healthValueTMP = nullptr;
    engine::Text* attackValueTMP = nullptr;
    engine::Text* specialValueTMP = nullptr;
    engine::Text* incomeValueTMP = nullptr;
    engine::Widget* prestigeButton = nullptr;
    engine::Text* currentMoodTMP = nullptr;
    std::vector<std::string> moods;
    Dinosaur* activeDinosaur = nullptr;
    engine::Button* cancelButton = nullptr;

    void SetUpInfoScreen(Dinosaur& passedDinosaur);
    void OnCancelButtonPressed();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void WriteScaling(engine::Text& text, float factor);

    Scene& scene_;
    engine::Subscription cancelSubscription_;
};

}  // namespace tarvokan
