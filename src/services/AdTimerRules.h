#pragma once

namespace tarvokan {

// The interstitial timer's rules over plain values: when it counts, when a check is due, and where a
// missed check, a closed ad and a failure leave it. Seconds of game time throughout.

inline constexpr float kInterstitialInterval = 60.0f;  // the check fires here
inline constexpr float kAdRetryStep = 2.0f;            // taken off when the check cannot show
inline constexpr float kEarlyShowTime = 58.0f;         // a return to the gym shows a ready ad from here
inline constexpr float kTimeAfterAdFailure = 58.0f;    // set by a load or display failure
inline constexpr float kTimeAfterAdClosed = 0.0f;      // a closed ad starts the count afresh

// Where the timer stands; Off outranks Showing, and Showing outranks Retrying.
enum class AdTimerState {
    Off,       // before the tutorial is complete: the timer does not run
    Counting,  // the timer runs towards the interval
    Retrying,  // the check found no ad to show: it repeats every retry step
    Showing,   // an interstitial is up: the timer is frozen
};

AdTimerState AdTimerStateOf(bool isTutorialComplete, bool isShowingAd, bool isRetrying);
// The timer runs only after the tutorial and while no interstitial is up.
bool IsAdTimerCounting(bool isTutorialComplete, bool isShowingAd);
bool IsInterstitialDue(float adTimer);
// A check that could not show comes back one retry step later.
float AdTimerAfterMissedCheck(float adTimer);
// A return to the gym may show a ready ad a little before the interval.
bool MayShowOnReturnToGym(bool isTutorialComplete, float adTimer);

}  // namespace tarvokan
