// The house interstitial as the player meets it: the real provider, the real card, the real menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameplayManager.h"
#include "dinosaurs/TestSupport.h"
#include "economy/ResourceManager.h"
#include "engine/AllocationCounter.h"
#include "engine/Key.h"
#include "gyms/Gym.h"
#include "gyms/GymManager.h"
#include "harness/TestGame.h"
#include "services/AdCardUI.h"
#include "services/AdManager.h"

namespace tarvokan {
namespace {

using harness::TestGame;
using State = AdManager::State;

constexpr float kTimerTolerance = 0.05f;
// A point of the gym floor that no widget covers.
constexpr glm::vec2 kFloorPoint{540.0f, 820.0f};

int LinesContaining(const engine::DebugLog& log, const std::string& fragment) {
    int count = 0;
    for (const std::string& line : log.Lines()) count += line.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

class HouseCard : public ::testing::Test {
protected:
    void SetUp() override { game.Start(); }
    AdManager& ads() { return *game.scene().adManager; }
    AdCardUI& card() { return *game.scene().widgetPaths.Find("adCard")->GetComponent<AdCardUI>(); }
    // Runs until the card is up, at most `seconds`; false when it never came.
    bool RunUntilShown(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / TestGame::kStep); ++frame) {
            if (card().IsOpen()) return true;
            game.RunFrame();
        }
        return card().IsOpen();
    }
    void OpenMenu() {
        game.Tap("dinoUI.dinoButton");
        game.RunSeconds(0.3f);
    }
    void CloseMenu() {
        game.Tap("dinoUI.backButton");
        game.RunSeconds(0.3f);
    }

