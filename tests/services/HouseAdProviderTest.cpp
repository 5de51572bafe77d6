/*
 * Tests the built-in ad provider and the event queue beneath it without a game: time passes only
 * through the argument of Update. A load finishes after enough time has been given, a show opens
 * the attached view, and the outcome of each is queued and reaches subscribers during an Update.
 * The queue is tested alone first, for order, re-entry and overflow. The provider tests then count
 * the events heard and the times the view was opened.
 */
#include <gtest/gtest.h>

#include <vector>

#include "services/AdProvider.h"
#include "services/HouseAdProvider.h"

namespace tarvokan {
namespace {

// Counts what reaches each event.
struct EventCounts {
    // The handlers capture this, so an instance must stay where it was built; a copy or move would
    // leave them counting into the old object.
    explicit EventCounts(AdEvents& events)
        : hidden(events.onAdHidden.Subscribe([this](const AdEventInfo&) { ++hiddenCount; })),
          loaded(events.onAdLoaded.Subscribe([this](const AdEventInfo&) { ++loadedCount; })),
          loadFailed(events.onAdLoadFailed.Subscribe([this](const AdEventInfo&) { ++loadFailedCount; })),
          displayed(events.onAdDisplayed.Subscribe([this](const AdEventInfo&) { ++displayedCount; })),
          displayFailed(events.onAdDisplayFailed.Subscribe([this](const AdEventInfo&) { ++displayFailedCount; })) {}

    int hiddenCount = 0;
    int loadedCount = 0;
    int loadFailedCount = 0;
    int displayedCount = 0;
    int displayFailedCount = 0;
    // Members are built in declaration order, so the counters above are already zero when these
    // subscriptions are made.
    engine::Subscription hidden;
    engine::Subscription loaded;
    engine::Subscription loadFailed;
    engine::Subscription displayed;
    engine::Subscription displayFailed;
};

// Takes the place of the card and counts how often it is opened. It never closes by itself: a test
// raises onClosed to play the part of the player.
struct CountingView final : AdView {
    void Open() override { ++opened; }
    int opened = 0;
};

// Deliver handles only the events that were queued when it was called. Without that limit, a
// failure handler that loads again would keep a single call running forever.
TEST(AdEventQueue, DeliversOldestFirstAndKeepsWhatAHandlerPostsForTheNextCall) {
    AdEventQueue queue;
    AdEvents events;
    std::vector<AdEventType> heard;
    const auto record = [&heard](AdEventType type) {
        // The type is captured by value because the parameter is gone once the outer lambda
        // returns; the list is captured by reference and outlives the subscriptions.
        return [&heard, type](const AdEventInfo&) { heard.push_back(type); };
    };
    engine::Subscription loaded = events.onAdLoaded.Subscribe(record(AdEventType::Loaded));
    engine::Subscription displayed = events.onAdDisplayed.Subscribe(record(AdEventType::Displayed));
    // A failure handler that loads again, and the load fails at once: it posts another failure.
    engine::Subscription failed = events.onAdLoadFailed.Subscribe([&](const AdEventInfo& info) {
        heard.push_back(AdEventType::LoadFailed);
        queue.Push(AdEventType::LoadFailed, info);
    });
    queue.Push(AdEventType::Loaded, {});
    queue.Push(AdEventType::LoadFailed, {});
    queue.Push(AdEventType::Displayed, {});
    queue.Deliver(events);
    EXPECT_EQ(heard, (std::vector<AdEventType>{AdEventType::Loaded, AdEventType::LoadFailed, AdEventType::Displayed}));
    // Three events went in and three were heard; the one left is the failure pushed by the handler
    // during delivery.
    EXPECT_EQ(queue.Size(), 1u);
    queue.Deliver(events);
    // The second call hears just that failure, the fourth event in all, and its handler leaves
    // another one behind.
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_EQ(queue.Size(), 1u);
}

// When the ring is full the newest event is refused and the older ones are kept. Push reports this
// by returning false, so the Hidden event is never delivered.
TEST(AdEventQueue, AFullRingDropsTheNewEventAndCountsIt) {
    AdEventQueue queue;
    for (std::size_t i = 0; i < AdEventQueue::kCapacity; ++i) EXPECT_TRUE(queue.Push(AdEventType::Loaded, {}));
    EXPECT_FALSE(queue.Push(AdEventType::Hidden, {}));
    EXPECT_EQ(queue.DroppedCount(), 1);
    AdEvents events;
    int hidden = 0;
    int loaded = 0;
    engine::Subscription a = events.onAdHidden.Subscribe([&](const AdEventInfo&) { ++hidden; });
    engine::Subscription b = events.onAdLoaded.Subscribe([&](const AdEventInfo&) { ++loaded; });
    queue.Deliver(events);
    // Every event accepted before the overflow still arrives, and the refused one leaves no trace
    // but the dropped count.
    EXPECT_EQ(loaded, static_cast<int>(AdEventQueue::kCapacity));
    EXPECT_EQ(hidden, 0);
    // Wrapped round the ring, the order still holds.
    queue.Push(AdEventType::Hidden, {});
    queue.Push(AdEventType::Loaded, {});
    queue.Deliver(events);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(loaded, static_cast<int>(AdEventQueue::kCapacity) + 1);
}

class HouseAds : public ::testing::Test {
protected:
    HouseAds() { provider.AttachView(&view); }
    // The view is declared after the provider and so is destroyed before it. Detaching here keeps
    // the provider from holding a pointer to a view that is gone.
    ~HouseAds() override { provider.AttachView(nullptr); }
    // Brings the provider to a loaded interstitial: one Update covers the full load time and also
    // delivers the Loaded event.
    void LoadOne() {
        provider.LoadAds(AdLoadFlags::kAll);
        provider.Update(HouseAdSettings::kDefaultLoadSeconds);
    }

