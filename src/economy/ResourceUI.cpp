/*
 * Writes the gold and fossil totals into their labels when the resource manager announces them,
 * and shows income on a badge that slides out, waits and slides back. Totals arrive through a
 * subscription held from OnEnable to OnDisable, while income comes by a direct call.
 */
#include "economy/ResourceUI.h"

#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "economy/ResourceManager.h"
#include "ui/ShortScale.h"

namespace tarvokan {

ResourceUI::ResourceUI(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {
    scratch_.reserve(32);
}

void ResourceUI::OnEnable() {
    resourcesSubscription_ = scene_.resourceManager->OnResourcesChanged.Subscribe(
        [this](ResourceGroup group) { RefreshResourceUI(group); });
}

void ResourceUI::OnDisable() { resourcesSubscription_.Reset(); }

void ResourceUI::RefreshResourceUI(const ResourceGroup& passedResourceGroup) {
    ShortScale::WriteDouble(goldStashTMP->text, passedResourceGroup.goldValue, 1, 1000.0, true);
    ShortScale::WriteDouble(fossilStashTMP->text, passedResourceGroup.fossilValue, 1, 1000.0, true);
}

void ResourceUI::RefreshCurrentIncomeUI(double passedIncomeValue) {
    // Formatted apart from the label so that the plus sign can go in front of the number.
    ShortScale::WriteDouble(scratch_, passedIncomeValue, 1, 1000.0, true);
    std::string& text = goldIncomeTMP->text;
    text.clear();
    text.push_back('+');
    text.append(scratch_);
    if (!scene_.gameplayManager->disableOption4) AnimateIncome();
}

void ResourceUI::AnimateIncome() {
    // With the parent or either point missing, the income text is still updated and only the
    // movement is left out.
    if (goldIncomeTMP->Parent() == nullptr || incomeStartPoint == nullptr || incomeEndPoint == nullptr) return;
    // Callbacks capture only `this`, so they fit the callback's inline storage and allocate nothing.
    scene_.sequences.Begin(Owner())
        .Call([this] {
            engine::SceneObject& badge = *goldIncomeTMP->Parent();
            scene_.tweens.RewindTarget(badge.Id());
            scene_.tweens.Scale(badge, glm::vec3(1.0f), 0.25f);
            scene_.tweens.MoveWorld(badge, incomeEndPoint->WorldPosition(), 0.25f, engine::Ease::OutExpo);
        })
        .Wait(kIncomeWaitSeconds)
        .Call([this] {
            engine::SceneObject& badge = *goldIncomeTMP->Parent();
            scene_.tweens.Scale(badge, glm::vec3(0.0f), 0.25f);
            // The start point's position is read when this step runs, so a layout that shifted
            // during the wait is followed.
            scene_.tweens.MoveWorld(badge, incomeStartPoint->WorldPosition(), 0.25f, engine::Ease::InExpo);
        })
        .Start();
}

}  // namespace tarvokan
