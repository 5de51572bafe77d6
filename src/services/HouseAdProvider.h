#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/DebugLog.h"
#include "services/AdProvider.h"

namespace tarvokan {

// A failure the house provider can be told to have, so that both failure paths of the ad manager run.
enum class HouseAdFailure { None, Load, Display };

// "" is none, "load" and "display" the two failures (the values of TARVOKAN_AD_FAIL); anything else is
// no value.
std::optional<HouseAdFailure> ParseHouseAdFailure(std::string_view value);

struct HouseAdSettings {
    static constexpr float kDefaultLoadSeconds = 2.5f;

    // Off (--ads off): no ad is ever ready and loads do nothing, as when the SDK turns ads off remotely.
    bool adsOn = true;
    // Every load, or every show, fails.
    HouseAdFailure failure = HouseAdFailure::None;
    // Game seconds a simulated load takes, so that scripted runs and replays repeat.
    float loadSeconds = kDefaultLoadSeconds;
};

// The desktop's ad provider. It has no network: its interstitials are the game's own cards (a tip or
// one of the game's features) drawn on the scene's view, and only interstitials are ever ready. A
// load takes a little game time; the card's close button raises "ad hidden". Needs no SDK key.
class HouseAdProvider final : public AdProvider {
public:
    static constexpr std::string_view kAdUnitId = "house-interstitial";

    HouseAdProvider(HouseAdSettings settings, engine::DebugLog& log);
    ~HouseAdProvider() override;

    void LoadAds(int flags) override;
    bool IsReady(AdKind kind) const override;
    void Show(AdKind kind, std::string_view placement, int level, const AdShowData* additionalData) override;
    void ShowRewarded(std::string_view placement, std::optional<int> level, const AdShowData* additionalData) override;
    void ShowBanner(std::string_view placement, std::optional<int> level, const AdShowData* additionalData) override;

    void SetSdkKey(std::string_view key) override;
    void SetUserId(std::string_view userId) override;
    void SetVerboseLogging(bool verbose) override;
    void InitializeSdk() override;

    void Update(float deltaTime) override;
    void AttachView(AdView* view) override;

    bool IsLoading() const { return loading_; }
    bool IsShowing() const { return showing_; }
    bool HasSdkKey() const { return hasSdkKey_; }
    const std::string& UserId() const { return userId_; }
    bool IsVerbose() const { return verbose_; }
    bool IsSdkInitialized() const { return sdkInitialized_; }
    const AdEventQueue& EventQueue() const { return queue_; }

    // Read live: a test may change it before the scene starts.
    HouseAdSettings settings;

private:
    void Post(AdEventType type, int errorCode, std::string_view message);
    void OnViewClosed();
    void Verbose(std::string_view line);

    engine::DebugLog& log_;
    AdEventQueue queue_;
    // The card ads are drawn on; null while no scene has one.
    AdView* view_ = nullptr;
    engine::Subscription viewClosed_;
    bool loading_ = false;
    float loadLeft_ = 0.0f;  // game seconds until the running load ends
    // An interstitial is loaded and waits to be shown; a failed display leaves it loaded.
    bool loaded_ = false;
    // The card is up and the player has not closed it.
    bool showing_ = false;
    // Only whether a key was given: the key itself is not kept.
    bool hasSdkKey_ = false;
    std::string userId_;
    bool verbose_ = false;
    bool sdkInitialized_ = false;
};

}  // namespace tarvokan