    engine::DebugLog log;
    HouseAdProvider provider{HouseAdSettings{}, log};
    CountingView view;
    EventCounts counts{provider.events};
};

// The second request comes after 1.0 s and must not restart the load. The updates add up to 2.4 s,
// not yet ready, then 2.6 s, ready; a restart would have had just 1.6 s by then.
TEST_F(HouseAds, ALoadTakesGameTimeAndALoadAskedMeanwhileChangesNothing) {
    provider.LoadAds(AdLoadFlags::kAll);
    provider.Update(1.0f);
    provider.LoadAds(AdLoadFlags::kAll);
    provider.Update(1.4f);
    EXPECT_FALSE(provider.IsReady(AdKind::Interstitial));
    EXPECT_EQ(counts.loadedCount, 0);
    provider.Update(0.2f);
    EXPECT_TRUE(provider.IsReady(AdKind::Interstitial));
    EXPECT_EQ(counts.loadedCount, 1);
    // Loaded, a further load asks for nothing.
    provider.LoadAds(AdLoadFlags::kAll);
    EXPECT_FALSE(provider.IsLoading());
}

TEST_F(HouseAds, OnlyInterstitialsAreEverReady) {
    // None of these flags includes interstitials, so the request starts no load at all.
    provider.LoadAds(AdLoadFlags::kRewarded | AdLoadFlags::kBanner | AdLoadFlags::kCrossPromotion);
    EXPECT_FALSE(provider.IsLoading());
    LoadOne();
    EXPECT_TRUE(provider.IsReady(AdKind::Interstitial));
    for (const AdKind kind : {AdKind::Rewarded, AdKind::CrossPromotion, AdKind::Banner}) {
        EXPECT_FALSE(provider.IsReady(kind)) << static_cast<int>(kind);
    }
}

TEST_F(HouseAds, EventsArriveAtTheNextUpdateNeverInsideTheCall) {
    LoadOne();
    provider.Show(AdKind::Interstitial, "Top", 0, nullptr);
    EXPECT_EQ(view.opened, 1);
    EXPECT_EQ(counts.displayedCount, 0);
    // Showing uses up the loaded ad, so another load is needed before the next show.
    EXPECT_FALSE(provider.IsReady(AdKind::Interstitial));
    // An update of zero seconds delivers queued events without moving any load forward.
    provider.Update(0.0f);
    EXPECT_EQ(counts.displayedCount, 1);

    view.onClosed.Raise();
    EXPECT_EQ(counts.hiddenCount, 0);
    provider.Update(0.0f);
    EXPECT_EQ(counts.hiddenCount, 1);
    // A second close of the same card is no second ad closed.
    view.onClosed.Raise();
    provider.Update(0.0f);
    EXPECT_EQ(counts.hiddenCount, 1);
}

TEST_F(HouseAds, EachSettingFailsOrRefusesItsOwnStep) {
    struct Case {
        const char* what;
        HouseAdSettings settings;
        bool readyAfterLoad;
        int loadFailures;
        int displayFailures;  // after a show asked for once the load time is over
        int opened;
    };
    // When loads fail or ads are off nothing is loaded, so the show that follows is reported as a
    // display failure as well. With ads off the load request itself reports nothing, hence no load
    // failure in that row.
    const Case cases[] = {
        {"working", {true, HouseAdFailure::None}, true, 0, 0, 1},
        {"every load fails", {true, HouseAdFailure::Load}, false, 1, 1, 0},
        {"every display fails", {true, HouseAdFailure::Display}, true, 0, 1, 0},
        {"ads off", {false, HouseAdFailure::None}, false, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Log, provider, view and counts are all new for each case, so nothing loaded or counted
        // in one carries over to the next.
        engine::DebugLog caseLog;
        HouseAdProvider house(c.settings, caseLog);
        CountingView card;
        house.AttachView(&card);
        EventCounts heard(house.events);
        house.LoadAds(AdLoadFlags::kAll);
        house.Update(HouseAdSettings::kDefaultLoadSeconds);
        EXPECT_EQ(house.IsReady(AdKind::Interstitial), c.readyAfterLoad);
        EXPECT_EQ(heard.loadFailedCount, c.loadFailures);
        house.Show(AdKind::Interstitial, "Top", 0, nullptr);
        house.Update(0.0f);
        EXPECT_EQ(heard.displayFailedCount, c.displayFailures);
        EXPECT_EQ(card.opened, c.opened);
        // A failed display leaves the ad loaded for the next try.
        if (c.settings.failure == HouseAdFailure::Display) {
            EXPECT_TRUE(house.IsReady(AdKind::Interstitial));
        }
        // The view was declared after the provider and is destroyed first at the end of the loop
        // body, so it has to be detached before that.
        house.AttachView(nullptr);
    }
}

// A loaded ad is not enough: with no view attached the show ends in a display failure, delivered
// at the next update, and is not reported as displayed.
TEST_F(HouseAds, AShowWithNoCardFails) {
    LoadOne();
    provider.AttachView(nullptr);
    provider.Show(AdKind::Interstitial, "Top", 0, nullptr);
    provider.Update(0.0f);
    EXPECT_EQ(counts.displayFailedCount, 1);
    EXPECT_EQ(counts.displayedCount, 0);
}

// Names are matched exactly, including case. An unknown name gives nullopt and not None, so a
// caller can tell a mistyped setting from one that asks for no failure.
TEST(HouseAdFailureNames, AreLoadDisplayOrNothing) {
    EXPECT_EQ(ParseHouseAdFailure(""), HouseAdFailure::None);
    EXPECT_EQ(ParseHouseAdFailure("load"), HouseAdFailure::Load);
    EXPECT_EQ(ParseHouseAdFailure("display"), HouseAdFailure::Display);
    EXPECT_EQ(ParseHouseAdFailure("Load"), std::nullopt);
    EXPECT_EQ(ParseHouseAdFailure("both"), std::nullopt);
}

}  // namespace
}  // namespace tarvokan
