/*
 * Counts game time towards the next interstitial and asks the provider to show it, either from the
 * per-frame check at 60 seconds or on a return to the gym from 58. Both paths end in
 * showInterstitial, which sets isShowingAd and so stops the count. The provider's hidden and
 * failure events clear that flag and set adTimer anew, so the component has to stay enabled during
 * a show for the count to resume.
 */
#include "services/AdManager.h"

#include "core/GameplayManager.h"
#include "core/Options.h"
#include "core/Scene.h"

namespace tarvokan {

AdManager::AdManager(engine::SceneObject& owner, Scene& scene)
    : Component(owner), scene_(scene), provider_(scene.ads) {}

void AdManager::OnEnable() {
    // The handlers capture this, so each subscription is kept in a member for OnDisable to drop.
    AdEvents& events = provider_.events;
    hiddenSubscription_ = events.onAdHidden.Subscribe([this](const AdEventInfo&) { OnAdClosed(); });
    loadedSubscription_ = events.onAdLoaded.Subscribe([this](const AdEventInfo&) { OnAdLoaded(); });
    loadFailedSubscription_ = events.onAdLoadFailed.Subscribe([this](const AdEventInfo&) { OnAdLoadFail(); });
    displayedSubscription_ = events.onAdDisplayed.Subscribe([this](const AdEventInfo&) { OnAdDisplayed(); });
    displayFailedSubscription_ =
        events.onAdDisplayFailed.Subscribe([this](const AdEventInfo&) { OnAdDisplayFailed(); });
}

void AdManager::OnDisable() {
    hiddenSubscription_.Reset();
    loadedSubscription_.Reset();
    loadFailedSubscription_.Reset();
    displayedSubscription_.Reset();
    displayFailedSubscription_.Reset();
}

void AdManager::StartScene() {
    provider_.LoadAds(AdLoadFlags::kAll);
    scene_.log.Write("Called LoadAds");
}

void AdManager::Update(float deltaTime) {
    if (!IsAdTimerCounting(isTutorialComplete, isShowingAd)) return;
    adTimer += deltaTime;
    if (!IsInterstitialDue(adTimer)) return;
    if (scene_.gameplayManager->GetGymStatus() && !AreSettingsOpen() && provider_.IsReady(AdKind::Interstitial)) {
        showInterstitial();
        return;
    }
    provider_.LoadAds(AdLoadFlags::kAll);
    // Stepping back instead of restarting keeps the card nearly due: 60.5 becomes 58.5, so the
    // check repeats after 1.5 seconds of counting, and EnterGym may show one meanwhile.
    adTimer = AdTimerAfterMissedCheck(adTimer);
    isRetrying_ = true;
}

bool AdManager::AreSettingsOpen() const {
    // The settings screen is no part of the gym's status, which the training loop shares: only an ad
    // waits for it, and the retry brings a due card once it closes.
    return scene_.options != nullptr && scene_.options->IsOpen();
}

void AdManager::EnterGym() {
    if (MayShowOnReturnToGym(isTutorialComplete, adTimer) && !AreSettingsOpen() && provider_.IsReady(AdKind::Interstitial)) {
        showInterstitial();
    }
}

void AdManager::showInterstitial() {
    // EnterGym does not look at isShowingAd, so this test keeps a second show from starting over
    // one still up.
    if (!provider_.IsReady(AdKind::Interstitial) || isShowingAd) {
        scene_.log.Write("Ad not ready");
        return;
    }
    isShowingAd = true;
    isRetrying_ = false;
    provider_.Show(AdKind::Interstitial, kPlacement, 0, nullptr);
}

void AdManager::showAd() {
    if (!provider_.IsReady(AdKind::Rewarded)) {
        scene_.log.Write("Ad not ready");
        return;
    }
    scene_.log.Write("Ad is ready");
    provider_.ShowRewarded(kPlacement, std::nullopt, nullptr);
}

void AdManager::showBanner() {
    if (!provider_.IsReady(AdKind::Banner)) {
        scene_.log.Write("Ad not ready");
        return;
    }
    scene_.log.Write("Ad is ready");
    provider_.ShowBanner(kPlacement, std::nullopt, nullptr);
}

void AdManager::loadTheAd() { provider_.LoadAds(AdLoadFlags::kRewarded); }

AdManager::State AdManager::CurrentState() const {
    return AdTimerStateOf(isTutorialComplete, isShowingAd, isRetrying_);
}

void AdManager::OnAdClosed() {
    provider_.LoadAds(AdLoadFlags::kAll);
    adTimer = kTimeAfterAdClosed;
    isShowingAd = false;
    isRetrying_ = false;
}

void AdManager::OnAdLoadFail() { AdFailed(); }

void AdManager::OnAdDisplayFailed() { AdFailed(); }

// From 58 the next check comes after two counted seconds, not a full minute. Clearing isShowingAd
// matters after a failed display: Update would otherwise return early and the count stay frozen.
void AdManager::AdFailed() {
    isShowingAd = false;
    provider_.LoadAds(AdLoadFlags::kAll);
    adTimer = kTimeAfterAdFailure;
    isRetrying_ = false;
}

}  // namespace tarvokan
