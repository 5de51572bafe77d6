#pragma once

#include "engine/SceneObject.h"
#include "engine/Widget.h"

namespace tarvokan {

class Scene;

// The desktop's in-app review prompt: an overlay asking the player to rate the game, which the player
// dismisses. It answers the two asynchronous calls a phone's review manager answers.
class ReviewPrompt final : public engine::Component {
public:
    ReviewPrompt(engine::SceneObject& owner, Scene& scene);

    engine::Widget* overlay = nullptr;
    engine::Button* rateButton = nullptr;
    engine::Button* notNowButton = nullptr;

    // Asking for the flow: completes on the next frame, with an error while `failRequests` is set.
    void RequestReviewFlow();
    bool IsRequestComplete() const { return requestComplete_; }
    bool RequestFailed() const { return requestFailed_; }
    // Shows the overlay, at once in a quiet gym (no dialogue or lesson on screen, no menu, egg or
    // battle), else as soon as the player is back in one; the flow completes when the player closes it.
    void LaunchReviewFlow();
    // The overlay waits to be shown.
    bool IsLaunchPending() const { return launchPending_; }
    bool IsFlowComplete() const { return flowComplete_; }
    bool IsShowing() const { return overlay != nullptr && overlay->ActiveSelf(); }

    // Lets tests (and a player with no wish to be asked) make every request fail.
    bool failRequests = false;

    void Update();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Dismiss(bool rated);
    bool IsGymQuiet() const;
    void ShowIfGymQuiet();

    Scene& scene_;
    bool requestPending_ = false;
    bool requestComplete_ = false;
    bool requestFailed_ = false;
    bool flowComplete_ = false;
    bool launchPending_ = false;
    engine::Subscription rateSubscription_;
    engine::Subscription notNowSubscription_;
};

}  // namespace tarvokan
