/*
 * Simulates an ad network on the desktop with one kind of ad, a house interstitial drawn on the
 * attached AdView. LoadAds starts a countdown that Update runs down, Show opens the view, and the
 * view's close ends the showing. The loading, loaded and showing flags gate these steps. Each
 * outcome goes through Post into a queue that Update empties, so callers learn of results by event
 * and not from the call. The rewarded and banner calls only log.
 */
#include "services/HouseAdProvider.h"

namespace tarvokan {

namespace {

// The error codes the house provider reports; the game's handlers do not read them.
constexpr int kErrorSimulated = 1;
constexpr int kErrorNotReady = 2;
constexpr int kErrorNoView = 3;

}  // namespace

// Empty text means no simulated failure, while an unknown word gives nothing, so the caller can
// tell a mistake from an unset value.
std::optional<HouseAdFailure> ParseHouseAdFailure(std::string_view value) {
    if (value.empty()) return HouseAdFailure::None;
    if (value == "load") return HouseAdFailure::Load;
    if (value == "display") return HouseAdFailure::Display;
    return std::nullopt;
}

HouseAdProvider::HouseAdProvider(HouseAdSettings settingsIn, engine::DebugLog& log) : settings(settingsIn), log_(log) {}

HouseAdProvider::~HouseAdProvider() = default;

void HouseAdProvider::LoadAds(int flags) {
    // Rewarded ads, cross-promotion and banners are never ready, so only the interstitial flag loads.
    if (!settings.adsOn || (flags & AdLoadFlags::kInterstitial) == 0) return;
    // One load at a time, and one loaded ad at a time.
    if (loading_ || loaded_) return;
    loading_ = true;
    loadLeft_ = settings.loadSeconds;
    Verbose("ads: loading a house interstitial");
}

bool HouseAdProvider::IsReady(AdKind kind) const {
    // A new ad can load while one is up, since Show clears loaded_; showing_ then keeps a second
    // from opening over the first.
    return settings.adsOn && kind == AdKind::Interstitial && loaded_ && !showing_;
}

void HouseAdProvider::Show(AdKind kind, std::string_view placement, int level, const AdShowData* additionalData) {
    (void)placement;
    (void)level;
    (void)additionalData;
    if (!IsReady(kind)) {
        Post(AdEventType::DisplayFailed, kErrorNotReady, "no ad of this kind is ready");
        return;
    }
    if (view_ == nullptr) {
        Post(AdEventType::DisplayFailed, kErrorNoView, "no card to show the ad on");
        return;
    }
    if (settings.failure == HouseAdFailure::Display) {
        // The ad was never seen: it stays loaded for the next try.
        log_.Write("ads: the house interstitial failed to display (TARVOKAN_AD_FAIL=display)");
        Post(AdEventType::DisplayFailed, kErrorSimulated, "simulated display failure");
        return;
    }
    // Both flags change before Open, because OnViewClosed ignores a close while showing_ is false
    // and would drop one raised from inside Open.
    loaded_ = false;
    showing_ = true;
    view_->Open();
    Verbose("ads: house interstitial shown");
    Post(AdEventType::Displayed, 0, "");
}

void HouseAdProvider::ShowRewarded(std::string_view placement, std::optional<int> level,
                                   const AdShowData* additionalData) {
    (void)placement;
    (void)level;
    (void)additionalData;
    Verbose("ads: the desktop has no rewarded ads");
}

void HouseAdProvider::ShowBanner(std::string_view placement, std::optional<int> level,
                                 const AdShowData* additionalData) {
    (void)placement;
    (void)level;
    (void)additionalData;
    Verbose("ads: the desktop has no banners");
}

void HouseAdProvider::SetSdkKey(std::string_view key) { hasSdkKey_ = !key.empty(); }

void HouseAdProvider::SetUserId(std::string_view userId) { userId_.assign(userId.data(), userId.size()); }

void HouseAdProvider::SetVerboseLogging(bool verbose) { verbose_ = verbose; }

void HouseAdProvider::InitializeSdk() {
    sdkInitialized_ = true;
    Verbose(userId_.empty() ? "ads: mediation SDK initialised without a user id; house interstitials only"
                            : "ads: mediation SDK initialised with the user id set; house interstitials only");
}

void HouseAdProvider::Update(float deltaTime) {
    if (loading_) {
        // With 1 second to wait and frames of 0.25 seconds, the load ends in the fourth Update.
        loadLeft_ -= deltaTime;
        if (loadLeft_ <= 0.0f) {
            // Cleared for either outcome: after a failure LoadAds would otherwise return at once
            // and no ad could load again.
            loading_ = false;
            if (settings.failure == HouseAdFailure::Load) {
                log_.Write("ads: the house interstitial failed to load (TARVOKAN_AD_FAIL=load)");
                Post(AdEventType::LoadFailed, kErrorSimulated, "simulated load failure");
            } else {
                loaded_ = true;
                Verbose("ads: house interstitial loaded");
                Post(AdEventType::Loaded, 0, "");
            }
        }
    }
    // Delivered last, so a load that ends in this call is announced in the same call.
    queue_.Deliver(events);
}

void HouseAdProvider::AttachView(AdView* view) {
    // Attaching the same view again must not reset showing_, or the close of an ad still up would
    // post no Hidden event.
    if (view == view_) return;
    viewClosed_.Reset();
    // A card that goes away while it is up takes its ad with it: the scene it was in is ending.
    showing_ = false;
    view_ = view;
    if (view_ != nullptr) viewClosed_ = view_->onClosed.Subscribe([this] { OnViewClosed(); });
}

void HouseAdProvider::OnViewClosed() {
    if (!showing_) return;
    showing_ = false;
    Verbose("ads: house interstitial closed");
    Post(AdEventType::Hidden, 0, "");
}

void HouseAdProvider::Post(AdEventType type, int errorCode, std::string_view message) {
    // The info holds views, not copies, so the message must outlive its stay in the queue; the
    // callers pass string literals.
    const AdEventInfo info{kAdUnitId, AdKind::Interstitial, errorCode, message};
    if (!queue_.Push(type, info)) log_.Write("ads: too many ad events at once; one was dropped");
}

void HouseAdProvider::Verbose(std::string_view line) {
    if (verbose_) log_.Write(line);
}

}  // namespace tarvokan
