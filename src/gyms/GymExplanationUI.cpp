/*
 * Fills, shows and hides the explanation card. Showing sets the content first, then activates the
 * card slightly shrunken and lets a short tween bring it to full size. Hiding also tells the
 * tutorial.
 */
#include "gyms/GymExplanationUI.h"

#include "core/Scene.h"
#include "tutorial/TutorialManager.h"

namespace tarvokan {

namespace {

// The card grows in from a little smaller, quickly enough to read as an answer to the hold.
constexpr float kAppearScale = 0.9f;
constexpr float kAppearSeconds = 0.12f;

}  // namespace

GymExplanationUI::GymExplanationUI(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void GymExplanationUI::ShowGymExplanation(engine::Color passedColor, engine::Shape passedSprite,
                                          std::string_view passedExplanation) {
    iconBackgroundImage->color = passedColor;
    iconImage->shape = passedSprite;
    explanationTMP->SetText(passedExplanation);
    // A scale tween left from an earlier showing would fight the new starting scale.
    scene_.tweens.KillTarget(parentObject->Id());
    parentObject->localScale = glm::vec3(kAppearScale);
    parentObject->SetActive(true);
    scene_.tweens.Scale(*parentObject, glm::vec3(1.0f), kAppearSeconds, engine::Ease::OutBack);
}

void GymExplanationUI::HideGymExplanation() {
    scene_.tutorialManager->GymExplanationHidden();
    scene_.tweens.KillTarget(parentObject->Id());
    // The killed tween may have stopped midway, so full size is restored by hand.
    parentObject->localScale = glm::vec3(1.0f);
    parentObject->SetActive(false);
}

}  // namespace tarvokan
