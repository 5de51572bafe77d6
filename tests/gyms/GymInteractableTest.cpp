/*
 * Checks how dinosaurs take up, use and put down gym equipment, from one hand-built piece to a
 * whole roster going in and out of the dinosaur menu. The first tests call StartInteract and
 * StopInteract directly on a piece that has every part, so the interactTypes bits alone decide
 * what acts. The later ones run the shipped content and compare the pool's count of active
 * dumbbells, the items in hand and currentInteractable, which have to agree again after menu
 * visits, a prestige, battles and a hatch. The waits are game time, since walking to the equipment
 * and reaching the moment of use take a while.
 */
#include "gyms/GymInteractable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "battles/BattleManager.h"
#include "core/GameplayManager.h"
#include "core/Scene.h"
#include "dinosaurs/DinoManager.h"
#include "dinosaurs/Dinosaur.h"
#include "dinosaurs/TestSupport.h"
#include "engine/Animator.h"
#include "engine/WorldParticles.h"
#include "gyms/GymManager.h"
#include "harness/TestGame.h"

namespace tarvokan {
namespace {

using harness::TestGame;
using Flags = GymInteractable::InteractType;

// A behaviour the equipment can switch on and off.
class Marker final : public engine::Component {
public:
    using Component::Component;
};

// One piece of test equipment with every part it can drive, used by the starter dinosaur.
class GymInteractableTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_.Start();
        game_.RunFrame();
        dino_ = game_.scene().dinoManager->availableDinosaurs.front();
        // The shipped equipment is put down, so only this piece acts.
        dino_->StopUsingEquipment();
        // Without an assignment the starter has no equipment of its own to go back to while the
        // tests run frames. Emptying the slot lets ItemsInHand start from 0.
        dino_->assignedInteractable = nullptr;
        for (const auto& child : dino_->itemSpawnSlot->Children()) game_.scene().pool.Despawn(*child);

        engine::SceneObject& node = game_.scene().world->AddChild<engine::SceneObject>("testEquipment");
        equipment_ = &node.AddComponent<GymInteractable>(game_.scene());
        engine::SceneObject& turn = node.AddChild<engine::SceneObject>("turn");
        // From a yaw of 0, 270 degrees is reached sooner by going to -90, so the sign of the
        // result tells which way the dinosaur turned.
        turn.localEulerAngles = glm::vec3(0.0f, 270.0f, 0.0f);
        equipment_->posAndRotTransform = &turn;
        anim_ = &node.AddComponent<engine::Animator>();
        anim_->AddState("rest", 0.0f);
        anim_->AddState("used", 0.0f);
        // The two triggers lead to different states, so State() shows whether the equipment was
        // last started or stopped.
        anim_->AddTriggerToState("interact", "used");
        anim_->AddTriggerToState("stopInteract", "rest");
        anim_->Start();
        equipment_->objectAnim = anim_;
        particles_ = &node.AddComponent<engine::WorldParticles>(game_.scene().worldParticles);
        equipment_->particleToPlay = particles_;
        toggle_ = &node.AddChild<engine::SceneObject>("shownWhileUsed");
        // The toggled object starts hidden and the script below starts disabled, so a step that
        // ran can be told from one that was skipped.
        toggle_->SetActive(false);
        equipment_->gameObjectToToggle = toggle_;
        equipment_->dinoAnimTriggerName = "lift";
        equipment_->itemToSpawn = "Dumbbell";
        script_ = &node.AddComponent<Marker>();
        script_->SetEnabled(false);
        equipment_->scriptToToggle = script_;
        dino_->dinoAnim->localEulerAngles = glm::vec3(0.0f);
    }

    // Counts active children only, so an inactive object still parented to the slot is not taken
    // for an item in hand.
    int ItemsInHand() const {
        int items = 0;
        for (const auto& child : dino_->itemSpawnSlot->Children()) items += child->ActiveSelf() ? 1 : 0;
        return items;
    }

    TestGame game_;
    Dinosaur* dino_ = nullptr;
    GymInteractable* equipment_ = nullptr;
    engine::Animator* anim_ = nullptr;
    engine::WorldParticles* particles_ = nullptr;
    engine::SceneObject* toggle_ = nullptr;
    Marker* script_ = nullptr;
};

