/*
 * Fills and opens the card that ends a battle, then leads back to the gym. SetupBattleCompleteMenu
 * shows the outcome and reward and grows the card in; the continue button hides the menu, tells
 * the tutorial and starts the battle manager's return, which is where the reward is paid.
 */
#include "battles/BattleCompleteUI.h"

#include "battles/BattleManager.h"
#include "core/Scene.h"
#include "tutorial/TutorialManager.h"
#include "ui/ShortScale.h"

namespace tarvokan {

BattleCompleteUI::BattleCompleteUI(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {
    scratch_.reserve(32);
}

void BattleCompleteUI::OnEnable() {
    if (continueButton != nullptr) {
        continueSubscription_ = continueButton->onClick.Subscribe([this] { OnContinueButtonPressed(); });
    }
}

void BattleCompleteUI::OnDisable() { continueSubscription_.Reset(); }

void BattleCompleteUI::SetupBattleCompleteMenu(bool isVictorious, ResourceGroup rewardGroup) {
    // Set up again while it shows (taps after the tutorial's reward dialogue do that), the card must not
    // shrink back into its appear tween, or the tap meant for its continue button misses it.
    const bool alreadyShown = menuContent != nullptr && menuContent->ActiveSelf();
    if (menuContent != nullptr) menuContent->SetActive(true);
    if (victoriousGO != nullptr) victoriousGO->SetActive(isVictorious);
    if (defeatGO != nullptr) defeatGO->SetActive(!isVictorious);
    if (goldRewardTMP != nullptr) WriteReward(*goldRewardTMP, rewardGroup.goldValue);
    if (fossilRewardTMP != nullptr) WriteReward(*fossilRewardTMP, rewardGroup.fossilValue);
    if (menuCard != nullptr && !alreadyShown) {
        // A scale tween still running on the card would fight the new one, which starts at 0.8 and
        // overshoots 1 slightly before it settles.
        scene_.tweens.KillTarget(menuCard->Id());
        menuCard->localScale = glm::vec3(kAppearFromScale);
        scene_.tweens.Scale(*menuCard, glm::vec3(1.0f), kAppearSeconds, engine::Ease::OutBack);
    }
}

void BattleCompleteUI::WriteReward(engine::Text& text, double amount) {
    ShortScale::WriteDouble(scratch_, amount, 1, 1000.0, true);
    text.text.clear();
    text.text.push_back('+');
    text.text.append(scratch_);
}

void BattleCompleteUI::OnContinueButtonPressed() {
    // Hidden first, so the next set-up finds the menu closed and plays the appear tween again.
    if (menuContent != nullptr) menuContent->SetActive(false);
    // The tutorial hears of the claim before the transition tells it that the gym is entered.
    scene_.tutorialManager->BattleRewardsClaimed();
    scene_.battleManager->TransitionBackToGym();
}

}  // namespace tarvokan
