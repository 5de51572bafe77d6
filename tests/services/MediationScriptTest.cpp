#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ScratchDirectory.h"
#include "harness/TestGame.h"
#include "services/DeviceId.h"
#include "services/MediationScript.h"
#include "services/ScriptedAdProvider.h"

namespace tarvokan {
namespace {

using harness::TestGame;
using testing::ScriptedAdProvider;

constexpr const char* kRawMachineId = "6b1d0c3e9a8f47d2b5c4e3f2a1908776";

// 86 characters of the allowed kinds, with a run in the middle that no other text of the game has.
std::string WellFormedKey() {
    std::string key = "Zq7-Xv_9";
    while (key.size() < 86) key += static_cast<char>('a' + key.size() % 26);
    key.replace(40, 8, "K3y-SeCr");
    return key;
}

MediationScript& Mediation(TestGame& game) {
    return *game.scene().world->FindChild("Services")->GetComponent<MediationScript>();
}

TEST(Mediation, StartsTheSdkInOrderOnlyWithAWellFormedKey) {
    const std::string key = WellFormedKey();
    ASSERT_EQ(key.size(), 86u);
    struct Case {
        const char* what;
        std::string key;
        bool starts;
    };
    std::string withBang = key;
    withBang[10] = '!';
    std::string withSpace = key;
    withSpace[20] = ' ';
    const Case cases[] = {
        {"none", "", false},
        {"well formed", key, true},
        {"one short", key.substr(0, 85), false},
        {"one long", key + "a", false},
        {"a stray mark", withBang, false},
        {"a space", withSpace, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedAdProvider provider;
        TestGame game;
        game.ads = &provider;
        game.settings.adSdkKey = c.key;
        game.deviceId = "0123456789abcdef0123456789abcdef";
        game.Start();
        EXPECT_EQ(Mediation(game).IsStarted(), c.starts);
        if (c.starts) {
            EXPECT_EQ(provider.sdkCalls,
                      (std::vector<std::string>{"SetSdkKey", "SetUserId", "SetVerboseLogging(on)", "InitializeSdk"}));
            EXPECT_EQ(provider.sdkKey, c.key);
            EXPECT_EQ(provider.userId, game.deviceId);
        } else {
            EXPECT_TRUE(provider.sdkCalls.empty());
            EXPECT_TRUE(game.log.Contains("no ad SDK key configured; mediation not started"));
        }
        for (const std::string& line : game.log.Lines()) EXPECT_EQ(line.find("K3y-SeCr"), std::string::npos) << line;
    }
}

std::set<std::string> SavedKeys(const TestGame& game) {
    std::set<std::string> keys;
    for (const auto& [name, value] : game.store.Values()) keys.insert(name);
    return keys;
}

// The whole way from the machine id to a shown ad: the key and the raw id stay out of everything the
// game writes, while the SDK gets the key and the hashed id.
TEST(Mediation, NeitherTheKeyNorTheRawMachineIdReachesTheLogTheSaveOrTheAnalytics) {
    test::ScratchDirectory scratch;
    const std::string key = WellFormedKey();
    const auto play = [](TestGame& game) {
        game.Start();
        game.RunSeconds(61.0f);
        game.RunSeconds(2.0f);
        game.Tap("adCard.closeButton");
        game.RunSeconds(1.0f);
        game.scene().OnApplicationQuit();
    };
    TestGame keyed;
    keyed.settings.adSdkKey = key;
    keyed.deviceId =
        ResolveDeviceId(MachineIdText(std::string(kRawMachineId) + "\n"), scratch.Path() / "device-id", keyed.log);
    play(keyed);
    const HouseAdProvider& house = keyed.houseAds();
    EXPECT_TRUE(house.HasSdkKey());
    EXPECT_TRUE(house.IsSdkInitialized());
    EXPECT_EQ(house.UserId(), keyed.deviceId);
    EXPECT_EQ(house.UserId().size(), 32u);
    EXPECT_NE(house.UserId(), kRawMachineId);
    // Verbose: the SDK's own lines went to the debug log, an ad among them.
    EXPECT_TRUE(keyed.log.Contains("ads: house interstitial shown"));
    EXPECT_TRUE(keyed.log.Contains("ads: house interstitial closed"));

    for (const std::string& line : keyed.log.Lines()) {
        EXPECT_EQ(line.find(key), std::string::npos) << line;
        EXPECT_EQ(line.find("K3y-SeCr"), std::string::npos) << line;
        EXPECT_EQ(line.find(kRawMachineId), std::string::npos) << line;
    }
    for (const AnalyticsRecord& record : keyed.analytics.records) {
        EXPECT_EQ(record.fields.find("K3y-SeCr"), std::string::npos) << record.fields;
        EXPECT_EQ(record.fields.find(kRawMachineId), std::string::npos) << record.fields;
    }
    // The save holds exactly the keys a game without any ad SDK key holds.
    TestGame keyless;
    play(keyless);
    EXPECT_EQ(SavedKeys(keyed), SavedKeys(keyless));
}

}  // namespace
}  // namespace tarvokan
