/*
 * Checks the dinosaur roster in a running game: which entries are owned, when an egg becomes
 * ready, and what hatching, prestige and income do to the rest of the game. The tests change the
 * content tables or seed the store before Start, because the roster is built and loaded there.
 * After that they act through the roster's own calls, through keys or by letting time pass. The
 * results are read from the dinosaurs, the store and the UI, which have to agree.
 */
#include <gtest/gtest.h>

#include "battles/BattleManager.h"
#include "core/GameplayManager.h"
#include "dinosaurs/DinoUI.h"
#include "dinosaurs/TestSupport.h"
#include "economy/ResourceManager.h"
#include "economy/ResourceUI.h"
#include "gyms/ExperienceUI.h"
#include "services/ReviewPrompt.h"
#include "ui/UIManager.h"

namespace tarvokan {
namespace {

using harness::TestGame;
using testing::Roster;
using testing::SetFlatGymValues;
using testing::SetPlainKind;
using testing::StoreOwned;

TEST(DinoRoster, AFreshSaveStartsInTheGymWithTheFirstDinosaurOwned) {
    TestGame game;
    game.Start();
    Scene& scene = game.scene();
    DinoManager& roster = *scene.dinoManager;
    // Fatal, because the loop below indexes all ten entries.
    ASSERT_EQ(roster.availableDinosaurs.size(), 10u);
    EXPECT_TRUE(Roster(game, 0).isUnlocked);
    EXPECT_TRUE(Roster(game, 0).Owner().ActiveInHierarchy());
    EXPECT_EQ(Roster(game, 0).inWorldLevelTMP->text, "Lvl. 1");
    for (std::size_t i = 1; i < 10; ++i) {
        EXPECT_FALSE(Roster(game, i).isUnlocked) << i;
        EXPECT_FALSE(Roster(game, i).Owner().ActiveInHierarchy()) << i;
        EXPECT_FALSE(Roster(game, i).isReadyToHatch) << i;
    }
    EXPECT_FALSE(scene.gameplayManager->isEggActive);
    EXPECT_TRUE(scene.gameplayManager->mainCam->enabled);
    EXPECT_TRUE(scene.uiManager->gymCanvas->enabled);
    EXPECT_EQ(roster.numEggsHatched, 1);
    // Nothing has asked for a save yet: the hatch itself writes the count.
    EXPECT_EQ(game.store.GetInt("numEggsHatched", -1), 1);
    EXPECT_FALSE(roster.CheckEggHatchStatus());

    // A restart loads the same dinosaur instead of hatching another.
    game.Restart(game.clock.UtcNow());
    EXPECT_EQ(game.scene().dinoManager->numEggsHatched, 1);
    EXPECT_TRUE(Roster(game, 0).isUnlocked);
}

// The first roster entry whose unlock kind is `type`.
std::size_t FirstOfKind(const TestGame& game, UnlockType type) {
    // Reads the content table and not the live roster, so it can be called before Start.
    const auto& dinosaurs = game.content.dinosaurs.dinosaurs;
    for (std::size_t i = 0; i < dinosaurs.size(); ++i) {
        // Entry 0 is the starter, owned from the first start, and can never wait to hatch.
        // Skipping it also frees index 0 to mean that no entry was found.
        if (i > 0 && dinosaurs[i].unlockType == type) return i;
    }
    return 0;
}

TEST(DinoRoster, EachCounterReadiesOnlyItsOwnKindAtItsThreshold) {
    for (const UnlockType kind : kAllUnlockTypes) {
        SCOPED_TRACE(std::string(UnlockTypeName(kind)));
        // A new game for each kind, since marks left by one counter would spoil the check on the
        // next.
        TestGame game;
        game.Start();
        DinoManager& roster = *game.scene().dinoManager;
        const std::size_t index = FirstOfKind(game, kind);
        ASSERT_GT(index, 0u);
        const int threshold = Roster(game, index).dinoInfo.unlockValue;
        // Reports a counter directly to the roster, without playing up to it. The value is the new
        // total and not an increase.
        const auto raise = [&](int value) {
            switch (kind) {
            case UnlockType::GymLevel: roster.GymLeveled(value); break;
            case UnlockType::PlayTime: roster.TimePlayed(value); break;
            case UnlockType::BattlesWon: roster.BattleWon(value); break;
            }
        };
        // One below the threshold must not ready the egg and the threshold itself must, so the
        // comparison includes equality.
        raise(threshold - 1);
        EXPECT_FALSE(Roster(game, index).isReadyToHatch);
        EXPECT_FALSE(game.scene().uiManager->dinoUI->eggReadyGO->ActiveSelf());
        raise(threshold);
        EXPECT_TRUE(Roster(game, index).isReadyToHatch);
        EXPECT_TRUE(roster.CheckEggHatchStatus());
        EXPECT_TRUE(game.scene().uiManager->dinoUI->eggReadyGO->ActiveSelf());
        for (Dinosaur* other : roster.availableDinosaurs) {
            // Other entries of the same kind with an equal or lower threshold are rightly ready
            // too. Entries of the other kinds and those already owned must not be.
            const bool shouldBeReady = other->dinoInfo.unlockType == kind && other->dinoInfo.unlockValue <= threshold &&
                                       !other->isUnlocked;
            EXPECT_EQ(other->isReadyToHatch, shouldBeReady) << other->dinoInfo.dinoName;
        }
    }
}

TEST(DinoRoster, TheThirtiethMinuteCountedReadiesAThirtyMinuteEgg) {
    TestGame game;
    const std::size_t index = FirstOfKind(game, UnlockType::PlayTime);
    game.content.dinosaurs.dinosaurs[index].unlockValue = 30;
    // Starts at 1770 seconds. After 29 more the total is 1799, still in minute 29; after another 2
    // it is 1801, past the 1800 that make 30 minutes.
    game.store.SetFloat("totalPlayTime", 29.5f * 60.0f);
    game.Start();
    EXPECT_FALSE(Roster(game, index).isReadyToHatch);
    game.RunSeconds(29.0f);
    EXPECT_FALSE(Roster(game, index).isReadyToHatch);
    game.RunSeconds(2.0f);
    EXPECT_EQ(game.scene().gameplayManager->numMinutesPlayed, 30);
    EXPECT_TRUE(Roster(game, index).isReadyToHatch);
}

TEST(DinoRoster, ReadyMarksReturnAfterARestart) {
    TestGame game;
    const std::size_t index = FirstOfKind(game, UnlockType::BattlesWon);
    // Seeds the count exactly at the threshold, so the mark has to appear from loading alone, with
    // no battle won in this run.
    game.store.SetInt("battlesWon", game.content.dinosaurs.dinosaurs[index].unlockValue);
    game.Start();
    EXPECT_TRUE(Roster(game, index).isReadyToHatch);
    game.scene().OnApplicationQuit();
    // The mark and the badge in the dinosaur UI have to be there straight after loading.
    game.Restart(game.clock.UtcNow());
    EXPECT_TRUE(Roster(game, index).isReadyToHatch);
    EXPECT_TRUE(game.scene().uiManager->dinoUI->eggReadyGO->ActiveSelf());
}

TEST(DinoRoster, OnlyTheThirdSixthAndNinthEntriesAskForAReview) {
    for (std::size_t index = 0; index < 10; ++index) {
        SCOPED_TRACE(index);
        TestGame game;
        game.Start();
        // For index 0 this changes nothing, as the starter is already owned. The other nine really
        // hatch.
        game.scene().dinoManager->SpawnDinosaur(Roster(game, index).dinoInfo.dinoType);
        EXPECT_TRUE(Roster(game, index).isUnlocked);
        // Gives the prompt time to appear before its state is read.
        game.RunSeconds(3.6f);
        EXPECT_EQ(game.scene().reviewPrompt->IsShowing(), index == 2 || index == 5 || index == 8);
    }
}

TEST(DinoRoster, SpawningAnOwnedOrAbsentKindDoesNothing) {
    TestGame game;
    // Cuts the roster to its first three entries so that TRexTwo is absent from it.
    game.content.dinosaurs.dinosaurs.resize(3);
    game.Start();
    DinoManager& roster = *game.scene().dinoManager;
    roster.SpawnDinosaur(Roster(game, 0).dinoInfo.dinoType);
    roster.SpawnDinosaur(DinoType::TRexTwo);
    roster.SpawnEgg(DinoType::TRexTwo, false);
    // The one hatch is the starter's, so none of the three calls above counted.
    EXPECT_EQ(roster.numEggsHatched, 1);
    EXPECT_FALSE(roster.CanPrestige());
}

TEST(DinoRoster, PrestigeAllPrestigesExactlyThoseAtTheirMaximum) {
    TestGame game;
    const auto& kinds = game.content.dinosaurs.dinosaurs;
    // Levels 9, 3 and 9: the first and third entries are at their maximum and the second is not.
    StoreOwned(game.store, kinds[0].dinoType, 9);
    StoreOwned(game.store, kinds[1].dinoType, 3);
    StoreOwned(game.store, kinds[2].dinoType, 9);
    game.Start();
    DinoManager& roster = *game.scene().dinoManager;
    EXPECT_TRUE(roster.CanPrestige());
    EXPECT_EQ(game.scene().uiManager->dinoUI->NumReadyToPrestige(), 2);
    roster.PrestigeAllDinosaurs();
    EXPECT_EQ(Roster(game, 0).numPrestiges, 1);
    EXPECT_EQ(Roster(game, 1).numPrestiges, 0);
    // The one below its maximum keeps its level, while those that prestige drop back to 0.
    EXPECT_EQ(Roster(game, 1).currentLevel, 3);
    EXPECT_EQ(Roster(game, 2).numPrestiges, 1);
    EXPECT_EQ(Roster(game, 2).currentLevel, 0);
    EXPECT_FALSE(roster.CanPrestige());
    // The UI's count has to follow the roster without a restart.
    EXPECT_EQ(game.scene().uiManager->dinoUI->NumReadyToPrestige(), 0);
}

TEST(DinoRoster, IncomeIsTheSumOfTheOwnedAndIsShownOnTheHudAndTheBar) {
    TestGame game;
    SetFlatGymValues(game.content, 10, 5, 5, 1);
    SetPlainKind(game.content, 0);
    SetPlainKind(game.content, 1);
    game.content.dinosaurs.dinosaurs[0].baseStatScaling.incomeScaling = 3.0f;
    game.content.dinosaurs.dinosaurs[1].baseStatScaling.incomeScaling = 5.0f;
    game.content.dinosaurs.dinosaurs[2].baseStatScaling.incomeScaling = 7.0f;
    // Makes the second entry owned besides the starter, giving 3 + 5 = 8. The third, worth 7,
    // stays unowned; a sum of 15 would mean it was counted.
    StoreOwned(game.store, game.content.dinosaurs.dinosaurs[1].dinoType, 0);
    game.Start();
    DinoManager& roster = *game.scene().dinoManager;
    EXPECT_EQ(roster.currentIncome, 8.0);
    EXPECT_EQ(game.TextOf("resourceUI.goldIncomeTMP"), "+8");
    EXPECT_EQ(game.scene().uiManager->experienceUI->incomeTMP->text, "+8");
    // The fill pays it.
    const double before = game.scene().resourceManager->goldStash;
    // Long enough for one fill of the bar and too short for two, so exactly one payment of 8
    // arrives.
    game.RunSeconds(5.1f);
    EXPECT_EQ(game.scene().resourceManager->goldStash, before + 8.0);
}

TEST(DinoRoster, EggKeysHatchOnlyUnownedEntriesOfTheRoster) {
    TestGame game;
    game.content.dinosaurs.startup.allowEggCheat = true;
    game.content.dinosaurs.dinosaurs.resize(3);
    game.Start();
    DinoManager& roster = *game.scene().dinoManager;
    game.PressKey(engine::Key::Num1);
    // The number keys count from 1. Num1 stands for the starter, already owned, and Num4 points
    // past the roster of three, so neither hatches anything.
    game.PressKey(engine::Key::Num4);
    EXPECT_EQ(roster.numEggsHatched, 1);
    game.PressKey(engine::Key::Num3);
    // The key opens the egg; the dinosaur is owned once it has hatched and the player continues.
    EXPECT_TRUE(game.scene().gameplayManager->isEggActive);
    EXPECT_FALSE(Roster(game, 2).isUnlocked);
    // Plays the opened egg through to the end, after which the dinosaur is owned and the count
    // rises from 1 to 2.
    testing::HatchOpenEgg(game);
    EXPECT_TRUE(Roster(game, 2).isUnlocked);
    EXPECT_EQ(roster.numEggsHatched, 2);
    EXPECT_FALSE(game.scene().gameplayManager->isEggActive);

    // A second game that leaves allowEggCheat as the content has it; here the key must not bring a
    // dinosaur.
    TestGame locked;
    locked.Start();
    locked.PressKey(engine::Key::Num2);
    EXPECT_FALSE(Roster(locked, 1).isUnlocked);
}

}  // namespace
}  // namespace tarvokan
