#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/Event.h"

namespace tarvokan {

// The ad kinds, numbered as the provider's readiness and show calls number them.
enum class AdKind { Interstitial = 0, Rewarded = 1, CrossPromotion = 2, Banner = 3 };

// What a load asks for: the kinds' flags or'ed together.
struct AdLoadFlags {
    static constexpr int kInterstitial = 1;
    static constexpr int kRewarded = 2;
    static constexpr int kCrossPromotion = 4;
    static constexpr int kBanner = 8;
    static constexpr int kAll = -1;
};

// What an ad event carries: the ad unit and the SDK's ad or error information. The game's handlers read
// none of it. The texts are the provider's constants, so that queuing an event copies no string.
struct AdEventInfo {
    std::string_view adUnitId;
    AdKind kind = AdKind::Interstitial;
    int errorCode = 0;  // 0 unless the event reports a failure
    std::string_view errorMessage;
};

// Extra data a show may hand the SDK; the game passes none.
struct AdShowData {
    std::string_view customData;
};

// The interstitial events of the ad-mediation SDK.
struct AdEvents {
    engine::Event<const AdEventInfo&> onAdHidden;
    engine::Event<const AdEventInfo&> onAdLoaded;
    engine::Event<const AdEventInfo&> onAdLoadFailed;
    engine::Event<const AdEventInfo&> onAdDisplayed;
    engine::Event<const AdEventInfo&> onAdDisplayFailed;
};

enum class AdEventType { Hidden, Loaded, LoadFailed, Displayed, DisplayFailed };

// The events that wait for the main thread, oldest first, in a fixed ring: queuing allocates nothing.
class AdEventQueue {
public:
    static constexpr std::size_t kCapacity = 16;  // events held at once; one more is dropped

    // False when the ring is full: the event is dropped and counted.
    bool Push(AdEventType type, const AdEventInfo& info);
    // Raises the events that were queued when the call began; any a handler queues meanwhile waits for
    // the next call, so a failure answered by a load that fails at once cannot recurse.
    void Deliver(AdEvents& events);
    std::size_t Size() const { return count_; }
    int DroppedCount() const { return dropped_; }

private:
    struct Entry {
        AdEventType type = AdEventType::Loaded;
        AdEventInfo info;
    };
    std::array<Entry, kCapacity> ring_{};
    std::size_t first_ = 0;  // index of the oldest entry
    std::size_t count_ = 0;  // entries in the ring from first_, 0..kCapacity
    int dropped_ = 0;  // events dropped on a full ring since the start
};

// A full-screen view of the game's UI that a provider may draw its ads on: the house provider's card.
class AdView {
public:
    AdView() = default;
    AdView(const AdView&) = delete;
    AdView& operator=(const AdView&) = delete;
    virtual ~AdView() = default;

    // Covers the game with the next ad; the player closes it once its close button is there.
    virtual void Open() = 0;
    // Raised when the player closes it.
    engine::Event<> onClosed;
};

// The publisher SDK's ad component, wrapping the ad-mediation SDK: all the ad manager and the mediation
// start-up ask of the platform. Whatever happens inside, every event reaches `events` from Update, on
// the main thread between frames, never from inside a load or a show.
class AdProvider {
public:
    AdProvider() = default;
    AdProvider(const AdProvider&) = delete;
    AdProvider& operator=(const AdProvider&) = delete;
    virtual ~AdProvider() = default;

    virtual void LoadAds(int flags) = 0;
    // Whether an ad of this kind is loaded and can be shown now.
    virtual bool IsReady(AdKind kind) const = 0;
    virtual void Show(AdKind kind, std::string_view placement, int level, const AdShowData* additionalData) = 0;
    virtual void ShowRewarded(std::string_view placement, std::optional<int> level,
                              const AdShowData* additionalData) = 0;
    virtual void ShowBanner(std::string_view placement, std::optional<int> level, const AdShowData* additionalData) = 0;

    // The ad-mediation SDK's start-up. The key is kept by the SDK alone: never logged, never written.
    virtual void SetSdkKey(std::string_view key) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual void SetVerboseLogging(bool verbose) = 0;
    virtual void InitializeSdk() = 0;

    // First thing in every frame: the provider's own work advances by the frame's game time, then the
    // events queued since the last call are delivered.
    virtual void Update(float deltaTime) = 0;

    // The scene's view, for a provider that draws its ads in the game (null lets go of it); the others
    // ignore it.
    virtual void AttachView(AdView* view) { (void)view; }

    AdEvents events;
};

}  // namespace tarvokan