    TestGame game;
};

TEST_F(HouseCard, AfterAMinuteInTheGymShowsTheNextTipWithItsDinosaurAndAClosingButtonAfterTwoSeconds) {
    game.RunSeconds(59.9f);
    EXPECT_FALSE(card().IsOpen());
    ASSERT_TRUE(RunUntilShown(0.2f));
    EXPECT_EQ(ads().CurrentState(), State::Showing);

    const AdCardInfo& first = game.content.ads.cards[0];
    EXPECT_EQ(game.TextOf("adCard.titleTMP"), first.title);
    EXPECT_EQ(game.TextOf("adCard.tipTMP"), first.tip);
    const auto& roster = game.content.dinosaurs.dinosaurs;
    const auto info = std::find_if(roster.begin(), roster.end(),
                                   [&](const DinoInfo& dino) { return dino.dinoType == first.dinoType; });
    ASSERT_NE(info, roster.end());
    EXPECT_EQ(card().background->color,
              game.content.dinosaurs.rarityColours[static_cast<std::size_t>(info->dinoRarity)].background);
    EXPECT_TRUE(game.Widget("adCard.dinoImage.part0").ActiveSelf());

    game.RunSeconds(1.0f);
    EXPECT_FALSE(card().IsCloseButtonShown());
    EXPECT_NEAR(card().closeRing->fillAmount, 0.5f, 0.05f);
    game.RunSeconds(1.05f);
    EXPECT_TRUE(card().IsCloseButtonShown());

    game.Tap("adCard.closeButton");
    EXPECT_FALSE(card().IsOpen());
    game.RunFrame();
    EXPECT_EQ(ads().CurrentState(), State::Counting);
    EXPECT_LT(ads().adTimer, 0.1f);
    // The next ad needs a full minute again, and brings the next card of the rotation.
    game.RunSeconds(59.7f);
    EXPECT_FALSE(card().IsOpen());
    ASSERT_TRUE(RunUntilShown(0.4f));
    EXPECT_EQ(game.TextOf("adCard.titleTMP"), game.content.ads.cards[1].title);
}

TEST_F(HouseCard, TakesEveryTapWhileItIsUp) {
    game.scene().resourceManager->AddResources(ResourceGroup(1e6, 1e6));
    // Past the load, then close to the minute.
    game.RunSeconds(HouseAdSettings::kDefaultLoadSeconds + 0.1f);
    ads().adTimer = 59.9f;
    ASSERT_TRUE(RunUntilShown(1.0f));
    Gym& income = *game.scene().gymManager->incomeGym;
    const int level = income.GetGymLevel();
    GameplayManager& gameplay = *game.scene().gameplayManager;

    game.Tap("incomeGymUI.gymButton");
    game.TapAt(kFloorPoint);
    game.Tap("dinoUI.dinoButton");
    game.RunSeconds(0.3f);
    EXPECT_EQ(income.GetGymLevel(), level);
    EXPECT_FALSE(game.scene().gymManager->isDoubleSpeeding);
    EXPECT_FALSE(gameplay.isDinoMenuActive);
    EXPECT_TRUE(game.scene().uiEvents->IsMouseOverUI());

    // The same taps work once it is closed.
    game.RunSeconds(2.0f);
    game.Tap("adCard.closeButton");
    game.Tap("incomeGymUI.gymButton");
    EXPECT_EQ(income.GetGymLevel(), level + 1);
    game.Tap("dinoUI.dinoButton");
    EXPECT_TRUE(gameplay.isDinoMenuActive);
}

// With the menu open when the minute ends no ad is shown; closing the menu back to the gym shows the
// ready one at once, but only once the timer has reached 58.
TEST_F(HouseCard, WaitsForTheMenuToCloseAndShowsAtOnceFrom58) {
    struct Case {
        float closeAt;  // seconds of play
        bool showsOnClose;
    };
    for (const Case c : {Case{30.0f, false}, Case{65.0f, true}}) {
        SCOPED_TRACE(c.closeAt);
        TestGame fresh;
        fresh.Start();
        AdManager& manager = *fresh.scene().adManager;
        AdCardUI& view = *fresh.scene().widgetPaths.Find("adCard")->GetComponent<AdCardUI>();
        fresh.RunSeconds(10.0f);
        fresh.Tap("dinoUI.dinoButton");
        fresh.RunSeconds(c.closeAt - 10.0f);
        EXPECT_FALSE(view.IsOpen());
        if (c.closeAt > 60.0f) {
            EXPECT_EQ(manager.CurrentState(), State::Retrying);
        }
        fresh.Tap("dinoUI.backButton");
        fresh.RunSeconds(0.3f);
        EXPECT_EQ(view.IsOpen(), c.showsOnClose);
    }
}

// The other two returns to the gym, played through the real screens: the minute ends while the egg
// or the battle is up, and the ad comes the moment the player is back.
TEST(HouseCardReturns, FromAHatchedEggOrABattleShowTheWaitingAdAtOnce) {
    struct Case {
        const char* what;
        bool startsOnTheEgg;
        void (*playUntilTheReturn)(TestGame&);
    };
    const Case cases[] = {
        {"a hatched egg", true, [](TestGame& game) { tarvokan::testing::HatchOpenEgg(game); }},
        {"a battle", false,
         [](TestGame& game) {
             game.Tap("dinoUI.dinoButton");
             game.RunSeconds(0.8f);
             game.Tap("dinoUI.dinoSelectUIs.0.battleButton");
             game.RunSeconds(1.5f);
             game.PressKey(engine::Key::B);
             game.RunSeconds(3.0f);
             game.Tap("battleUI.battleCompleteUI.continueButton");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame game;
        game.content.dinosaurs.startup.isSkippingEgg = !c.startsOnTheEgg;
        game.Start();
        game.RunSeconds(HouseAdSettings::kDefaultLoadSeconds + 0.1f);
        AdManager& ads = *game.scene().adManager;
        const AdCardUI& view = *game.scene().widgetPaths.Find("adCard")->GetComponent<AdCardUI>();
        // The minute ends a moment into the egg or the battle.
        ads.adTimer = 59.0f;
        c.playUntilTheReturn(game);
        EXPECT_TRUE(view.IsOpen());
        EXPECT_EQ(ads.CurrentState(), State::Showing);
    }
}

TEST(HouseCardSettings, WithAdsOffNoneShowsAndTheTimerKeepsRetrying) {
    TestGame game;
    game.houseAdSettings.adsOn = false;
    game.Start();
    const AdCardUI& view = *game.scene().widgetPaths.Find("adCard")->GetComponent<AdCardUI>();
    for (int second = 0; second < 130; ++second) {
        game.RunSeconds(1.0f);
        ASSERT_FALSE(view.IsOpen()) << second;
    }
    const AdManager& ads = *game.scene().adManager;
    EXPECT_EQ(ads.CurrentState(), State::Retrying);
    EXPECT_GE(ads.adTimer, 58.0f);
    EXPECT_LT(ads.adTimer, 60.0f);
}

// Each failure the provider can be told to have puts the timer at 58; the next attempt comes two seconds
// later and fails the same way.
TEST(HouseCardSettings, EachFailureModePutsTheTimerAt58AndTriesAgainTwoSecondsLater) {
    struct Case {
        HouseAdFailure failure;
        const char* logged;
        float firstFailure;  // seconds of play
    };
    const Case cases[] = {
        {HouseAdFailure::Load, "failed to load", HouseAdSettings::kDefaultLoadSeconds},
        {HouseAdFailure::Display, "failed to display", AdManager::kInterstitialInterval},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        TestGame game;
        game.houseAdSettings.failure = c.failure;
        game.Start();
        const AdManager& ads = *game.scene().adManager;
        game.RunSeconds(c.firstFailure - 0.1f);
        EXPECT_EQ(LinesContaining(game.log, c.logged), 0);
        game.RunSeconds(0.15f);
        EXPECT_EQ(LinesContaining(game.log, c.logged), 1);
        EXPECT_NEAR(ads.adTimer, AdManager::kTimeAfterFailure, kTimerTolerance);
        EXPECT_EQ(ads.CurrentState(), State::Counting);
        // Two seconds later the check runs again: a retry for the load, another show for the display.
        game.RunSeconds(1.9f);
        EXPECT_EQ(ads.CurrentState(), State::Counting);
        game.RunSeconds(0.2f);
        if (c.failure == HouseAdFailure::Load) {
            EXPECT_EQ(ads.CurrentState(), State::Retrying);
        } else {
            EXPECT_EQ(LinesContaining(game.log, c.logged), 2);
        }
        EXPECT_NEAR(ads.adTimer, AdManager::kTimeAfterFailure, 0.2f);
        const AdCardUI& view = *game.scene().widgetPaths.Find("adCard")->GetComponent<AdCardUI>();
        EXPECT_FALSE(view.IsOpen());
    }
}

TEST(HouseCardFrames, CountingAndRetryingAllocateNothing) {
    for (const bool adsOn : {true, false}) {
        SCOPED_TRACE(adsOn ? "counting" : "retrying");
        TestGame game;
        game.houseAdSettings.adsOn = adsOn;
        game.Start();
        game.RunSeconds(adsOn ? 5.0f : 64.0f);
        ASSERT_EQ(game.scene().adManager->CurrentState(), adsOn ? State::Counting : State::Retrying);
        tarvokan::testing::AllocationScope scope;
        game.RunSeconds(adsOn ? 50.0f : 10.0f);
        EXPECT_EQ(scope.Allocations(), 0);
    }
}

}  // namespace
}  // namespace tarvokan
