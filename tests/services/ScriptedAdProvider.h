#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "services/AdProvider.h"

namespace tarvokan::testing {

// An ad provider under a test's control: a kind is ready when the test says so, every call is
// recorded, and the events the test posts wait in the real queue for the next frame, as a platform's do.
class ScriptedAdProvider final : public AdProvider {
public:
    struct ShowCall {
        AdKind kind = AdKind::Interstitial;
        std::string placement;
        std::optional<int> level;
        bool hasAdditionalData = false;
    };

    void LoadAds(int flags) override {
        loads.push_back(flags);
        if (failLoadsAtOnce) Post(AdEventType::LoadFailed);
    }
    bool IsReady(AdKind kind) const override { return ready[static_cast<std::size_t>(kind)]; }
    void Show(AdKind kind, std::string_view placement, int level, const AdShowData* data) override {
        shows.push_back({kind, std::string(placement), level, data != nullptr});
    }
    void ShowRewarded(std::string_view placement, std::optional<int> level, const AdShowData* data) override {
        shows.push_back({AdKind::Rewarded, std::string(placement), level, data != nullptr});
    }
    void ShowBanner(std::string_view placement, std::optional<int> level, const AdShowData* data) override {
        shows.push_back({AdKind::Banner, std::string(placement), level, data != nullptr});
    }
    void SetSdkKey(std::string_view key) override {
        sdkCalls.push_back("SetSdkKey");
        sdkKey = key;
    }
    void SetUserId(std::string_view id) override {
        sdkCalls.push_back("SetUserId");
        userId = id;
    }
    void SetVerboseLogging(bool on) override {
        sdkCalls.push_back(on ? "SetVerboseLogging(on)" : "SetVerboseLogging(off)");
    }
    void InitializeSdk() override { sdkCalls.push_back("InitializeSdk"); }
    void Update(float) override { queue.Deliver(events); }

    void Post(AdEventType type) { queue.Push(type, AdEventInfo{"scripted", AdKind::Interstitial, 0, ""}); }
    void SetReady(AdKind kind, bool isReady) { ready[static_cast<std::size_t>(kind)] = isReady; }
    int ShowsOf(AdKind kind) const {
        int count = 0;
        for (const ShowCall& call : shows) count += call.kind == kind ? 1 : 0;
        return count;
    }

    std::array<bool, 4> ready{};
    // A provider whose load failures come at once, inside the load call, as some SDKs' do.
    bool failLoadsAtOnce = false;
    std::vector<int> loads;
    std::vector<ShowCall> shows;
    std::vector<std::string> sdkCalls;
    std::string sdkKey;
    std::string userId;
    AdEventQueue queue;
};

}  // namespace tarvokan::testing
