/*
 * Checks the ad timer's rules as plain functions of flags and seconds, without a game or a
 * provider. One test covers how the flags combine into a state, the other the limits at 60 and 58
 * seconds and the timer values that follow a missed check, a failure or a close.
 */
#include <gtest/gtest.h>

#include "services/AdTimerRules.h"

namespace tarvokan {
namespace {

TEST(AdTimerRules, TheStateFollowsTheTutorialTheShownAdAndTheMissedCheck) {
    struct Case {
        bool tutorialComplete;
        bool showing;
        bool retrying;
        AdTimerState state;
        bool counting;
    };
    // An unfinished tutorial outranks both other flags, and a shown ad outranks a missed check.
    // Time counts in exactly the Counting and Retrying rows.
    const Case cases[] = {
        {false, false, false, AdTimerState::Off, false},     {false, true, true, AdTimerState::Off, false},
        {true, false, false, AdTimerState::Counting, true},  {true, false, true, AdTimerState::Retrying, true},
        {true, true, false, AdTimerState::Showing, false},   {true, true, true, AdTimerState::Showing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tutorialComplete << c.showing << c.retrying);
        EXPECT_EQ(AdTimerStateOf(c.tutorialComplete, c.showing, c.retrying), c.state);
        EXPECT_EQ(IsAdTimerCounting(c.tutorialComplete, c.showing), c.counting);
    }
}

TEST(AdTimerRules, ACheckIsDueAtTheIntervalAReturnToTheGymTwoSecondsEarlier) {
    const std::pair<float, bool> due[] = {{0.0f, false}, {59.99f, false}, {60.0f, true}, {75.0f, true}};
    for (const auto& [timer, isDue] : due) EXPECT_EQ(IsInterstitialDue(timer), isDue) << timer;
    const std::pair<float, bool> early[] = {{0.0f, false}, {57.99f, false}, {58.0f, true}, {60.0f, true}};
    for (const auto& [timer, mayShow] : early) {
        EXPECT_EQ(MayShowOnReturnToGym(true, timer), mayShow) << timer;
        EXPECT_FALSE(MayShowOnReturnToGym(false, timer)) << timer;
    }
    // A missed check comes back after one retry step of counting; a failure leaves one step to go.
    EXPECT_FALSE(IsInterstitialDue(AdTimerAfterMissedCheck(60.5f) + 1.5f - 0.01f));
    // The missed check turns 60.5 into 58.5, keeping the half second of overshoot, so 1.5 s more
    // reach 60.
    EXPECT_TRUE(IsInterstitialDue(AdTimerAfterMissedCheck(60.5f) + 1.5f));
    EXPECT_TRUE(IsInterstitialDue(kTimeAfterAdFailure + kAdRetryStep));
    EXPECT_FALSE(IsInterstitialDue(kTimeAfterAdClosed + 59.0f));
}

}  // namespace
}  // namespace tarvokan