TEST_F(GymInteractableTest, EachStepRunsOnlyForItsOwnBitAndTheTurnAlwaysRuns) {
    struct Case {
        std::uint32_t flags;
        bool animates, particles, shows, dinoAnimates, item, script;
    };
    // Flags::everything by itself drives none of the six steps, while 127, with its lowest seven
    // bits set, drives all six. The named value must therefore not be used as a mask of all steps.
    const Case cases[] = {
        {Flags::objectAnimation | Flags::particle, true, true, false, false, false, false},
        {Flags::everything, false, false, false, false, false, false},
        {127, true, true, true, true, true, true},
        {Flags::gameObjectToggle | Flags::scriptToToggle, false, false, true, false, false, true},
        {Flags::dinoAnimation | Flags::spawnItemForDino, false, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        equipment_->interactTypes = c.flags;
        equipment_->StartInteract(*dino_);
        // The turn is spread over kTurnSeconds; the small extra lets it finish before the angle is
        // read.
        game_.RunSeconds(GymInteractable::kTurnSeconds + 0.05f);
        // 270 is reached the short way round: a quarter turn back, not three forward.
        EXPECT_NEAR(dino_->dinoAnim->localEulerAngles.y, -90.0f, 1e-3f);
        EXPECT_EQ(anim_->State() == "used", c.animates);
        EXPECT_EQ(particles_->IsEmitting(), c.particles);
        EXPECT_EQ(toggle_->ActiveSelf(), c.shows);
        EXPECT_EQ(dino_->currentActivity == "lift", c.dinoAnimates);
        EXPECT_EQ(ItemsInHand(), c.item ? 1 : 0);
        EXPECT_EQ(script_->EnabledSelf(), c.script);

        // The same checks follow for all flag sets: a part that was started must be back at rest,
        // and one that was not must have stayed there.
        equipment_->StopInteract(*dino_);
        EXPECT_EQ(anim_->State(), "rest");
        EXPECT_FALSE(particles_->IsEmitting());
        EXPECT_FALSE(toggle_->ActiveSelf());
        EXPECT_EQ(ItemsInHand(), 0);
        EXPECT_FALSE(script_->EnabledSelf());
        // The dinosaur's own stop trigger is "stopInteract", whatever started it.
        if (c.dinoAnimates) {
            EXPECT_EQ(dino_->currentActivity, "");
        }
        // Left at -90, the yaw would already match in the next case, and that case would pass
        // without any turn.
        dino_->dinoAnim->localEulerAngles = glm::vec3(0.0f);
    }
}

TEST_F(GymInteractableTest, AnEmptyItemSpawnsNothingAndAnEmptySlotDespawnsNothing) {
    equipment_->interactTypes = Flags::spawnItemForDino;
    // The spawn bit stays set, so the empty name alone has to prevent the spawn.
    equipment_->itemToSpawn.clear();
    const int before = game_.scene().pool.ActiveCount("Dumbbell");
    equipment_->StartInteract(*dino_);
    EXPECT_EQ(game_.scene().pool.ActiveCount("Dumbbell"), before);
    EXPECT_EQ(ItemsInHand(), 0);

    // Another dinosaur's dumbbell stays where it is when this one stops with nothing in hand.
    equipment_->itemToSpawn = "Dumbbell";
    engine::SceneObject& elsewhere = game_.scene().world->AddChild<engine::SceneObject>("elsewhere");
    // Puts an active dumbbell outside the dinosaur's slot. A stop that looked for the item by name
    // across the pool, and not in the slot, would take this one. The assertion makes sure it
    // really exists, or the comparison below would prove nothing.
    ASSERT_NE(game_.scene().pool.Spawn("Dumbbell", glm::vec3(0.0f), glm::vec3(0.0f), &elsewhere), nullptr);
    const int out = game_.scene().pool.ActiveCount("Dumbbell");
    equipment_->StopInteract(*dino_);
    EXPECT_EQ(game_.scene().pool.ActiveCount("Dumbbell"), out);
}

TEST(GymEquipment, TheMomentOfUseComesOncePerActivitySoHandedItemsNeverPileUp) {
    TestGame game;
    game.Start();
    game.RunFrame();
    Dinosaur& starter = *game.scene().dinoManager->availableDinosaurs.front();
    ASSERT_NE(starter.assignedInteractable, nullptr) << "the content gives the starter the dumbbell";
    game.RunSeconds(10.0f);
    EXPECT_EQ(starter.currentActivity, "lift");
    EXPECT_EQ(game.scene().pool.ActiveCount("Dumbbell"), 1) << "ten seconds of lifting loops, one dumbbell";

    // A battle puts it down; the return to the gym starts the activity again with one dumbbell.
    starter.SetupBattle();
    EXPECT_EQ(game.scene().pool.ActiveCount("Dumbbell"), 0);
    EXPECT_EQ(starter.currentInteractable, nullptr);
    starter.StopBattling();
    game.RunSeconds(5.0f);
    EXPECT_EQ(game.scene().pool.ActiveCount("Dumbbell"), 1);
    // Restarts the activity while a dumbbell is already out. If the old one were left in hand each
    // time, up to six could be active at the end.
    for (int restart = 0; restart < 5; ++restart) {
        starter.SetupInitialDinosaurActivity();
        game.RunSeconds(1.0f);
    }
    EXPECT_EQ(game.scene().pool.ActiveCount("Dumbbell"), 1);
}

// Three dumbbell users and the bag and crystal users beside them, in and out of the dinosaur menu.
class GymEquipmentAndMenu : public ::testing::Test {
protected:
    // Unlocks and content changes come before Start so that the game loads with them. The four
    // types unlocked here and the starter make up the five users asserted at the end, three of
    // them with dumbbells.
    void SetUp() override {
        for (const DinoType type : {DinoType::Pachycephalosaurus, DinoType::TRexTwo, DinoType::Brachiosaurus,
                                    DinoType::Stegosaurus}) {
            game_.store.SetBool(std::string(DinoTypeName(type)) + "isUnlocked", true);
        }
        // The mine cart's user hatches at gym level 3.
        for (DinoInfo& info : game_.content.dinosaurs.dinosaurs) {
            // Fixes the unlock rule in the test itself, so the hatching test knows which level to
            // reach whatever the content says.
            if (info.dinoType != DinoType::Parasaurolophus) continue;
            info.unlockType = UnlockType::GymLevel;
            info.unlockValue = 3;
        }
        game_.Start();
        game_.RunSeconds(kSettleSeconds);
        for (Dinosaur* dino : game_.scene().dinoManager->availableDinosaurs) {
            // Locked dinosaurs may have equipment assigned without using it, so counting them
            // would make users_ too high.
            if (!dino->isUnlocked || dino->assignedInteractable == nullptr) continue;
            ++users_;
            if (dino->assignedInteractable->itemToSpawn == "Dumbbell") lifters_.push_back(dino);
        }
        // A fatal failure in SetUp skips the test body, so no test runs with an empty or short
        // list of lifters, where the loops over them would check too little.
        ASSERT_EQ(lifters_.size(), 3u) << "the content hands the dumbbell to three of these";
        ASSERT_EQ(users_, 5);
    }

    static int InHand(const Dinosaur& dino) {
        int items = 0;
        for (const auto& child : dino.itemSpawnSlot->Children()) items += child->ActiveSelf() ? 1 : 0;
        return items;
    }
    // Looks at the whole roster and not just the expected users, so a dinosaur that should not be
    // at any equipment shows up as one too many.
    int Using() const {
        int using_ = 0;
        for (const Dinosaur* dino : game_.scene().dinoManager->availableDinosaurs) {
            using_ += dino->currentInteractable != nullptr ? 1 : 0;
        }
        return using_;
    }
    // Everyone back at work: one dumbbell in each lifter's hand and none anywhere else.
    void ExpectAtWork() const {
        EXPECT_EQ(Using(), users_);
        EXPECT_EQ(game_.scene().pool.ActiveCount("Dumbbell"), static_cast<int>(lifters_.size()));
        for (const Dinosaur* lifter : lifters_) EXPECT_EQ(InHand(*lifter), 1) << lifter->dinoInfo.dinoName;
    }
    // The pool count covers dumbbells left active anywhere, and the check by hand then names the
    // lifter that kept one.
    void ExpectAway() const {
        EXPECT_EQ(Using(), 0);
        EXPECT_EQ(game_.scene().pool.ActiveCount("Dumbbell"), 0);
        for (const Dinosaur* lifter : lifters_) EXPECT_EQ(InHand(*lifter), 0) << lifter->dinoInfo.dinoName;
    }

    // Long enough to walk to the equipment and reach the moment of use.
    static constexpr float kSettleSeconds = 5.0f;
    harness::TestGame game_;
    std::vector<Dinosaur*> lifters_;
    int users_ = 0;
};

TEST_F(GymEquipmentAndMenu, OpeningTheMenuPutsTheEquipmentDownAndClosingItTakesItUpWithNothingPilingUp) {
    ExpectAtWork();
    // Counts the pooled dumbbells that exist, in use or not. An unchanged total at the end shows
    // that the visits reused them and made no new ones.
    const int made = game_.scene().pool.TotalCount("Dumbbell");
    // Slow visits, and quick ones: closed during the slide in, reopened (once the slide out lets the
    // button work again) before the walk back and the moment of use are over.
    struct Visit {
        float openSeconds, closedSeconds;
    };
    const Visit visits[] = {{1.0f, kSettleSeconds}, {0.05f, 0.3f}, {0.3f, 0.3f}, {2.0f, 0.5f}, {0.3f, kSettleSeconds},
                            {0.02f, 0.3f}, {0.5f, kSettleSeconds}};
    for (const Visit& visit : visits) {
        SCOPED_TRACE(visit.openSeconds);
        game_.Tap("dinoUI.dinoButton");
        game_.RunSeconds(visit.openSeconds);
        // Holds even 0.02 s after the tap, so opening the menu must put the equipment down at once
        // and not when the slide in ends.
        ExpectAway();
        game_.Tap("dinoUI.backButton");
        game_.RunSeconds(visit.closedSeconds);
        // Just an upper bound: after a short pause some lifters may still be walking back, so
        // anything from 0 to 3 is right here.
        EXPECT_LE(game_.scene().pool.ActiveCount("Dumbbell"), static_cast<int>(lifters_.size()));
    }
    game_.RunSeconds(kSettleSeconds);
    ExpectAtWork();
    EXPECT_EQ(game_.scene().pool.TotalCount("Dumbbell"), made) << "returned dumbbells are used again";
}

TEST_F(GymEquipmentAndMenu, APrestigeInTheMenuWaitsForTheGymAndABattleFromItGivesEveryoneTheirEquipmentBack) {
    Dinosaur& lifter = *lifters_.front();
    // Far more experience than a prestige could need, so the call below is not held back by a
    // missing requirement.
    lifter.GainExperience(1e30);
    game_.Tap("dinoUI.dinoButton");
    game_.RunSeconds(0.3f);
    lifter.PrestigeDinosaur();
    // Gives the prestiged dinosaur the time a normal return to work would take. With the menu
    // still open it must not go back to its equipment.
    game_.RunSeconds(kSettleSeconds);
    ExpectAway();
    game_.Tap("dinoUI.backButton");
    game_.RunSeconds(kSettleSeconds);
    {
        SCOPED_TRACE("after the prestige");
        ExpectAtWork();
    }

    // This time the menu is left through a battle and not by its back button, so the return from
    // the battle has to give the equipment back.
    game_.Tap("dinoUI.dinoButton");
    game_.RunSeconds(0.3f);
    game_.Tap("dinoUI.dinoSelectUIs.0.battleButton");
    game_.RunSeconds(1.05f);
    ExpectAway();
    // The debug key wins it; the victory card's button leads back to the gym.
    game_.PressKey(engine::Key::B);
    game_.RunSeconds(2.6f);
    // The fight is over but the gym is not yet back, so winning alone must not restart any
    // activity.
    ExpectAway();
    // Called directly in place of a tap on the victory card's button.
    game_.scene().battleManager->TransitionBackToGym();
    game_.RunSeconds(kSettleSeconds);
    ExpectAtWork();
}

TEST_F(GymEquipmentAndMenu, AnEggHatchedFromTheMenuSendsTheRosterAndTheNewcomerToTheirEquipment) {
    const std::vector<Dinosaur*>& roster = game_.scene().dinoManager->availableDinosaurs;
    const auto found = std::find_if(roster.begin(), roster.end(), [](const Dinosaur* dino) {
        return dino->dinoInfo.dinoType == DinoType::Parasaurolophus;
    });
    ASSERT_NE(found, roster.end());
    Dinosaur& newcomer = **found;
    // The menu's entries follow the roster's order, so the position in availableDinosaurs is also
    // the index in the widget path.
    const std::string entry = "dinoUI.dinoSelectUIs." + std::to_string(found - roster.begin());
    ASSERT_FALSE(newcomer.isUnlocked);
    ASSERT_NE(newcomer.assignedInteractable, nullptr);
    // Sets the overall level by hand and announces it, which avoids buying twelve upgrades at four
    // per level. Level 3 is the unlock value chosen in SetUp.
    game_.scene().gymManager->totalGymLevel = 3;
    game_.scene().dinoManager->GymLeveled(3);
    game_.Tap("dinoUI.dinoButton");
    game_.RunSeconds(0.3f);
    ASSERT_TRUE(game_.Widget(entry + ".hatchButton").ActiveInHierarchy());
    game_.Tap(entry + ".hatchButton");
    game_.RunSeconds(0.3f);
    ASSERT_TRUE(game_.scene().gameplayManager->isEggActive);
    tarvokan::testing::HatchOpenEgg(game_);
    ASSERT_TRUE(newcomer.isUnlocked);
    game_.RunSeconds(kSettleSeconds);
    // The newcomer makes six users. The lifters stay at three, so ExpectAtWork also checks that it
    // took up equipment without a dumbbell.
    ++users_;
    ExpectAtWork();
}

TEST(GymEquipment, EveryPunchSwingsTheSharedBag) {
    TestGame game;
    game.store.SetBool(std::string(DinoTypeName(DinoType::Brachiosaurus)) + "isUnlocked", true);
    game.Start();
    game.RunFrame();
    engine::Animator& bag = *game.scene().dinoManager->fakeAnim;
    const engine::SceneObject& pivot = bag.Owner();
    // Counts entries into states. A punch that restarts the swing while the bag is still swinging
    // leaves State() unchanged, so the counter is needed to see it.
    unsigned lastEntries = bag.Entries();
    int swings = 0;
    float widest = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        game.RunFrame();
        if (bag.Entries() != lastEntries && bag.State() == "swing") ++swings;
        lastEntries = bag.Entries();
        // The bag swings back again, so the largest angle is gathered frame by frame and not read
        // at the end.
        widest = std::max(widest, std::fabs(pivot.localEulerAngles.z));
    }
    // Five seconds at a punch every 0.9 s, and the start of the bag's use at the moment of use.
    EXPECT_GE(swings, 6);
    EXPECT_LE(swings, 7);
    EXPECT_GT(widest, 8.0f) << "the swing reads on the screen";
}

TEST(ShortestEulerTarget, TurnsAtMostHalfARoundEachAxis) {
    // Columns are the current angles, the wanted ones and the expected target. From 170 to -170
    // the plain difference is -340, which is 20 the short way, so the target is 190. From 720 to 0
    // is whole turns, so the target stays 720. Results are kept near the current angle and not
    // brought into 0 to 360, so that interpolating from it takes the short way.
    const glm::vec3 cases[][3] = {
        {{0, 0, 0}, {0, 270, 0}, {0, -90, 0}},
        {{0, 170, 0}, {0, -170, 0}, {0, 190, 0}},
        {{10, 720, -30}, {10, 0, 330}, {10, 720, -30}},
    };
    for (const auto& c : cases) {
        const glm::vec3 got = ShortestEulerTarget(c[0], c[1]);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(got[axis], c[2][axis], 1e-3f);
    }
}

}  // namespace
}  // namespace tarvokan
