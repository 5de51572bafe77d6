#include <gtest/gtest.h>

#include <limits>

#include "battles/BattleManager.h"
#include "core/GameplayManager.h"
#include "core/SaveKeys.h"
#include "core/SaveLoadManager.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/TestSupport.h"
#include "economy/ResourceManager.h"
#include "gyms/Gym.h"
#include "gyms/GymManager.h"
#include "harness/TestGame.h"

namespace tarvokan {
namespace {

using harness::TestGame;
using tarvokan::testing::Roster;

// Dereferences the parse result unchecked, so pass only well-formed ISO 8601 literals.
engine::UtcTime At(const char* iso) { return *engine::ParseIso8601(iso); }

TEST(SaveLoad, AFirstStartLoadsEveryDefault) {
    TestGame game;
    game.Start();
    Scene& scene = game.scene();
    EXPECT_EQ(scene.resourceManager->goldStash, 0.0);
    EXPECT_EQ(scene.resourceManager->fossilStash, 0.0);
    EXPECT_EQ(scene.resourceManager->GetNumPotions(PotionType::Health), 0);
    EXPECT_EQ(scene.battleManager->battlesWon, 0);
    EXPECT_FLOAT_EQ(scene.gameplayManager->totalPlayTime, 0.0f);
    EXPECT_NEAR(scene.saveLoadManager->LastOfflineSeconds(), 0.0, 0.01);
    EXPECT_TRUE(scene.saveLoadManager->isLoaded);
}

TEST(SaveLoad, OfflineSecondsAreTheTimeBetweenTheSaveAndTheStart) {
    TestGame game(At("2026-12-23T10:00:00.000Z"));
    game.Start();
    game.scene().OnApplicationPause(true);
    game.Restart(At("2026-12-23T12:30:00.000Z"));
    // The pause at 10:00 stamped the save and the restart came at 12:30, so 2.5 hours x 3600 =
    // 9000 seconds.
    EXPECT_DOUBLE_EQ(game.scene().saveLoadManager->LastOfflineSeconds(), 9000.0);
    // A clock set back gives negative seconds, passed on as they are.
    game.scene().OnApplicationPause(true);
    // The second pause stamped 12:30, and starting at 12:00 is 30 minutes before it: -1800
    // seconds.
    game.Restart(At("2026-12-23T12:00:00.000Z"));
    EXPECT_DOUBLE_EQ(game.scene().saveLoadManager->LastOfflineSeconds(), -1800.0);
}

TEST(SaveLoad, AKilledGameIsPaidOnlyTheSecondsSinceItsLastSave) {
    // The last quit was an hour before the start; the start pays that hour, then play goes on until a
    // kill, and the next start comes an hour after the kill.
    struct Case {
        float played;      // seconds of play before the kill
        double lastSave;   // seconds after the start of the last save before it
    };
    for (const Case& c : {Case{3.0f, 0.0}, Case{6.5f, 6.0}, Case{20.0f, 18.0}}) {
        SCOPED_TRACE(c.played);
        TestGame game(At("2026-12-23T10:00:00.000Z"));
        game.store.SetDateTime("savedDateTime", At("2026-12-23T09:00:00.000Z"));
        game.Start();
        game.RunSeconds(c.played);
        game.RestartAfterKill(engine::AddSeconds(game.clock.UtcNow(), 3600.0));
        // One frame's step of slack: a save comes on the first frame at or past its time.
        EXPECT_NEAR(game.scene().saveLoadManager->LastOfflineSeconds(), 3600.0 + c.played - c.lastSave, 0.02);
    }
}

TEST(SaveLoad, ThePeriodicSaveNeverMovesTheStampBack) {
    // Saved under a clock that ran ahead: the periodic saves keep the later time, as every save does.
    TestGame game(At("2026-12-23T10:00:00.000Z"));
    game.store.SetDateTime("savedDateTime", At("2026-12-23T12:00:00.000Z"));
    game.Start();
    game.RunSeconds(13.0f);
    EXPECT_GE(game.store.GetFloat("totalPlayTime", 0.0f), 12.0f);  // saved twice meanwhile
    EXPECT_EQ(game.store.GetDateTime("savedDateTime", {}), At("2026-12-23T12:00:00.000Z"));
}

TEST(SaveLoad, FiveKilledHourlyStartsEarnWhatFiveQuitOnesDo) {
    // Hourly starts of half a minute each on a game with income, ended by a kill or by a quit.
    const auto goldAfterFiveStarts = [](bool killed, double& barGold) {
        TestGame game(At("2026-12-23T10:00:00.000Z"));
        game.store.SetInt("IncomegymLevel", 5);
        game.Start();
        for (int start = 0; start < 5; ++start) {
            game.RunSeconds(30.0f);
            const engine::UtcTime next = engine::AddSeconds(game.clock.UtcNow(), 3600.0);
            if (killed) {
                game.RestartAfterKill(next);
            } else {
                game.Restart(next);
            }
        }
        barGold = game.scene().dinoManager->currentIncome;
        return game.scene().resourceManager->goldStash;
    };
    double barGold = 0.0;
    const double quit = goldAfterFiveStarts(false, barGold);
    const double killed = goldAfterFiveStarts(true, barGold);
    ASSERT_GT(barGold, 0.0);
    EXPECT_GT(quit, 100.0 * barGold);
    EXPECT_NEAR(killed, quit, barGold) << "one bar fill is " << barGold << " gold";
}

TEST(SaveLoad, AGlobalSaveWritesEveryOwnedKeyWithItsType) {
    TestGame game;
    game.content.dinosaurs.startup.skipTutorial = false;  // a skipped tutorial leaves its step alone
    game.Start();
    Scene& scene = game.scene();
    scene.resourceManager->AddResources(ResourceGroup(250.0, 7.0));
    for (const auto& child : scene.world->FindChild("GymScene")->Children()) {
        if (auto* gym = child->GetComponent<Gym>(); gym != nullptr && gym->Type() == GymType::Income) gym->gymLevel = 4;
    }
    scene.OnApplicationPause(true);

    EXPECT_EQ(game.store.GetDouble("goldStash", -1), 250.0);
    EXPECT_EQ(game.store.GetDouble("fossilStash", -1), 7.0);
    EXPECT_EQ(game.store.GetInt("IncomegymLevel", -1), 4);
    EXPECT_EQ(game.store.GetInt("HealthgymLevel", -1), 0);
    EXPECT_EQ(game.store.GetInt("battlesWon", -1), 0);
    EXPECT_EQ(game.store.GetEnum("activeTutorialStep", -1), 0);
    EXPECT_EQ(game.store.GetDateTime("savedDateTime", {}), game.clock.UtcNow());
    // Every key written is a key of the table, with the table's type.
    for (const auto& [key, value] : game.store.Values()) {
        const SaveKeyInfo* info = FindSaveKey(key);
        ASSERT_NE(info, nullptr) << key;
        EXPECT_EQ(info->type, value.type) << key;
    }
    // The thirteen global keys, the first dinosaur's six and the hatch count written when it was spawned.
    EXPECT_EQ(game.store.Values().size(), 20u);
}

TEST(SaveLoad, TheSaveKeyTableNamesEveryGymAndDinosaurKey) {
    // 79 keys in all. The 60 are six keys for each of the ten dinosaurs in the roster, so adding a
    // dinosaur or a key per dinosaur has to change this sum.
    EXPECT_EQ(AllSaveKeys().size(), 7u + 4u + 2u + 60u + 1u + 5u);
    for (const char* key : {"IncomegymLevel", "TRexTwocurrentLevel", "TriceratopsisUnlocked",
                            "BrachiosauruscampaignBattlesCompleted", "isVibrationsDisabled"}) {
        EXPECT_NE(FindSaveKey(key), nullptr) << key;
    }
    // The lookup is case-sensitive: the stored name has a small g, as in IncomegymLevel above, and
    // this spelling must find nothing.
    EXPECT_EQ(FindSaveKey("IncomeGymLevel"), nullptr);
}

TEST(SaveLoad, StashAndLevelsSurviveARestart) {
    TestGame game;
    game.Start();
    game.PressKey(engine::Key::G);
    game.PressKey(engine::Key::F);
    // The quit writes the save that the restart reads; both stashes must come back at exactly 100.
    game.scene().OnApplicationQuit();
    // Less than one training period later, so no offline gold is added.
    game.Restart(At("2026-12-23T10:00:01.000Z"));
    EXPECT_EQ(game.scene().resourceManager->goldStash, 100.0);
    EXPECT_EQ(game.scene().resourceManager->fossilStash, 100.0);
}

TEST(SaveLoad, AClockSetBackNeitherMovesTheSaveTimeBackNorPaysTheDifferenceLater) {
    const engine::UtcTime saved = At("2026-12-23T10:00:00.000Z");
    const engine::UtcTime anHourLater = At("2026-12-23T11:00:00.000Z");
    // The player who sets the clock back a day, starts, quits and sets it right again.
    TestGame game(saved);
    game.Start();
    const double gold = game.scene().resourceManager->goldStash;
    // Starts a full day before the saved time: 24 x 3600 = 86400 seconds, negative.
    game.Restart(At("2026-12-22T10:00:00.000Z"));
    EXPECT_DOUBLE_EQ(game.scene().saveLoadManager->LastOfflineSeconds(), -86400.0);
    EXPECT_EQ(game.scene().resourceManager->goldStash, gold) << "a start behind the save loses nothing";
    game.scene().OnApplicationQuit();
    // The quit happened while the clock stood a day behind, yet the stored time stays at the later
    // of the two. Had it moved back, the next start would count 25 hours, 90000 seconds, instead
    // of the one hour checked below.
    EXPECT_EQ(game.store.GetDateTime("savedDateTime", {}), saved);
    game.Restart(anHourLater);
    EXPECT_DOUBLE_EQ(game.scene().saveLoadManager->LastOfflineSeconds(), 3600.0);

    // Paid exactly what a player away for that one hour is paid.
    TestGame away(saved);
    away.Start();
    away.Restart(anHourLater);
    // Shows that the hour pays something at all. Without this, the equality below would also hold
    // if neither game had been paid.
    EXPECT_GT(away.scene().resourceManager->goldStash, gold);
    EXPECT_EQ(game.scene().resourceManager->goldStash, away.scene().resourceManager->goldStash);
    EXPECT_EQ(Roster(game, 0).currentLevel, Roster(away, 0).currentLevel);
    EXPECT_EQ(Roster(game, 0).currentXP, Roster(away, 0).currentXP);
}

TEST(SaveLoad, CountsLoadedAtTheTopOfAnIntStopAtTheCapWhenTheyNextGrow) {
    // One more win or hatch added to this value in an int would overflow, which is undefined
    // behaviour in C++.
    constexpr int kTop = std::numeric_limits<int>::max();
    TestGame game;
    game.store.SetInt("battlesWon", kTop);
    game.store.SetInt("numEggsHatched", kTop);
    game.Start();
    BattleManager& battle = *game.scene().battleManager;
    DinoManager& roster = *game.scene().dinoManager;
    // The cap is applied on loading already, before anything is counted.
    EXPECT_EQ(battle.battlesWon, kMaxCount);
    EXPECT_EQ(roster.numEggsHatched, kMaxCount);

    // Plays a battle through to its continue button. Afterwards both the count in memory and its
    // stored copy must still be at the cap.
    battle.SetupBattle(Roster(game, 0), true);
    game.RunSeconds(1.05f);
    game.PressKey(engine::Key::B);
    game.RunSeconds(2.6f);
    game.Tap("battleUI.battleCompleteUI.continueButton");
    EXPECT_EQ(battle.battlesWon, kMaxCount);
    EXPECT_EQ(game.store.GetInt("battlesWon", -1), kMaxCount);

    roster.SpawnDinosaur(Roster(game, 1).dinoInfo.dinoType);
    // Proves that the spawn went through, so the unchanged count below comes from the cap and not
    // from a refused spawn.
    ASSERT_TRUE(Roster(game, 1).isUnlocked);
    EXPECT_EQ(roster.numEggsHatched, kMaxCount);
    EXPECT_EQ(game.store.GetInt("numEggsHatched", -1), kMaxCount);
}

TEST(SaveLoad, NegativeCountsReadAsNone) {
    TestGame game;
    // Seeded before Start, because that is when the counts are read.
    for (const char* key : {"battlesWon", "numEggsHatched", "numHealthPotions", "HealthgymLevel"}) {
        game.store.SetInt(key, -3);
    }
    game.Start();
    EXPECT_EQ(game.scene().battleManager->battlesWon, 0);
    // None hatched before, and the starter the harness hatches at the start.
    EXPECT_EQ(game.scene().dinoManager->numEggsHatched, 1);
    EXPECT_EQ(game.scene().resourceManager->GetNumPotions(PotionType::Health), 0);
    EXPECT_EQ(game.scene().gymManager->healthGym->GetGymLevel(), 0);
    EXPECT_EQ(game.scene().gymManager->totalGymUpgrades, 0);
}

TEST(Notifications, LosingFocusSchedulesThreeAndReturningCancelsThem) {
    TestGame game(At("2026-12-23T10:00:00.000Z"));
    game.Start();
    // The three due times below lie 6, 18 and 36 hours after this moment: 10:00 becomes 16:00,
    // then 04:00 and 22:00 on the next day.
    game.scene().OnApplicationFocus(false);

    const std::vector<engine::ScheduledNotification> pending = game.notifications.Pending();
    // Fatal, because the loop below indexes three entries without checking again.
    ASSERT_EQ(pending.size(), 3u);
    struct Expected {
        const char* due;
        const char* subtitle;
        const char* body;
    };
    const Expected expected[] = {
        {"2026-12-23T16:00:00.000Z", "Prestige Time", "Your dinos are ready to prestige!"},
        {"2026-12-24T04:00:00.000Z", "Gym Improvements", "Your gym can be upgraded!"},
        {"2026-12-24T22:00:00.000Z", "Cash Money", "You're sitting on a ton of wealth!"},
    };
    // Matches by position, so the service has to return its list in the order of the due times.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(engine::FormatIso8601(pending[i].due), expected[i].due);
        EXPECT_EQ(pending[i].content.title, "Tarvokan");
        EXPECT_EQ(pending[i].content.subtitle, expected[i].subtitle);
        EXPECT_EQ(pending[i].content.body, expected[i].body);
        EXPECT_EQ(pending[i].content.userInfoString, "OK");
        EXPECT_EQ(pending[i].content.userInfoNumber, 3);
        EXPECT_TRUE(pending[i].content.userInfoBool);
        EXPECT_EQ(pending[i].content.smallIconName, "YOUR_CUSTOM_SMALL_ICON");
        EXPECT_EQ(pending[i].content.largeIconName, "YOUR_CUSTOM_LARGE_ICON");
    }
    // Losing focus saves as well as schedules.
    EXPECT_TRUE(game.store.HasKey("savedDateTime"));

