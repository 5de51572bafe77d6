/*
 * Drives one gym's button: a short press buys an upgrade, a long one shows the explanation card
 * until release. OnInputDown starts the hold, Update measures it, and OnInputUp either closes the
 * card or buys. The prices are cached by SetupNewLevelInformation, and RefreshCosts compares them
 * with the stash whenever resources change, so the cache must be renewed after each upgrade.
 */
#include "gyms/GymUI.h"

#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "economy/ResourceManager.h"
#include "gyms/Gym.h"
#include "gyms/GymExplanationUI.h"
#include "gyms/LevelPunch.h"
#include "ui/ShortScale.h"
#include "ui/TextWriters.h"
#include "ui/UIManager.h"

namespace tarvokan {

GymUI::GymUI(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) { scratch_.reserve(32); }

void GymUI::OnEnable() {
    resourcesSubscription_ =
        scene_.resourceManager->OnResourcesChanged.Subscribe([this](ResourceGroup group) { RefreshCosts(group); });
    if (gymButton == nullptr) return;
    // The pointer-down comes on every press, so a button the stash cannot pay still explains itself.
    pointerDownSubscription_ = gymButton->onPointerDown.Subscribe([this] { OnInputDown(); });
    releaseSubscription_ = gymButton->onRelease.Subscribe([this] { OnInputUp(); });
}

void GymUI::OnDisable() {
    resourcesSubscription_.Reset();
    pointerDownSubscription_.Reset();
    releaseSubscription_.Reset();
}

void GymUI::SetupInitialInformation(Gym& passedGym) {
    // A gym of another type is ignored; until a matching one arrives, RefreshCosts returns early
    // and a release buys nothing.
    if (passedGym.Type() != gymType) return;
    associatedGym_ = &passedGym;
    gymImage->shape = passedGym.gymInfo.gymSprite;
    gymImage->color = passedGym.gymInfo.gymColor;
    SetupNewLevelInformation();
}

void GymUI::OnInputDown() {
    isHoldingDown_ = true;
    // Lets Update skip the frame of the press, whose delta covers time from before the finger came
    // down.
    pressFrame_ = scene_.clock.FrameCount();
}

void GymUI::OnInputUp() {
    // Read before the state is reset, because it decides what the release means: after the card
    // was shown, letting go only closes it and never buys.
    const bool wasShowingInfo = isShowingInfo_;
    heldTimer_ = 0.0f;
    isHoldingDown_ = false;
    if (wasShowingInfo) {
        isShowingInfo_ = false;
        scene_.uiManager->gymExplanationUI->HideGymExplanation();
        return;
    }
    if (associatedGym_ == nullptr || !associatedGym_->AttemptGymUpgrade()) return;
    // The cached prices still belong to the old level, so they are renewed before the player can
    // judge the next purchase.
    SetupNewLevelInformation();
    scene_.audio.PlaySound("MiscUI", "ClickPop", 1.0f);
    scene_.gameplayManager->Vibrate(0);
}

void GymUI::Update(float deltaTime) {
    if (!isHoldingDown_ || isShowingInfo_) return;
    if (scene_.clock.FrameCount() == pressFrame_) return;
    heldTimer_ += deltaTime;
    if (heldTimer_ < holdDelay_) return;
    isShowingInfo_ = true;
    scene_.uiManager->gymExplanationUI->ShowGymExplanation(backgroundImage->color, gymImage->shape, gymExplanation);
}

// Needs associatedGym_ to be set; both callers make sure of that.
void GymUI::SetupNewLevelInformation() {
    // A punch still running from the last redraw ends first, so the scale always returns to rest.
    scene_.tweens.CompleteTarget(levelTMP->Id());
    scene_.tweens.CompleteTarget(gymImage->Id());

    const Gym& gym = *associatedGym_;
    const double currentValue = gym.GetCurrentGymValue();
    ShortScale::WriteDouble(currentValueTMP->text, currentValue, 1, 1000.0, true);
    // Shows the gain, not the next value itself: a step from 10 to 12 passes 2 with a plus sign.
    WriteAmount(*nextValueTMP, gym.GetNextGymValue() - currentValue, '+');

    // Kept for RefreshCosts. A price of 0 hides its row, and RefreshCosts then leaves that
    // currency out.
    currentGoldCost_ = gym.GetGoldUpgradeCost();
    goldCostGO->SetActive(currentGoldCost_ > 0.0);
    if (currentGoldCost_ > 0.0) ShortScale::WriteDouble(goldCostTMP->text, currentGoldCost_, 1, 1000.0, true);
    currentFossilCost_ = gym.GetFossilUpgradeCost();
    fossilCostGO->SetActive(currentFossilCost_ > 0.0);
    if (currentFossilCost_ > 0.0) ShortScale::WriteDouble(fossilCostTMP->text, currentFossilCost_, 1, 1000.0, true);

    WriteLevelText(levelTMP->text, gym.GetGymLevel());

    PunchScale(*levelTMP);
    PunchScale(*gymImage);
    // The prices have just changed, so colours and button are judged again now instead of at the
    // next change of resources.
    RefreshCosts(scene_.resourceManager->GetCurrentStashes());
}

void GymUI::RefreshCosts(const ResourceGroup& passedResourceGroup) {
    if (associatedGym_ == nullptr) return;
    // Starts switched off; an affordable gold price switches it on, and a fossil price can only
    // switch it off again. With prices of 100 gold and 5 fossils against a stash of 150 and 3, the
    // gold shows as affordable, the fossils do not, and the button ends up off.
    gymButton->interactable = false;
    if (currentGoldCost_ > 0.0) {
        const bool affordable = currentGoldCost_ <= passedResourceGroup.goldValue;
        goldCostTMP->color = affordable ? affordableColor : notAffordableColor;
        gymButton->interactable = affordable;
    }
    if (currentFossilCost_ > 0.0) {
        const bool affordable = currentFossilCost_ <= passedResourceGroup.fossilValue;
        fossilCostTMP->color = affordable ? affordableColor : notAffordableColor;
        if (!affordable) gymButton->interactable = false;
    }
}

void GymUI::WriteAmount(engine::Text& text, double amount, char prefix) {
    // Formatted into scratch_ first, so the prefix can be put in front without shifting the
    // digits.
    ShortScale::WriteDouble(scratch_, amount, 1, 1000.0, true);
    text.text.clear();
    text.text.push_back(prefix);
    text.text.append(scratch_);
}

void GymUI::PunchScale(engine::SceneObject& target) {
    PunchLevel(scene_.tweens, target);
}

}  // namespace tarvokan
