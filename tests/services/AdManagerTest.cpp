/*
 * Drives the ad timer inside a whole game, mostly with a scripted provider that records loads and
 * shows and reports an ad as ready on command. Events posted to that provider are queued and reach
 * the manager when a frame runs, so a test posts first, runs a frame and then looks. The timer
 * counts once the tutorial is complete, checks for an interstitial at 60 seconds, stands still
 * while one shows and goes to 58 after a failure. Several tests write the timer or its flags
 * directly instead of playing through a minute. Fixture tests call Start themselves, so that they
 * can prepare the provider or the settings beforehand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GameplayManager.h"
#include "core/Options.h"
#include "core/SaveKeys.h"
#include "harness/TestGame.h"
#include "services/AdManager.h"
#include "services/ScriptedAdProvider.h"
#include "tutorial/TutorialStep.h"

namespace tarvokan {
namespace {

using harness::TestGame;
using State = AdManager::State;
using testing::ScriptedAdProvider;

// Within a frame or two of the expected value, and the float drift of a minute of 1/60 s steps.
constexpr float kTimerTolerance = 0.05f;

// Compares whole lines, so a longer message that merely contains the text is not counted. The log
// keeps growing during a test, which is why some callers compare with an earlier count.
int LinesEqualTo(const engine::DebugLog& log, const std::string& text) {
    int count = 0;
    for (const std::string& line : log.Lines()) count += line == text ? 1 : 0;
    return count;
}

// The manager in a whole game, with a provider the test controls.
class AdTimer : public ::testing::Test {
public:
    // The provider and the tutorial setting have to be in place before the game starts. This and
    // the members are public because the step lambdas reach them through an AdTimer reference,
    // which protected access from a derived test class would not allow.
    void Start(bool tutorialDone = true) {
        game.ads = &provider;
        game.content.dinosaurs.startup.skipTutorial = tutorialDone;
        game.Start();
    }
    AdManager& ads() { return *game.scene().adManager; }

    // Declared before the game: the scene lets go of it first.
    ScriptedAdProvider provider;
    TestGame game;
};

// All rows run in one game and each starts from the state the row before it left, so a row cannot
// be moved or removed without working out the later timers and counts again.
TEST_F(AdTimer, WalksTheStateTable) {
    struct Step {
        const char* what;
        std::function<void(AdTimer&)> act;
        State state;
        float timer;
        int interstitials;  // shown so far
    };
    // Builders for the actions in the table. A posted event needs a frame to be delivered, while a
    // change of readiness runs no frame and so leaves the timer where it was.
    const auto run = [](float seconds) { return [seconds](AdTimer& t) { t.game.RunSeconds(seconds); }; };
    const auto post = [](AdEventType type) {
        return [type](AdTimer& t) {
            t.provider.Post(type);
            t.game.RunFrame();
        };
    };
    const auto ready = [](bool isReady) {
        return [isReady](AdTimer& t) { t.provider.SetReady(AdKind::Interstitial, isReady); };
    };
    // The frame that delivers an event also counts one step, so a close ends at 0 + dt and a
    // failure at 58 + dt.
    const float dt = TestGame::kStep;
    // The timers follow from the checks at 60. After 59.5 s another 0.6 s would give 60.1, but the
    // ad shows at 60 and freezes the timer there. With none ready, the check at 60 takes two
    // seconds off, and the rest of the 60.1 s run brings the timer from 58 to about 58.1. Two more
    // seconds pass through 60 once more and end at 58.1 again.
    const Step steps[] = {
        {"a new game, in the tutorial", [](AdTimer&) {}, State::Off, 0.0f, 0},
        {"an ad is ready", ready(true), State::Off, 0.0f, 0},
        {"seventy seconds of tutorial", run(70.0f), State::Off, 0.0f, 0},
        {"the tutorial ends", [](AdTimer& t) { t.ads().TutorialComplete(); }, State::Counting, 0.0f, 0},
        {"just short of the interval", run(59.5f), State::Counting, 59.5f, 0},
        {"the interval passes in the gym", run(0.6f), State::Showing, 60.0f, 1},
        {"the timer is frozen while it shows", run(30.0f), State::Showing, 60.0f, 1},
        {"the player closes it", post(AdEventType::Hidden), State::Counting, dt, 1},
        {"no ad is ready", ready(false), State::Counting, dt, 1},
        {"the interval passes with none ready", run(60.1f), State::Retrying, 58.1f, 1},
        {"one retry step later", run(2.0f), State::Retrying, 58.1f, 1},
        {"one is ready", ready(true), State::Retrying, 58.1f, 1},
        {"a return to the gym shows it", [](AdTimer& t) { t.ads().EnterGym(); }, State::Showing, 58.1f, 2},
        {"it fails to display", post(AdEventType::DisplayFailed), State::Counting, 58.0f + dt, 2},
        {"not yet two seconds later", run(1.9f), State::Counting, 59.9f + dt, 2},
        {"two seconds later it is tried again", run(0.2f), State::Showing, 60.0f, 3},
        {"it fails to load", post(AdEventType::LoadFailed), State::Counting, 58.0f + dt, 3},
    };
    Start(false);
    // The first rows need the tutorial still under way; otherwise the timer would already count.
    ASSERT_FALSE(ads().isTutorialComplete);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*this);
        EXPECT_EQ(ads().CurrentState(), step.state);
        EXPECT_NEAR(ads().adTimer, step.timer, kTimerTolerance);
        EXPECT_EQ(provider.ShowsOf(AdKind::Interstitial), step.interstitials);
    }
    // Every interstitial goes to the one placement, level 0, with no additional data.
    for (const ScriptedAdProvider::ShowCall& call : provider.shows) {
        EXPECT_EQ(call.placement, "Top");
        EXPECT_EQ(call.level, 0);
        EXPECT_FALSE(call.hasAdditionalData);
    }
}

TEST_F(AdTimer, TheSceneStartLoadsEveryKindAndSaysSo) {
    Start();
    ASSERT_FALSE(provider.loads.empty());
    // The first load call comes from the scene start, and a single call asks for all kinds.
    EXPECT_EQ(provider.loads.front(), AdLoadFlags::kAll);
    EXPECT_EQ(LinesEqualTo(game.log, "Called LoadAds"), 1);
}

// Whatever has to happen, each way out of the check reloads every kind: the retry, a close, a failure.
TEST_F(AdTimer, EveryWayOnReloadsEveryKind) {
    Start();
    struct Case {
        const char* what;
        std::function<void(AdTimer&)> act;
    };
    // No ad is made ready here, so the first case misses its check: 59.99 plus one step of 1/60
    // passes 60. The cases after it leave the timer near 0 or 58, well short of another check, so
    // each accounts for exactly one load.
    const Case cases[] = {
        {"a retry",
         [](AdTimer& t) {
             t.ads().adTimer = 59.99f;
             t.game.RunFrame();
         }},
        {"a close",
         [](AdTimer& t) {
             t.provider.Post(AdEventType::Hidden);
             t.game.RunFrame();
         }},
        {"a load failure",
         [](AdTimer& t) {
             t.provider.Post(AdEventType::LoadFailed);
             t.game.RunFrame();
         }},
        {"a display failure",
         [](AdTimer& t) {
             t.provider.Post(AdEventType::DisplayFailed);
             t.game.RunFrame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = provider.loads.size();
        c.act(*this);
        ASSERT_EQ(provider.loads.size(), before + 1);
        EXPECT_EQ(provider.loads.back(), AdLoadFlags::kAll);
    }
}

// A failure also moves the timer forward, here from 10 to 58, so the next try does not wait for
// the rest of the minute. After 1.9 s it stands near 59.9 with nothing shown, and the next 0.2 s
// take it past 60.
TEST_F(AdTimer, ALoadFailureAtTenSecondsMovesTheTimerTo58AndTheNextTryComesTwoSecondsLater) {
    Start();
    provider.SetReady(AdKind::Interstitial, true);
    game.RunSeconds(10.0f);
    ASSERT_NEAR(ads().adTimer, 10.0f, kTimerTolerance);
    provider.Post(AdEventType::LoadFailed);
    game.RunFrame();
    EXPECT_NEAR(ads().adTimer, 58.0f, kTimerTolerance);
    EXPECT_FALSE(ads().isShowingAd);
    game.RunSeconds(1.9f);
    EXPECT_EQ(provider.ShowsOf(AdKind::Interstitial), 0);
    game.RunSeconds(0.2f);
    EXPECT_EQ(provider.ShowsOf(AdKind::Interstitial), 1);
}

TEST_F(AdTimer, ReturningToTheGymShowsOnlyAReadyAdFrom58On) {
    Start();
    struct Case {
        float timer;
        bool isReady;
        bool tutorialDone;
        bool shows;
    };
    // One condition is broken at a time: the timer just short of 58, no ad ready, the tutorial not
    // done. Only the second row meets them all.
    const Case cases[] = {
        {57.9f, true, true, false},
        {58.0f, true, true, true},
        {58.0f, false, true, false},
        {59.0f, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "timer " << c.timer << ", ready " << c.isReady);
        // A case that shows an ad leaves this flag set, and the next request would be refused
        // because of it. No frame runs inside the loop, so the timer keeps exactly the value
        // given.
        ads().isShowingAd = false;
        ads().isTutorialComplete = c.tutorialDone;
        ads().adTimer = c.timer;
        provider.SetReady(AdKind::Interstitial, c.isReady);
        const int before = provider.ShowsOf(AdKind::Interstitial);
        ads().EnterGym();
        EXPECT_EQ(provider.ShowsOf(AdKind::Interstitial), before + (c.shows ? 1 : 0));
        EXPECT_EQ(ads().isShowingAd, c.shows);
    }
}

TEST_F(AdTimer, ADueCardWaitsWhileTheSettingsAreOpenAndComesOnTheRetryAfter) {
    Start();
    provider.SetReady(AdKind::Interstitial, true);
    game.Tap("headerCanvas.optionsButton");
    ASSERT_TRUE(game.scene().options->IsOpen());
    // The gym's own status is unchanged by the settings: the training loop runs on beneath them.
    EXPECT_TRUE(game.scene().gameplayManager->GetGymStatus());
    // Runs past the check at 60 with an ad ready, so only the open settings hold it back.
    game.RunSeconds(AdManager::kInterstitialInterval + 5.0f);
    EXPECT_EQ(provider.ShowsOf(AdKind::Interstitial), 0);
    ads().EnterGym();
    EXPECT_EQ(provider.ShowsOf(AdKind::Interstitial), 0);
    game.Tap("options.closeButton");
    // A little more than one retry step of two seconds, so a timer anywhere between 58 and 60
    // reaches its check within this run.
    game.RunSeconds(2.1f);
    EXPECT_EQ(provider.ShowsOf(AdKind::Interstitial), 1);
}

TEST_F(AdTimer, ARequestWhileAnAdShowsIsRefused) {
    Start();
    provider.SetReady(AdKind::Interstitial, true);
    ads().showInterstitial();
    ASSERT_EQ(ads().CurrentState(), State::Showing);
    // Asked for directly, and by a return to the gym past the early-show time: refused both times.
    ads().showInterstitial();
    ads().adTimer = 60.0f;
    ads().EnterGym();
    EXPECT_EQ(provider.ShowsOf(AdKind::Interstitial), 1);
    // The refusal logs the same line as a missing ad, although the provider has one ready. Two
    // lines mean that both requests got as far as the refusal.
    EXPECT_EQ(LinesEqualTo(game.log, "Ad not ready"), 2);
    EXPECT_EQ(ads().CurrentState(), State::Showing);
}

TEST_F(AdTimer, RewardedAndBannerShowOnlyWhenReadyAndLeaveTheTimerAlone) {
    Start();
    struct Case {
        const char* what;
        void (AdManager::*call)();
        AdKind kind;
    };
    const Case cases[] = {
        {"showAd", &AdManager::showAd, AdKind::Rewarded},
        {"showBanner", &AdManager::showBanner, AdKind::Banner},
    };
    ads().adTimer = 30.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both counts are taken before the calls, since the second case finds the lines of the
        // first still in the log.
        const int notReady = LinesEqualTo(game.log, "Ad not ready");
        const int isReady = LinesEqualTo(game.log, "Ad is ready");
        provider.SetReady(c.kind, false);
        (ads().*c.call)();
        EXPECT_EQ(LinesEqualTo(game.log, "Ad not ready"), notReady + 1);
        EXPECT_EQ(provider.ShowsOf(c.kind), 0);

        provider.SetReady(c.kind, true);
        (ads().*c.call)();
        EXPECT_EQ(LinesEqualTo(game.log, "Ad is ready"), isReady + 1);
        ASSERT_EQ(provider.ShowsOf(c.kind), 1);
        EXPECT_EQ(provider.shows.back().placement, "Top");
        // Unlike an interstitial, which is shown with level 0, these kinds pass no level at all.
        EXPECT_EQ(provider.shows.back().level, std::nullopt);
        EXPECT_FALSE(provider.shows.back().hasAdditionalData);
        // An exact comparison works because no frame has run since the timer was set.
        EXPECT_EQ(ads().adTimer, 30.0f);
        EXPECT_FALSE(ads().isShowingAd);
    }
    ads().loadTheAd();
    EXPECT_EQ(provider.loads.back(), AdLoadFlags::kRewarded);
}

TEST_F(AdTimer, EventsReachTheManagerOnlyWhileItIsEnabled) {
    Start();
    ads().adTimer = 10.0f;
    ads().SetEnabled(false);
    provider.Post(AdEventType::LoadFailed);
    provider.Post(AdEventType::Hidden);
    game.RunFrame();
    // Exactly 10 after a whole frame: a disabled manager neither handles the events nor counts
    // time.
    EXPECT_EQ(ads().adTimer, 10.0f);
    // Disabling takes the manager off the event's subscriber list, and enabling it must subscribe
    // again for the failure below to arrive.
    EXPECT_FALSE(provider.events.onAdLoadFailed.HasSubscribers());

    ads().SetEnabled(true);
    provider.Post(AdEventType::LoadFailed);
    game.RunFrame();
    EXPECT_NEAR(ads().adTimer, 58.0f, kTimerTolerance);
}

// A provider that fails inside the load call would recurse (failed, load, failed, ...) if its events
// were raised at once; queued, each failure waits for the next frame.
TEST_F(AdTimer, AFailureRaisedInsideALoadWaitsForTheNextFrame) {
    // Set before Start, because the scene start already makes the first load.
    provider.failLoadsAtOnce = true;
    Start();
    ASSERT_EQ(provider.loads.size(), 1u);
    // Start leaves one load and one queued failure. Each frame delivers that failure, which
    // triggers one new load and queues one new failure, so after frame 3 there are four loads and
    // still a single event waiting.
    for (std::size_t frame = 1; frame <= 3; ++frame) {
        game.RunFrame();
        EXPECT_EQ(provider.loads.size(), frame + 1);
        EXPECT_EQ(provider.queue.Size(), 1u);
    }
    EXPECT_NEAR(ads().adTimer, 58.0f + TestGame::kStep, kTimerTolerance);
}

// Each of the tutorial's three calls lets the interstitials start; a tutorial under way does not.
TEST(AdTutorialGate, OpensAtTheEndOfTheTutorialOnlyAndStaysShutBefore) {
    struct Case {
        const char* what;
        bool skipTutorial;
        int storedStep;  // -1: a new game
        bool complete;
    };
    const Case cases[] = {
        {"skipped at set-up", true, -1, true},
        {"finished in an earlier run", false, static_cast<int>(TutorialStep::Finished), true},
        {"a new game", false, -1, false},
        {"resumed in the middle", false, static_cast<int>(TutorialStep::LevelUp), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame game;
        game.content.dinosaurs.startup.skipTutorial = c.skipTutorial;
        // Stored before Start so that the game finds it as progress from an earlier run. A new
        // game leaves the key unwritten.
        if (c.storedStep >= 0) game.store.SetEnum("activeTutorialStep", c.storedStep);
        game.Start();
        game.RunSeconds(5.0f);
        EXPECT_EQ(game.scene().adManager->isTutorialComplete, c.complete);
        // Five seconds of play show up in full on the timer when the gate is open and not at all
        // when it is shut.
        EXPECT_NEAR(game.scene().adManager->adTimer, c.complete ? 5.0f : 0.0f, kTimerTolerance);
    }
}

}  // namespace
}  // namespace tarvokan
