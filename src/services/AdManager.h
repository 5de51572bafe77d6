#pragma once

#include <string_view>

#include "engine/Event.h"
#include "engine/SceneObject.h"
#include "services/AdProvider.h"
#include "services/AdTimerRules.h"

namespace tarvokan {

class Scene;

// Times the interstitials: at most about one a minute of game time in the gym, and none before the
// tutorial is over. Asks the ad provider whether one is ready, shows it at "Top", and answers the
// ad's close and failure events; also offers the rewarded and banner calls authored controls may use.
class AdManager final : public engine::Component {
public:
    // Seconds of game time, as counted in adTimer (the rules are in AdTimerRules.h).
    static constexpr float kInterstitialInterval = tarvokan::kInterstitialInterval;
    static constexpr float kTimeAfterFailure = kTimeAfterAdFailure;
    static constexpr std::string_view kPlacement = "Top";

    // Where the manager stands; the state table the tests walk.
    using State = AdTimerState;

    AdManager(engine::SceneObject& owner, Scene& scene);

    // Seconds of game time counted towards the next interstitial; not saved, so every run starts at 0.
    float adTimer = 0.0f;
    // Set once the tutorial is complete (or skipped), never cleared; no interstitial is shown before.
    bool isTutorialComplete = false;
    // An interstitial was asked for and has neither closed nor failed.
    bool isShowingAd = false;

    // When the scene starts: loads every ad kind.
    void StartScene();
    // Once a frame, among the components.
    void Update(float deltaTime);

    void TutorialComplete() { isTutorialComplete = true; }
    // Every return to the gym view: from a battle, from a hatched egg and from the dinosaur menu.
    void EnterGym();
    void showInterstitial();
    // For authored controls; no code of the game calls them, and no reward is granted.
    void showAd();
    void showBanner();
    void loadTheAd();

    State CurrentState() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool AreSettingsOpen() const;
    void OnAdClosed();
    void OnAdLoaded() {}
    void OnAdLoadFail();
    void OnAdDisplayed() {}
    void OnAdDisplayFailed();
    void AdFailed();

    Scene& scene_;
    AdProvider& provider_;
    // The last check at the interval found nothing to show; cleared by a show or when the timer is set.
    bool isRetrying_ = false;
    engine::Subscription hiddenSubscription_;
    engine::Subscription loadedSubscription_;
    engine::Subscription loadFailedSubscription_;
    engine::Subscription displayedSubscription_;
    engine::Subscription displayFailedSubscription_;
};

}  // namespace tarvokan
