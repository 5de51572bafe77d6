#pragma once

#include <string_view>

#include "engine/Color.h"
#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// The card that tells what a gym does, shown while its button is held.
class GymExplanationUI final : public engine::Component {
public:
    GymExplanationUI(engine::SceneObject& owner, Scene& scene);

    engine::Widget* parentObject = nullptr;
    engine::Image* iconBackgroundImage = nullptr;
    engine::Image* iconImage = nullptr;
    engine::Text* explanationTMP = nullptr;

    void ShowGymExplanation(engine::Color passedColor, engine::Shape passedSprite, std::string_view passedExplanation);
    void HideGymExplanation();

private:
    Scene& scene_;
};

}  // namespace tarvokan