    game.scene().OnApplicationFocus(true);
    EXPECT_TRUE(game.notifications.Pending().empty());
}

TEST(Notifications, PausingSavesButSchedulesNothingAndResumingCancels) {
    TestGame game;
    game.Start();
    const int cancelsAtStart = game.notifications.CancelCount();
    EXPECT_EQ(cancelsAtStart, 1);  // the start cancels what an earlier run left
    game.scene().OnApplicationPause(true);
    EXPECT_TRUE(game.store.HasKey("savedDateTime"));
    EXPECT_TRUE(game.notifications.Pending().empty());
    game.scene().OnApplicationPause(false);
    // Nothing was pending, so an empty list could not show that resuming cancels. The count does,
    // going from 1 to 2.
    EXPECT_EQ(game.notifications.CancelCount(), cancelsAtStart + 1);
}

TEST(Notifications, AServiceThatFailedToInitialiseIsLeftAloneButTheGameStillSaves) {
    TestGame game;
    // Has to come before Start, where the service is first used.
    game.notifications.SetInitializes(false);
    game.Start();
    game.scene().OnApplicationFocus(false);
    game.scene().OnApplicationFocus(true);
    EXPECT_TRUE(game.notifications.Pending().empty());
    // Stays at 0 where a working service has already counted one cancel from the start alone.
    EXPECT_EQ(game.notifications.CancelCount(), 0);
    EXPECT_TRUE(game.store.HasKey("goldStash"));
}

}  // namespace
}  // namespace tarvokan
