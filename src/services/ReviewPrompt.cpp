/*
 * Answers review requests through flags that a caller polls: the next Update settles a request,
 * and a button click settles a launched flow through Dismiss. Nothing here enforces that order, so
 * the caller must wait for the request first.
 */
#include "services/ReviewPrompt.h"

#include "core/Scene.h"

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
    // Drops the previous answer, so a caller polling a second request cannot mistake the old
    // result for the new one.
    requestComplete_ = false;
    requestFailed_ = false;
}

void ReviewPrompt::Update() {
    if (!requestPending_) return;
    requestPending_ = false;
    requestComplete_ = true;
    requestFailed_ = failRequests;
}

void ReviewPrompt::LaunchReviewFlow() {
    // Lowered for each launch, or an earlier dismissal would make this flow look complete.
    flowComplete_ = false;
    if (overlay != nullptr) overlay->SetActive(true);
    scene_.log.Write("review: prompt shown");
}

void ReviewPrompt::Dismiss(bool rated) {
    if (overlay != nullptr) overlay->SetActive(false);
    flowComplete_ = true;
    scene_.log.Write(rated ? "review: the player chose to rate" : "review: the player chose not now");
}

}  // namespace tarvokan
