/*
 * Plays both steps of an asynchronous review exchange through polled flags: a request that Update
 * settles one tick later, then a launch that may have to wait for a quiet gym before the overlay
 * opens. Either button ends the flow through Dismiss, and the button subscriptions last from
 * OnEnable to OnDisable.
 */
#include "services/ReviewPrompt.h"

#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "tutorial/TutorialManager.h"

namespace tarvokan {

ReviewPrompt::ReviewPrompt(engine::SceneObject& owner, Scene& scene) : Component(owner), scene_(scene) {}

void ReviewPrompt::OnEnable() {
    if (rateButton != nullptr) rateSubscription_ = rateButton->onClick.Subscribe([this] { Dismiss(true); });
    if (notNowButton != nullptr) notNowSubscription_ = notNowButton->onClick.Subscribe([this] { Dismiss(false); });
}

void ReviewPrompt::OnDisable() {
    rateSubscription_.Reset();
    notNowSubscription_.Reset();
}

void ReviewPrompt::RequestReviewFlow() {
    requestPending_ = true;
    requestComplete_ = false;
    requestFailed_ = false;
}

void ReviewPrompt::Update() {
    // Ahead of the early return, because a launch can still be waiting when no request is pending.
    ShowIfGymQuiet();
    if (!requestPending_) return;
    requestPending_ = false;
    requestComplete_ = true;
    requestFailed_ = failRequests;
}

void ReviewPrompt::LaunchReviewFlow() {
    flowComplete_ = false;
    launchPending_ = true;
    // Shown at once in a quiet gym, else as soon as the player is back in one.
    ShowIfGymQuiet();
}

void ReviewPrompt::ShowIfGymQuiet() {
    if (!launchPending_ || !IsGymQuiet()) return;
    // Cleared before the overlay opens, so later calls from Update neither reopen it nor log it
    // again.
    launchPending_ = false;
    if (overlay != nullptr) overlay->SetActive(true);
    scene_.log.Write("review: prompt shown");
}

bool ReviewPrompt::IsGymQuiet() const {
    // Over the guide's words or a lesson, its first line would never be read.
    const TutorialManager* tutorial = scene_.tutorialManager;
    if (tutorial != nullptr && tutorial->tutorialCanvas != nullptr && tutorial->tutorialCanvas->enabled) return false;
    // Without a gameplay manager there is no gym status to ask for, and the gym counts as quiet.
    return scene_.gameplayManager == nullptr || scene_.gameplayManager->GetGymStatus();
}

void ReviewPrompt::Dismiss(bool rated) {
    if (overlay != nullptr) overlay->SetActive(false);
    flowComplete_ = true;
    scene_.log.Write(rated ? "review: the player chose to rate" : "review: the player chose not now");
}

}  // namespace tarvokan
