/*
 * Pure functions of the values passed in: AdManager keeps the timer and the flags and asks here
 * what they mean.
 */
#include "services/AdTimerRules.h"

namespace tarvokan {

AdTimerState AdTimerStateOf(bool isTutorialComplete, bool isShowingAd, bool isRetrying) {
    if (!isTutorialComplete) return AdTimerState::Off;
    if (isShowingAd) return AdTimerState::Showing;
    return isRetrying ? AdTimerState::Retrying : AdTimerState::Counting;
}

bool IsAdTimerCounting(bool isTutorialComplete, bool isShowingAd) { return isTutorialComplete && !isShowingAd; }

bool IsInterstitialDue(float adTimer) { return adTimer >= kInterstitialInterval; }

float AdTimerAfterMissedCheck(float adTimer) { return adTimer - kAdRetryStep; }

bool MayShowOnReturnToGym(bool isTutorialComplete, float adTimer) {
    return isTutorialComplete && adTimer >= kEarlyShowTime;
}

}  // namespace tarvokan
